/*
 * Steers a bullet along a spiral by recomputing its place in every step from three running values:
 * a centre that sinks, an angle that grows and a radius that follows a sine. init stores the orbit
 * and installs motionStep, which moves the bullet, then tests for the bottom of the field, and
 * only then lays trail puffs into the parent node. Shooting it down and reaching the bottom both
 * end in goDeath, which plays the blast on the body sprite and removes the bullet afterwards.
 */
#include "bosses/NpcBoss17Bullet.h"

#include <cmath>
#include <new>

#include "battle/BattleRunningData.h"
#include "bosses/NpcBoss17RSmoke.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "weapons/Rocket.h"

namespace {

constexpr int kEnemyId = 92171;
constexpr float kFall = 240;     // px/s of the centre
constexpr float kSpin = 180;     // degrees per second
constexpr float kSwing = 128;    // px: the widest radius
constexpr float kBodyY = 118;
constexpr float kBodyScale = 0.5f;
constexpr float kTrailEvery = 0.0167f;  // s on the battle clock
constexpr float kBoxBottom = 96, kBoxTop = 142, kBoxHalfWidth = 24;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss17Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss17Bullet::_anim_boom;

NpcBoss17Bullet* NpcBoss17Bullet::create(float hp, float damage, const engine::Vec2& centre, float angle) {
    auto* npc = new (std::nothrow) NpcBoss17Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, centre, angle));
}

bool NpcBoss17Bullet::init(float hp_, float damage_, const engine::Vec2& centre, float angle) {
    orbitCenter = centre;
    orbitTime = 0;
    fallSpeed = kFall;
    orbitAngle = angle;
    if (!NPC::init()) return false;
    bodySprite = _frame_body ? engine::Sprite::createWithSpriteFrame(_frame_body.get()) : engine::Sprite::create();
    if (!bodySprite) return false;
    addChild(bodySprite);
    bodySprite->setColor(engine::Color3B(255, 0, 0));
    bodySprite->setPosition(0, kBodyY);
    bodySprite->setScale(kBodyScale);
    hp = hp_;
    damage = damage_;
    enemyId = kEnemyId;
    score = 1;
    coinCount = 0;
    countsAsEnemy = false;
    // The first puff falls due one interval after creation, when the bullet has had time to get a
    // parent and a position.
    nextTrailTime = LogicTimer::currentS + kTrailEvery;
    stepFunc = static_cast<StepFunc>(&NpcBoss17Bullet::motionStep);
    return true;
}

void NpcBoss17Bullet::motionStep(float dt) {
    orbitAngle += kSpin * dt;
    orbitTime += dt;
    orbitCenter.y -= fallSpeed * dt;
    // For example, 0.5 s after a start at angle 0 the angle is 90 degrees, r is 128 * sin(0.5),
    // about 61, and the bullet is 61 px right of a centre that has sunk 120 px. Past 3.14 s the
    // sine is negative, which puts the bullet on the opposite side of the centre.
    const float r = kSwing * std::sin(orbitTime);
    const float a = orbitAngle * kRadiansPerDegree;
    setPosition(orbitCenter.x + r * std::sin(a), orbitCenter.y + r * std::cos(a));
    if (getPositionY() < 0) {
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-damage);
        // Cleared only after the player has been charged, so nothing that reads damage later can
        // charge it twice.
        damage = 0;
        destoryUpdate();
        goDeath();
        return;
    }
    if (nextTrailTime < LogicTimer::currentS) {
        // Counts on from the due time, not from now, so a late frame does not stretch the average
        // spacing; at most one puff is made per step.
        nextTrailTime += kTrailEvery;
        trailPuff();
    }
}

void NpcBoss17Bullet::trailPuff() {
    engine::Node* parent = getParent();
    if (!parent) return;
    NpcBoss17RSmoke* puff = NpcBoss17RSmoke::create();
    if (!puff) return;  // no trail frame: no puff
    puff->setPosition(getPositionX(), getPositionY() + kBodyY);
    parent->addChild(puff, getLocalZOrder() - 1);
}

bool NpcBoss17Bullet::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    // The box is measured from the published position but lies around the body drawn 118 px above
    // it: 96 to 142 px up, 24 px to either side, edges included.
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= kBoxBottom && dy <= kBoxTop && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}

void NpcBoss17Bullet::goDeath() {
    destoryUpdate();
    pushOut();
    stopAllActions();
    // The blast plays on the body sprite, which flew at half size, so full scale is restored
    // first.
    bodySprite->setScale(1.f);
    engine::Animation* blast = _anim_boom ? _anim_boom.get() : cachedAnimation("weapon_boom_boss_effect_0");
    bodySprite->runAction(engine::Sequence::create(
        engine::Animate::create(blast), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
