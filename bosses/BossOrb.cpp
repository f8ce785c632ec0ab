/*
 * initOrb builds the orb and installs motionStep as its step function, and from then on the orb
 * ends in one of two ways. Either motionStep carries it below the bottom limit and charges the
 * player, or goDeath breaks it up in place. Both ways stop the motion, call pushOut and leave the
 * removal of the node to an action that runs a little later.
 */
#include "bosses/BossOrb.h"

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kSpeedUpBelow = 240;  // px: below it the fall speeds up 3 % a frame
constexpr float kSpeedUp = 1.03f;
constexpr float kHitsBelow = -100;
constexpr float kGoneAfterHit = 0.1f;
constexpr float kDepthTop = 1137;
constexpr float kFlash = 0.2f;
constexpr float kBreakTime = 0.2f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

// values is kept by pointer, not copied, so it has to outlive the orb.
bool BossOrb::initOrb(const Values& values, engine::SpriteFrame* frame, float hp_, float damage_, float speed) {
    _values = &values;  // before the hit tests can see the orb
    if (!NPC::init()) return false;
    bodySprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!bodySprite) return false;
    addChild(bodySprite);
    if (values.anchorBottom) bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    bodySprite->setPositionY(values.spriteY);
    score = values.score;
    enemyId = values.enemyId;
    coinCount = 0;
    fallSpeed = speed;
    hp = hp_;
    damage = damage_;
    activeMotion();
    countsAsEnemy = false;
    return true;
}

void BossOrb::pulse() {
    bodySprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0.96f), nullptr)));
}

void BossOrb::activeMotion() { stepFunc = static_cast<StepFunc>(&BossOrb::motionStep); }

void BossOrb::deactiveMotion() { destoryUpdate(); }

void BossOrb::motionStep(float dt) {
    const float y = getPositionY() - fallSpeed * dt;
    setPositionY(y);
    // A lower orb gets a higher order and is drawn in front: y 900 gives 237, y 100 gives 1037.
    if (engine::Node* parent = getParent()) parent->reorderChild(this, static_cast<int>(kDepthTop - y));
    // The factor applies per step, whatever dt is: 200 px/s becomes 206 after one step and about
    // 212 after two.
    if (y < kSpeedUpBelow) fallSpeed *= kSpeedUp;
    if (y < kHitsBelow) {
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-damage);
        // The node stays for another 0.1 s, so the steps must end here or the next one would
        // charge the damage again.
        deactiveMotion();
        pushOut();
        runAction(engine::Sequence::create(engine::DelayTime::create(kGoneAfterHit), engine::RemoveSelf::create(), nullptr));
    }
}

bool BossOrb::checkBullethit(const engine::Vec2& point) {
    // The test uses the published position instead of the node's own, because it may run off the
    // main thread. Points on the box's edges count as hits.
    if (!hitView.published || !_values) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= _values->boxBottom && dy <= _values->boxTop && dx >= -_values->boxHalfWidth &&
           dx <= _values->boxHalfWidth;
}

void BossOrb::goHurt() {
    bodySprite->setColor(kRed);
    // Dropping the pending call restarts the flash: a second hit 0.1 s after the first keeps the
    // orb red until 0.3 s after the first.
    unschedule(schedule_selector(BossOrb::whiteBack));
    scheduleOnce(schedule_selector(BossOrb::whiteBack), kFlash);
}

void BossOrb::whiteBack(float) { bodySprite->setColor(kWhite); }

void BossOrb::goDeath() {
    deactiveMotion();
    pushOut();
    boomOut();
}

void BossOrb::boomOut() {
    playDeadEffect();
    unschedule(schedule_selector(BossOrb::whiteBack));
    bodySprite->setColor(kWhite);
    // An endless pulse would keep setting the scale and work against the swelling below.
    bodySprite->stopAllActions();
    bodySprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kBreakTime, 2.f), engine::FadeTo::create(kBreakTime, 0), nullptr),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }), nullptr));
}
