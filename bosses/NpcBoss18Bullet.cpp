/*
 * Specialises the shared falling-bullet code of BossShot: init has it build the body, and
 * motionStep hands it the speed and the line at which the fall ends.
 */
#include "bosses/NpcBoss18Bullet.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss18Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss18Bullet::_anim_boom;

NpcBoss18Bullet* NpcBoss18Bullet::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss18Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss18Bullet::init(float hp_, float damage_) {
    fallSpeed = 900;
    if (!initFallingBullet(kEnemyId, _frame_body.get(), hp_, damage_)) return false;
    // From here on bodySprite exists, and the score below replaces whatever initFallingBullet may
    // have stored.
    bodySprite->setFlippedY(true);
    score = 0;
    stepFunc = static_cast<StepFunc>(&NpcBoss18Bullet::motionStep);
    return true;
}

void NpcBoss18Bullet::motionStep(float dt) { fallTo(dt, fallSpeed, kBulletLine); }

bool NpcBoss18Bullet::checkBullethit(const engine::Vec2& point) { return fallingBulletHit(point); }
