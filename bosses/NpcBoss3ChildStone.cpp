/*
 * Adds an endless spin to BossOrb, which receives the fixed values, the frame and the stone's
 * numbers through initOrb. All stones share one frame, so preloadStyles has to run before the
 * first is made.
 */
#include "bosses/NpcBoss3ChildStone.h"

#include <new>

#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

engine::RefPtr<engine::SpriteFrame> NpcBoss3ChildStone::_light_frame;

const BossOrb::Values NpcBoss3ChildStone::values = [] {
    Values v;
    v.enemyId = 1049;
    v.score = 1000;
    v.spriteY = 48;
    v.boxBottom = 23;
    v.boxTop = 72;
    v.boxHalfWidth = 30;
    return v;
}();

NpcBoss3ChildStone* NpcBoss3ChildStone::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss3ChildStone;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}

void NpcBoss3ChildStone::preloadStyles() {
    _light_frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("boss_3_child_stone.png");
}

bool NpcBoss3ChildStone::init(float hp_, float damage_, float speed) {
    if (!initOrb(values, _light_frame.get(), hp_, damage_, speed)) return false;
    // Degrees a second, drawn once per stone.
    const float spin = static_cast<float>(engine::Random::randomInt(-720, 720));
    // One turn action lasts 1 s, so its angle is the speed: 360 is one turn a second, -720 two
    // turns the other way, and 0 leaves the stone still.
    bodySprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, spin)));
    return true;
}
