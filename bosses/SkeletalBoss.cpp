/*
 * The shared state machine of the skeletal bosses. An active method installs a step in stepFunc,
 * starts the animations and resets the timers it needs; the step then counts stateTimer and hands
 * over to the next state. What differs between bosses comes from the table behind _values and from
 * overridden methods. Hits are tested against a published view, then applied by NPC and shown on
 * the bar. Death runs as a chain, goDeath to deadBoom to deadOut, which at last removes the node.
 */
#include "bosses/SkeletalBoss.h"

#include "bosses/BossWander.h"

#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kCentreX = 320;
constexpr int kFirstTurnDistance = 300;  // px: the first turn comes after this much way
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kAttackTime = 1.0f;
constexpr float kStrikeTime = 0.6f;
constexpr float kHealTime = 0.6f;
constexpr float kRedTime = 0.2f;     // the killed boss stays red
constexpr float kDeathShow = 2.0f;   // from the death animation to the coins
constexpr float kFadeTime = 0.4f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

float SkeletalBoss::drawSeconds(const Pair& pair) { return boss_wander::drawSeconds(pair); }

bool SkeletalBoss::initBoss(const Values& values, const ClassData& data, float hp_, float damage_, float speed,
                            const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2,
                            const Pair* attackType) {
    // Only the address is kept, so the table has to outlive the boss; a class-wide constant does.
    _values = &values;  // before the hit tests can see the boss
    if (!NPC::init()) return false;
    hitRadius = values.hitRadius;
    skeleton = engine::SkeletonNode::create(data.skeletonData, data.stateData);
    // A boss without a skeleton still moves, fights and dies, so later uses test the pointer.
    if (skeleton) {
        addChild(skeleton);
        if (!values.moveAnimation.empty()) skeleton->queueAnimation(0, values.moveAnimation, true);
    }
    enemyId = values.enemyId;
    coinCount = values.coinCount;
    maxHp = hp = hp_;
    score = data.bossScore > 0 ? static_cast<unsigned>(data.bossScore) : 0u;
    velocity = engine::Vec2(0, -speed);
    phaseActionTimes = {actionTime0 ? *actionTime0 : Pair{}, actionTime1 ? *actionTime1 : Pair{},
                        actionTime2 ? *actionTime2 : Pair{}};
    attackDamage = damage_;
    moveSpeed = speed;
    actionTable = boss_wander::actionTable(attackType);
    // Needs hp, maxHp, moveSpeed and the phase pairs set above: it draws the first wait from them,
    // and an override may draw a heading as well.
    activeMotion();
    if (!values.firstTurnFromWander) {
        // Replaces the turn time that activeMotion has just drawn. At 150 px/s the first turn
        // comes after 300 / 150 = 2 s.
        turnTimer = 0;
        // With no speed the first turn never comes.
        turnInterval = moveSpeed != 0 ? static_cast<float>(kFirstTurnDistance) / moveSpeed : INFINITY;
    }
    hpBar = NpcHPView::create(data.barBack, data.bar);
    if (hpBar) {
        hpBar->setPosition(0, values.barY);
        hpBar->setProgress(1.f);
        addChild(hpBar);
    }
    countsAsEnemy = true;
    return true;
}

int SkeletalBoss::hpPhase() const { return boss_wander::healthPhase(hp, maxHp); }

// --- the wander -----------------------------------------------------------------

void SkeletalBoss::activeMotion() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::motionStep);
    turnInterval = static_cast<float>(engine::Random::randomInt(0, 300)) * 0.01f;
    // The phase is used as an index into three pairs, so hpPhase has to stay within 0 to 2.
    actionDelay = drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
    stateTimer = turnTimer = 0;
}

void SkeletalBoss::deactiveMotion() { destoryUpdate(); }

void SkeletalBoss::motionStep(float dt) {
    // Moving first lets the acting part see this frame's position and timers.
    wanderMove(dt);
    wanderActs(dt);
}

void SkeletalBoss::wanderMove(float dt) {
    turnTimer += dt;
    stateTimer += dt;
    const int bounce = moveAndBounce(dt, _values->wanderBottom, _values->wanderTop);
    // For bosses with this setting, a bounce puts off a due turn. A positive bounce also restarts
    // the turn timer; a negative one leaves it, so the turn can come in the next frame.
    if (_values->bounceSkipsTurn && bounce != 0) {
        if (bounce > 0) turnTimer = 0;
        return;
    }
    if (turnDue(300)) turnHeading();
}

