/*
 * Builds boss 6 as additions to SkeletalBoss. The wander stays the base class's; wanderActs adds
 * the stance clock and the test that starts the dashing. From then on dashStep, the wait, and
 * dashAttackStep, the ram, hand over to each other through stepFunc, and neither leads back to the
 * wander. Both modes use stateTimer, turnTimer, turnInterval and actionDelay, so activeDash starts
 * them anew. preloadStyles comes before create, as init passes on the score, frames and skeleton
 * data it loads.
 */
#include "bosses/NpcBoss6.h"

#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss6Egg.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr int kRing = 12;
// Twelve steps of 30 degrees close the circle, so a change of kRing needs a new step here.
constexpr float kRingStep = 30 * 0.017453292f;  // radians between two eye-balls
constexpr float kStand = 0.4f;                  // s the boss stands after a ring
constexpr float kStanceTime = 6.0f;
constexpr double kDashBelow = 0.2;  // of maxHp
constexpr float kRamTime = 0.4f;  // s of flight
// 0.4f widened to double is slightly more than 0.4, so a timer of exactly 0.4f already ends the
// flight; compared as floats it would fly one frame more.
constexpr double kRamLimit = 0.4;  // the flight's end, compared in double precision
const engine::Vec2 kRamTarget(320, 0);

BossSkeleton classSkeleton() {
    return {NpcBoss6::_atlas, NpcBoss6::_attachmentLoader, NpcBoss6::_skeletonData, NpcBoss6::_stateData};
}

}  // namespace

int NpcBoss6::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss6::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss6::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss6::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss6::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss6::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss6::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss6::values = [] {
    Values v;
    v.hitRadius = 80;
    v.enemyId = 92060;
    v.coinCount = 30;
    v.barY = 280;
    v.hitCircleY = 150;
    v.hitCircleRadius = 78;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "daiji";
    v.barShownInDeath = true;
    v.deathTrack1Animation = "fangyu3";
    return v;
}();

NpcBoss6* NpcBoss6::create(float hp, float damage, float speed, float childHp, float childDamage,
                           const Factors* childWeapon, const Pair* attackTime0, const Pair* attackTime1,
                           const Pair* attackTime2, const Pair* defenceTime0, const Pair* defenceTime1,
                           const Pair* defenceTime2, const Pair* dashTime, float blockDamage) {
    auto* npc = new (std::nothrow) NpcBoss6;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, childHp, childDamage, childWeapon,
                                                      attackTime0, attackTime1, attackTime2, defenceTime0,
                                                      defenceTime1, defenceTime2, dashTime, blockDamage));
}

void NpcBoss6::preloadStyles() {
    NpcBoss6Egg::preloadStyles();
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_6.atlas", "Textures/Spines/boss_6.json", 1.f);
}

void NpcBoss6::removeStyles() {
    NpcBoss6Egg::removeStyles();
    classSkeleton().release();
}

bool NpcBoss6::init(float hp_, float damage_, float speed, float childHp_, float childDamage_,
                    const Factors* childWeapon, const Pair* attackTime0, const Pair* attackTime1,
                    const Pair* attackTime2, const Pair* defenceTime0, const Pair* defenceTime1,
                    const Pair* defenceTime2, const Pair*, float) {
    if (childWeapon) childWeaponFactors = *childWeapon;
    childHp = childHp_;
    childDamage = childDamage_;
    // The first wander reads them.
    defenceTimes = {defenceTime0 ? *defenceTime0 : Pair{}, defenceTime1 ? *defenceTime1 : Pair{},
                    defenceTime2 ? *defenceTime2 : Pair{}};
    defending = false;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initBoss(values, data, hp_, damage_, speed, attackTime0, attackTime1, attackTime2, nullptr);
}

// --- the wander -----------------------------------------------------------------

void NpcBoss6::activeMotion() {
    SkeletalBoss::activeMotion();
    // hpPhase() has to stay within 0 to 2, as the table has three entries. The pair is in ms, the
    // delay in seconds.
    defenceDelay = drawSeconds(defenceTimes[static_cast<size_t>(hpPhase())]);
    defenceTimer = 0;
}

void NpcBoss6::wanderActs(float dt) {
    defenceTimer += dt;
    SkeletalBoss::wanderActs(dt);  // the ring
    // Comes before the dash test, which so has the last word: a stance lowered in this very frame
    // is raised again by activeDash.
    if (defenceTimer > defenceDelay) activeDefence();
    // The first test avoids a division by zero. The second is strict: of 1000 hit points, 200 left
    // still wander and 199 dash.
    if (maxHp != 0 && static_cast<double>(hp) / static_cast<double>(maxHp) < kDashBelow) activeDash();
}

