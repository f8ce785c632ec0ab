/*
 * Steers one rocket and lays its smoke. Each step moves the node with the velocity left by the
 * step before, then turns the heading and derives the next velocity from it, so the launch speed
 * of 600 lasts for a single step. The body is drawn kBodyY above the node, and the smoke starts
 * there.
 */
#include "bosses/NpcBoss19Rocket.h"

#include <cmath>
#include <new>

#include "bosses/NpcBoss19Smoke.h"
#include "engine/Log.h"

namespace {

constexpr float kBodyY = 118;
constexpr float kTurnRate = 90;  // deg/s
constexpr float kSpeed = 420;    // px/s
constexpr float kCentreX = 320;
constexpr float kSmokeEvery = 0.0167f;
constexpr float kBoxBottom = 96, kBoxTop = 142, kHalfWidth = 24;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss19Rocket::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss19Rocket::_anim_boom;

NpcBoss19Rocket* NpcBoss19Rocket::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss19Rocket;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss19Rocket::init(float hp_, float damage_) {
    heading = 180;
    flightVelocity = engine::Vec2(0, -600);
    if (!initShot(kEnemyId, _frame_body.get(), hp_, damage_)) return false;
    nextSmokeTime = LogicTimer::currentS + kSmokeEvery;
    bodySprite->setPosition(0, kBodyY);
    bodySprite->setRotation(heading + 180);
    stepFunc = static_cast<StepFunc>(&NpcBoss19Rocket::motionStep);
    return true;
}

void NpcBoss19Rocket::motionStep(float dt) {
    setPosition(getPositionX() + flightVelocity.x * dt, getPositionY() + flightVelocity.y * dt);
    // At x 200, a step of 0.1 s turns a heading of 180 to 171 degrees, which gives a velocity of
    // about (66, -415): down and to the right, towards the centre.
    heading += getPositionX() > kCentreX ? kTurnRate * dt : -kTurnRate * dt;
    const float a = heading * kRadiansPerDegree;
    flightVelocity = engine::Vec2(kSpeed * std::sin(a), kSpeed * std::cos(a));
    bodySprite->setRotation(heading + 180);
    if (getPositionY() < 0) {
        getThrough();
        return;
    }
    engine::Node* parent = getParent();
    if (nextSmokeTime < LogicTimer::currentS && parent) {
        // The due time moves on by the interval, not to the present, so after a long step the
        // following steps each drop a puff until it has caught up.
        nextSmokeTime += kSmokeEvery;
        if (NpcBoss19Smoke* puff = NpcBoss19Smoke::create()) {
            puff->setPosition(getPositionX(), getPositionY() + kBodyY);
            parent->addChild(puff, getLocalZOrder() - 1);
        } else {
            engine::logError("bosses", "boss 19's rocket: a smoke puff could not be made");
        }
    }
}

bool NpcBoss19Rocket::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    // The box stays upright and does not turn with the heading.
    return dy >= kBoxBottom && dy <= kBoxTop && dx >= -kHalfWidth && dx <= kHalfWidth;
}