int SkeletalBoss::moveAndBounce(float dt, float bottom, float top) {
    return boss_wander::moveAndBounce(*this, velocity, dt, bottom, top);
}

// True once per interval, and it draws the next one in the same call. 300 gives 0 to 3 s in steps
// of a hundredth.
bool SkeletalBoss::turnDue(int longestCentis) {
    if (!(turnTimer > turnInterval)) return false;
    turnInterval = static_cast<float>(engine::Random::randomInt(0, longestCentis)) * 0.01f;
    turnTimer = 0;
    return true;
}

void SkeletalBoss::reSpeed() { velocity = boss_wander::randomHeading(moveSpeed); }

// --- the other states -----------------------------------------------------------

void SkeletalBoss::setTrack0(const std::vector<std::string>& names, const std::string& loopAfter, bool setFirst) {
    if (!skeleton) return;
    for (size_t i = 0; i < names.size(); ++i) {
        // Setting replaces what plays, while queueing waits for it. Names a and b with loop c and
        // setFirst play a at once, then b, then c over and over.
        if (i == 0 && setFirst)
            skeleton->setAnimation(0, names[i], false);
        else
            skeleton->queueAnimation(0, names[i], false);
    }
    if (!loopAfter.empty()) skeleton->queueAnimation(0, loopAfter, true);
}

void SkeletalBoss::walkDownCentre(float dt, float standBelow) {
    turnTimer += dt;
    stateTimer += dt;
    // x is forced to the centre in each step, so sideways movement from elsewhere does not last.
    setPosition(kCentreX, getPositionY() - moveSpeed * dt);
    if (getPositionY() < standBelow) {
        // Set directly, so the walk stops at once; the call below only queues behind it.
        if (skeleton) skeleton->setAnimation(0, _values->waitAnimation, true);
        activeWait();
    }
}

void SkeletalBoss::activeAttack() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::attackStep);
    setTrack0({_values->attackAnimation}, _values->moveAnimation, true);
    stateTimer = turnTimer = 0;
    actionDone = false;
}

void SkeletalBoss::attackStep(float dt) {
    stateTimer += dt;
    if (stateTimer > kAttackTime) attackFinished();
}

void SkeletalBoss::activeWait() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::waitStep);
    setTrack0({}, _values->waitAnimation, false);
    stateTimer = turnTimer = 0;
    // Drawn anew for each wait, so a boss that has lost health takes the pair of its present
    // phase.
    actionDelay = drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
}

void SkeletalBoss::waitStep(float dt) {
    stateTimer += dt;
    turnTimer += dt;
    waitDecides(dt);
}

void SkeletalBoss::waitDecides(float) {
    if (!(stateTimer > actionDelay)) return;
    // The table has ten slots, and the share of zeros among them is the chance of the first
    // attack.
    if (actionTable[static_cast<size_t>(engine::Random::randomInt(0, 9))] == 0)
        activeAttack();
    else
        activeAttack2();
}

void SkeletalBoss::activeAttack2() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::attackStep2);
    setTrack0(_values->attack2Animations, _values->waitAnimation, true);
    stateTimer = turnTimer = 0;
    actionDone = false;
}

void SkeletalBoss::attackStep2(float dt) {
    stateTimer += dt;
    if (stateTimer > kAttackTime) activeWait();
    // The flag makes the strike happen once: frames at 0.61 s and 0.63 s both pass the time test,
    // but only the first finds actionDone false.
    if (stateTimer > kStrikeTime && !actionDone) {
        actionDone = true;
        strike();
    }
}

void SkeletalBoss::activeHeal() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::healStep);
    setTrack0(_values->healAnimations, _values->waitAnimation, true);
    stateTimer = 0;
}

void SkeletalBoss::healStep(float dt) {
    stateTimer += dt;
    if (stateTimer > kHealTime) {
        hp += maxHp / 3;  // no cap, and the bar shows it at the next hit
        activeWait();
    }
}

void SkeletalBoss::activeDown() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::downStep);
    // Played once with no loop after it, while the state itself lasts a random 2 to 3 s.
    setTrack0({_values->downAnimation}, "", false);
    stateTimer = 0;
    actionDelay = static_cast<float>(engine::Random::randomInt(2000, 3000)) * 0.001f;
}

void SkeletalBoss::downStep(float dt) {
    stateTimer += dt;
    if (stateTimer > actionDelay) downFinished();
}

// --- hits -----------------------------------------------------------------------

void SkeletalBoss::publishHitView() {
    NPC::publishHitView();
    // Stored along with the position, so checkBullethit reads a stored answer and need not ask the
    // boss's state itself.
    _hittableView = hittableNow();
}