void NpcBoss6::activeAttack() {
    turnTimer = 0;
    // The stand is made from the turn clock: without velocity the boss stays put until the next
    // turn, now 0.4 s away, gives it a heading.
    turnInterval = kStand;
    stateTimer = 0;
    velocity = engine::Vec2(0, 0);
    setTrack0({"gongji"}, "daiji", true);
    engine::Node* parent = getParent();
    if (!parent) {
        engine::logWarning(kTag, "boss 6 throws no eye-balls: the boss is off the field");
    } else {
        for (int i = 0; i < kRing; ++i) {
            // The angle comes from i, not from the number of balls made, so a failed ball leaves a
            // gap and the rest keep their places. Ball 3 starts at 90 degrees, to the right.
            NpcBoss6Egg* ball = NpcBoss6Egg::create(childHp, childDamage, getPosition(), static_cast<float>(i) * kRingStep);
            if (!ball) {
                engine::logWarning(kTag, "boss 6 throws one eye-ball less: it could not be made");
                continue;
            }
            // The ball's init stores the centre without moving the node; until its first step it
            // would stand at the parent's origin.
            ball->setPosition(getPosition());
            ball->weaponFactors = childWeaponFactors;
            parent->addChild(ball, getLocalZOrder() - 1);
        }
    }
    // Reached without a parent too, so the attack is tried again after a new wait and not in the
    // next frame.
    actionDelay = drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
}

void NpcBoss6::activeDefence() {
    defenceTimer = 0;
    if (!defending) {
        defending = true;
        // One clock serves both ways: 6 s to the lowering here, a drawn pause to the next raising
        // below.
        defenceDelay = kStanceTime;
        if (skeleton) {
            skeleton->queueAnimation(1, "fangyu1", false);
            skeleton->queueAnimation(1, "fangyu2", true);
        }
        return;
    }
    defending = false;
    if (skeleton) skeleton->setAnimation(1, "fangyu3", false);
    defenceDelay = drawSeconds(defenceTimes[static_cast<size_t>(hpPhase())]);
}

// --- hits -----------------------------------------------------------------------

int NpcBoss6::getHits(float damage_, int weaponId) { return guarded() ? 0 : SkeletalBoss::getHits(damage_, weaponId); }

// While guarded, the base class is not called at all; a hitKind of 2 or more goes through even
// with the stance up.
int NpcBoss6::getHitsByAI(float damage_, int id) { return guarded() ? 0 : SkeletalBoss::getHitsByAI(damage_, id); }

// --- dashing --------------------------------------------------------------------

void NpcBoss6::activeDash() {
    stepFunc = static_cast<StepFunc>(&NpcBoss6::dashStep);
    if (skeleton) {
        // Tested before defending is set below: with the stance already up, the raising move would
        // be shown twice.
        if (!defending) skeleton->queueAnimation(1, "fangyu1", false);
        skeleton->queueAnimation(1, "fangyu2", true);
    }
    defending = true;
    nextRamWait();
}

void NpcBoss6::nextRamWait() {
    turnInterval = static_cast<float>(engine::Random::randomInt(0, 300)) * 0.01f;
    actionDelay = drawSeconds(phaseActionTimes[0]);
    stateTimer = turnTimer = 0;
}

void NpcBoss6::dashStep(float dt) {
    stateTimer += dt;
    turnTimer += dt;
    moveAndBounce(dt, values.wanderBottom, values.wanderTop);
    if (stateTimer > actionDelay) {
        stepFunc = static_cast<StepFunc>(&NpcBoss6::dashAttackStep);
        stateTimer = 0;
        // Aimed once, with the whole way spread over 0.4 s: from (200, 700) the way is (120, -700)
        // and the velocity (300, -1750) px/s.
        velocity = (kRamTarget - getPosition()) / kRamTime;
    }
    if (turnDue(300)) reSpeed();  // due in the ram's first frame, it sends the ram off at random
}

void NpcBoss6::dashAttackStep(float dt) {
    stateTimer += dt;
    if (static_cast<double>(stateTimer) <= kRamLimit) {
        setPosition(getPosition() + velocity * dt);
        return;
    }
    stepFunc = static_cast<StepFunc>(&NpcBoss6::dashStep);
    nextRamWait();
    // The time flown decides, not the place reached, so a ram that was turned aside costs the
    // damage too.
    BattleRunningData::data.changeHP(-attackDamage);
    Rocket::worldShake();
    reSpeed();
}
