/*
 * Sets up a straight-falling bullet on top of BossShot, which supplies the fall, the hit test and
 * the setup; this class adds its speed, art and red blast.
 */
#include "bosses/NpcBoss16Bullet.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss16Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss16Bullet::_anim_boom;

NpcBoss16Bullet* NpcBoss16Bullet::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss16Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss16Bullet::init(float hp_, float damage_) {
    fallSpeed = 720;
    if (!initFallingBullet(kEnemyId, _frame_body.get(), hp_, damage_)) return false;
    stepFunc = static_cast<StepFunc>(&NpcBoss16Bullet::motionStep);
    return true;
}

// The speed is read from the field in every step, so a change to fallSpeed acts on a bullet
// already in flight.
void NpcBoss16Bullet::motionStep(float dt) { fallTo(dt, fallSpeed, kBulletLine); }

bool NpcBoss16Bullet::checkBullethit(const engine::Vec2& point) { return fallingBulletHit(point); }

bool NpcBoss16Bullet::blastColour(engine::Color3B* colour) const {
    *colour = engine::Color3B(255, 0, 0);
    return true;
}
