#include "bosses/NpcBoss16Bullet.h"

#include <new>

namespace {
constexpr float kBodyY = 47;
constexpr float kLine = 106;
constexpr float kBoxBottom = 23, kBoxTop = 72, kBoxHalfWidth = 24;
}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss16Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss16Bullet::_anim_boom;

NpcBoss16Bullet* NpcBoss16Bullet::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss16Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss16Bullet::init(float hp_, float damage_) {
    fallSpeed = 720;
    if (!initShot(kEnemyId, _frame_body.get(), hp_, damage_)) return false;
    bodySprite->setPosition(0, kBodyY);
    stepFunc = static_cast<StepFunc>(&NpcBoss16Bullet::motionStep);
    return true;
}

void NpcBoss16Bullet::motionStep(float dt) { fallTo(dt, fallSpeed, kLine); }

bool NpcBoss16Bullet::checkBullethit(const engine::Vec2& point) {
    return boxHit(point, kBoxHalfWidth, kBoxTop, kBoxBottom);
}

bool NpcBoss16Bullet::blastColour(engine::Color3B* colour) const {
    *colour = engine::Color3B(255, 0, 0);
    return true;
}
