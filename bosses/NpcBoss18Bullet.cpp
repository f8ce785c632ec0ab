#include "bosses/NpcBoss18Bullet.h"

#include <new>

namespace {
constexpr float kBodyY = 47;
constexpr float kLine = 106;
constexpr float kBoxBottom = 23, kBoxTop = 72, kBoxHalfWidth = 24;
}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss18Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss18Bullet::_anim_boom;

NpcBoss18Bullet* NpcBoss18Bullet::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss18Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss18Bullet::init(float hp_, float damage_) {
    fallSpeed = 900;
    if (!initShot(kEnemyId, _frame_body.get(), hp_, damage_)) return false;
    bodySprite->setFlippedY(true);
    bodySprite->setPosition(0, kBodyY);
    score = 0;
    stepFunc = static_cast<StepFunc>(&NpcBoss18Bullet::motionStep);
    return true;
}

void NpcBoss18Bullet::motionStep(float dt) { fallTo(dt, fallSpeed, kLine); }

bool NpcBoss18Bullet::checkBullethit(const engine::Vec2& point) {
    return boxHit(point, kBoxHalfWidth, kBoxTop, kBoxBottom);
}
