/*
 * Sets up boss 2's orb as a BossOrb with its own values and shared frame, which preloadStyles has
 * to fetch before the first orb is created.
 */
#include "bosses/NpcBoss2Child.h"

#include <new>

#include "engine/SpriteFrameCache.h"

engine::RefPtr<engine::SpriteFrame> NpcBoss2Child::_light_frame;

const BossOrb::Values NpcBoss2Child::values = [] {
    Values v;
    v.enemyId = 92021;
    v.score = 1;
    // Anchored at its bottom, the sprite starts at 48, the same height as the bottom of the box.
    v.spriteY = 48;
    v.anchorBottom = true;
    v.boxBottom = 48;
    v.boxTop = 128;
    v.boxHalfWidth = 100;
    return v;
}();

NpcBoss2Child* NpcBoss2Child::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss2Child;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}

void NpcBoss2Child::preloadStyles() {
    _light_frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("boss_effect_2_light.png");
}

bool NpcBoss2Child::init(float hp_, float damage_, float speed) {
    if (!initOrb(values, _light_frame.get(), hp_, damage_, speed)) return false;
    // Started only after a successful setup, since a failed orb is not used.
    pulse();
    return true;
}
