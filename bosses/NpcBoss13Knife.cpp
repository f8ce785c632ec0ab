/*
 * Moves the knife down at its fall speed while a sine of the time since the throw sets its x;
 * everything else comes from initKnife.
 */
#include "bosses/NpcBoss13Knife.h"

#include <cmath>
#include <new>

namespace {

constexpr int kId = 92131;
constexpr float kSwayPace = 6;  // radians a second

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss13Knife::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss13Knife::_anim_boom;

NpcBoss13Knife* NpcBoss13Knife::create(float hp, float damage, float speed, float swayOffset, float originX) {
    auto* npc = new (std::nothrow) NpcBoss13Knife;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, swayOffset, originX));
}

bool NpcBoss13Knife::init(float hp_, float damage_, float speed, float swayOffset_, float originX_) {
    swayTime = 0;
    swayOffset = swayOffset_;
    originX = originX_;
    return initKnife(_frame_body.get(), _anim_boom.get(), kId, hp_, damage_, speed);
}

// x is worked out afresh from originX, so the sway gathers no error from step to step. With
// swayOffset 96, after 0.262 s the sine of 1.57 is 1 and the knife is 96 px right of originX.
void NpcBoss13Knife::fall(float dt) {
    setPositionY(getPositionY() - fallSpeed * dt);
    swayTime += dt;
    setPositionX(originX + swayOffset * std::sin(kSwayPace * swayTime));
}
