/*
 * Runs a falling enemy through one step function, motionStep, which moves it, leaves smoke and
 * looks for the ground. Hits come in by checkBullethit and goHurt. Reaching the ground ends in
 * goDeath, which turns the node itself into the blast and removes it when the animation is over.
 */
#include "bosses/NpcBoss8Rocket.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "bosses/NpcBoss8Smoke.h"
#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kGravity = 200;  // px/s^2
constexpr float kSmokeEvery = 0.024f;
constexpr float kSmokeAbove = 56;
constexpr float kHalfWidth = 28, kBoxHeight = 96;
constexpr float kFlash = 0.1f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss8Rocket::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss8Rocket::_anim_boom;

NpcBoss8Rocket* NpcBoss8Rocket::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss8Rocket;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss8Rocket::init(float hp_, float damage_) {
    fallSpeed = 0;
    nextSmokeTime = LogicTimer::currentS;
    if (!NPC::init()) return false;
    if (_frame_body) setSpriteFrame(_frame_body.get());
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    enemyId = kEnemyId;
    score = 1;
    coinCount = 0;
    countsAsEnemy = false;
    hp = hp_;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss8Rocket::motionStep);
    return true;
}

void NpcBoss8Rocket::motionStep(float dt) {
    // The move uses the speed from before this frame's gain. From rest with dt 0.1 the first frame
    // moves 0 px and the second 2 px.
    setPositionY(getPositionY() - fallSpeed * dt);
    fallSpeed += kGravity * dt;
    engine::Node* parent = getParent();
    if (nextSmokeTime < LogicTimer::currentS && parent) {
        // Stepping the due time on, instead of setting it to now, lets a late rocket catch up by
        // one puff in each following frame.
        nextSmokeTime += kSmokeEvery;
        if (NpcBoss8Smoke* puff = NpcBoss8Smoke::create()) {
            puff->setPosition(getPositionX(), getPositionY() + kSmokeAbove);
            // The puff joins the rocket's parent, so it stays behind as the rocket falls, drawn
            // one layer below.
            parent->addChild(puff, getLocalZOrder() - 1);
        } else {
            engine::logError("bosses", "boss 8's rocket: a smoke puff could not be made");
        }
    }
    if (getPositionY() < 0) {
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-damage);
        damage = 0;
        destoryUpdate();
        goDeath();
    }
}

bool NpcBoss8Rocket::checkBullethit(const engine::Vec2& point) {
    // Tests the published position, not the node's own, because this may run off the main thread.
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    return dy >= 0 && dy <= kBoxHeight && dx >= -kHalfWidth && dx <= kHalfWidth;
}

void NpcBoss8Rocket::goHurt() {
    setColor(kRed);
    // Dropping the pending call makes the red last 0.1 s from the latest hit.
    unschedule(schedule_selector(NpcBoss8Rocket::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss8Rocket::whiteBack), kFlash);
}

void NpcBoss8Rocket::whiteBack(float) { setColor(kWhite); }

void NpcBoss8Rocket::goDeath() {
    destoryUpdate();
    pushOut();
    stopAllActions();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setScale(2.f);
    runAction(engine::Sequence::create(
        engine::Animate::create(_anim_boom ? _anim_boom.get() : engine::Animation::create()),
        engine::RemoveSelf::create()));
}
