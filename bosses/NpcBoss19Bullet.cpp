/*
 * Moves and tests one falling shot. The node carries the fall while the picture and the hit box
 * stay bodyOffset above it, so the end line and the box are both corrected by that offset.
 */
#include "bosses/NpcBoss19Bullet.h"

#include <new>

namespace {
constexpr float kHalfBox = 24;
}

engine::RefPtr<engine::SpriteFrame> NpcBoss19Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss19Bullet::_anim_boom;

NpcBoss19Bullet* NpcBoss19Bullet::create(float hp, float damage, float bodyOffset) {
    auto* npc = new (std::nothrow) NpcBoss19Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, bodyOffset));
}

bool NpcBoss19Bullet::init(float hp_, float damage_, float bodyOffset_) {
    fallSpeed = 900;
    bodyOffset = bodyOffset_;
    if (!initShot(kEnemyId, _frame_body.get(), hp_, damage_)) return false;
    bodySprite->setFlippedY(true);
    bodySprite->setPosition(0, bodyOffset);
    stepFunc = static_cast<StepFunc>(&NpcBoss19Bullet::motionStep);
    return true;
}

void NpcBoss19Bullet::motionStep(float dt) {
    // The line is meant for the body, so the node's own limit lies lower: with a bodyOffset of 700
    // it is 154 - 700 = -546.
    fallTo(dt, fallSpeed, kLine - bodyOffset);
}

bool NpcBoss19Bullet::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    return dy >= bodyOffset - kHalfBox && dy <= bodyOffset + kHalfBox && dx >= -kHalfBox && dx <= kHalfBox;
}