bool SkeletalBoss::checkBullethit(const engine::Vec2& point) {
    // A boss whose initBoss has not yet run has no table and cannot be hit.
    if (!hitView.published || !_hittableView || !_values) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    // A radius above 0 selects the circle, and the box is then ignored.
    if (_values->hitCircleRadius > 0) {
        const float cy = dy - _values->hitCircleY;
        return dx * dx + cy * cy <= _values->hitCircleRadius * _values->hitCircleRadius;
    }
    // boxHeight is the top edge measured from the position, not from boxBottom: a bottom of 20
    // with a height of 136 covers 116 px.
    return dy >= _values->boxBottom && dy <= _values->boxHeight && dx >= -_values->boxHalfWidth &&
           dx <= _values->boxHalfWidth;
}

void SkeletalBoss::updateBar() {
    if (!hpBar) return;
    // The test avoids a division by zero; without hit points the bar is empty.
    hpBar->setProgress(maxHp > 0 ? hp / maxHp : 0.f);
}

int SkeletalBoss::getHits(float damage_, int weaponId) {
    const int shown = NPC::getHits(damage_, weaponId);
    // Has to follow NPC::getHits, or the bar would show the hit points from before the hit.
    updateBar();
    return shown;
}

int SkeletalBoss::getHitsByAI(float damage_, int id) {
    const int shown = NPC::getHitsByAI(damage_, id);
    updateBar();
    return shown;
}

void SkeletalBoss::goHurt() {
    if (skeleton) skeleton->setColor(kRed);
    // Restarts the flash, so quick hits keep the boss red until hurtFlash after the last one.
    unschedule(schedule_selector(SkeletalBoss::whiteBack));
    scheduleOnce(schedule_selector(SkeletalBoss::whiteBack), _values ? _values->hurtFlash : 0.1f);
}

void SkeletalBoss::whiteBack(float) {
    // With this setting, a boss that is no longer active keeps its colour.
    if (_values && _values->whiteOnlyWhileActive && !isActive) return;
    if (skeleton) skeleton->setColor(kWhite);
}

// --- death ----------------------------------------------------------------------

void SkeletalBoss::goDeath() {
    deactiveMotion();
    pushOut();
    deadBoom();
}

void SkeletalBoss::deadBoom() {
    if (hpBar && !_values->barShownInDeath) hpBar->setVisible(false);
    stopAllActions();
    // A flash still pending from the last hit would turn the boss white before its 0.2 s of red
    // are over.
    unschedule(schedule_selector(SkeletalBoss::whiteBack));
    if (skeleton) skeleton->setColor(kRed);
    runAction(engine::Sequence::create(engine::DelayTime::create(kRedTime),
                                       engine::CallFunc::create([this] { deadOut(); })));
}

void SkeletalBoss::deadOut() {
    // Without a skeleton the boss node itself plays the end.
    engine::Node* shown = skeleton ? static_cast<engine::Node*>(skeleton) : this;
    if (skeleton) {
        skeleton->setColor(kWhite);
        if (_values->deathOpaque) {
            // A fade still running on the skeleton would go on changing the opacity set below.
            skeleton->stopAllActions();
            skeleton->setOpacity(255);
        }
        if (_values->deathQueued) {
            // The boss may die during an attack that sped the skeleton up, and the death has to
            // play at normal speed.
            skeleton->setTimeScale(1);
            skeleton->queueAnimation(0, _values->deathAnimation, false);
        } else {
            skeleton->setAnimation(0, _values->deathAnimation, false);
        }
        if (!_values->deathTrack1Animation.empty()) skeleton->setAnimation(1, _values->deathTrack1Animation, false);
    }
    setVisible(true);  // a boss that hid (under the ground) dies in sight
    // Either end fills the same place in the sequence. From the kill to the removal it takes 0.2 +
    // 2.0 + 0.4 = 2.6 s with the fade, but 2.2 s with the shake, which takes no time.
    engine::FiniteTimeAction* end = _values->deathShakes
                                        ? static_cast<engine::FiniteTimeAction*>(engine::CallFunc::create([] { Rocket::worldShake(); }))
                                        : engine::FadeTo::create(kFadeTime, 0);
    // The sequence runs on the skeleton if there is one, so the fade acts on it, while the coins
    // and the removal belong to the boss node. The coins come before the removal, while the boss
    // still has its place.
    shown->runAction(engine::Sequence::create(engine::DelayTime::create(kDeathShow),
                                              engine::CallFunc::create([this] { dropCoin(); }), end,
                                              engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
