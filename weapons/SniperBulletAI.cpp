/*
 * Builds a bullet that starts at zero scale, anchored at its top centre, and overrides how it
 * grows and whom it meets.
 */
#include "weapons/SniperBulletAI.h"

#include <algorithm>

#include "enemies/NPC.h"
#include "engine/Animate.h"

SniperBulletAI* SniperBulletAI::create(engine::Animation* animation) {
    SniperBulletAI* b = finish(new (std::nothrow) SniperBulletAI, nullptr, nullptr);
    if (!b) return nullptr;
    b->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    if (animation && !animation->getFrames().empty()) b->runAction(engine::Animate::create(animation));
    b->setScale(0);
    return b;
}

void SniperBulletAI::grow(float passS) {
    // From 0.9, growing by 0.2 would overshoot, so min stops at 1.
    if (getScale() < 1) setScale(std::min(1.f, getScale() + kGrowth * passS));
}

bool SniperBulletAI::meets(NPC* npc) const { return !npc->isFriendly(); }
