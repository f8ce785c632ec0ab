/*
 * Sets up the falling orb on top of BossOrb: preloadStyles keeps the light frame, and init passes
 * it with the fixed box and score to initOrb.
 */
#include "bosses/NpcBoss12Child.h"

#include <new>

#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

engine::RefPtr<engine::SpriteFrame> NpcBoss12Child::_light_frame;

const BossOrb::Values NpcBoss12Child::values = [] {
    Values v;
    v.enemyId = 92121;
    v.score = 1;
    v.spriteY = 24;
    v.boxBottom = 0;
    v.boxTop = 48;
    v.boxHalfWidth = 88;
    return v;
}();

NpcBoss12Child* NpcBoss12Child::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss12Child;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}

void NpcBoss12Child::preloadStyles() {
    _light_frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("boss_effect_2_light.png");
}

bool NpcBoss12Child::init(float hp_, float damage_, float speed) {
    // lightSprite is another name for the base's bodySprite, so it may be used only after initOrb
    // has succeeded.
    if (!initOrb(values, _light_frame.get(), hp_, damage_, speed)) return false;
    // An even draw of 0 or 1 mirrors about half of the orbs.
    if (engine::Random::randomInt(0, 1) == 1) lightSprite->setFlippedX(true);
    pulse();
    return true;
}
