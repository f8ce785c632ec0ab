/*
 * Drives a boss that roams, releases a brood of children or makes an assault, each state with its
 * own step function. nextAction picks brood or assault from the action table, and both return to
 * roaming through activeMotion. The assault is a sequence kept in jumpStage: stageRule watches
 * stateTimer and starts leaps, leap advances the stage, and attackStep carries the boss to
 * jumpTarget. Both hit methods add to damageTaken, which attackStep compares with blockDamage to
 * cut the assault short.
 */
#include "bosses/NpcBoss5.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss5Child.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kActsAbove = 600;
constexpr float kBroodPace = 0.1f;  // s between two children
constexpr float kLeapPull = 12;     // per second of the way left
constexpr float kLanded = 10;       // px from the target
constexpr float kAssaultBottom = 100, kAssaultTop = 960;
constexpr int kAssaultTurnCentis = 100;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kMix = 0.2f;
constexpr int kLastZigzagStage = 5;  // up to this stage enough damage breaks the assault off
// Lies above the regular stages 0 to 8, and its leap leads on to 11, so the two sequences cannot
// run into each other.
constexpr int kBreakOff = 10;

// The assault's leaps by stage: after stateTimer passes `after`, a leap to
// (x in [xMin, xMax], y); the last one is the plunge to the bottom edge.
struct Leap {
    // Seconds since the assault began, not since the previous leap: leap leaves stateTimer
    // running.
    float after;
    int xMin, xMax;
    float y;
};
// Indexed by jumpStage. The x ranges alternate between left and right while y falls 100 a leap, so
// the boss zigzags down before the plunge.
constexpr Leap kLeaps[] = {{0.5f, 80, 240, 800},  {1.0f, 400, 560, 700}, {1.5f, 80, 240, 600}, {2.0f, 400, 560, 500},
                           {2.5f, 80, 240, 400},  {3.0f, 400, 560, 300}, {3.5f, 160, 480, -96}};
// Equals the number of entries in kLeaps, since stageRule indexes the table with every stage below
// it. Adding or removing a leap moves this and kClimb.
constexpr int kPlungeLanded = 7;
constexpr float kStrikeAfter = 3.7f, kBackUp = 360;
constexpr int kClimb = 8;
constexpr float kClimbAfter = 3.9f, kClimbTurn = 1.0f;
constexpr float kBreakOffRise = 200, kBreakOffHighest = 800, kBreakOffEnd = 0.2f;

BossSkeleton classSkeleton() {
    return {NpcBoss5::_atlas, NpcBoss5::_attachmentLoader, NpcBoss5::_skeletonData, NpcBoss5::_stateData};
}

}  // namespace

int NpcBoss5::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss5::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss5::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss5::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss5::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss5::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss5::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss5::values = [] {
    Values v;
    v.hitRadius = 80;
    v.enemyId = 92050;
    v.coinCount = 30;
    v.barY = 280;
    v.hitCircleY = 200;
    v.hitCircleRadius = 80;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "daiji";
    v.wanderBottom = kActsAbove;
    v.wanderTop = 900;
    v.bounceSkipsTurn = true;
    v.barShownInDeath = true;
    return v;
}();

NpcBoss5* NpcBoss5::create(float hp, float damage, float speed, float childHp, const Pair* actionTime0,
                           const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType, int childNumber,
                           float childSpeed, float childDamage, float blockDamage) {
    auto* npc = new (std::nothrow) NpcBoss5;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, childHp, actionTime0, actionTime1,
                                                      actionTime2, attackType, childNumber, childSpeed, childDamage,
                                                      blockDamage));
}

void NpcBoss5::preloadStyles() {
    NpcBoss5Child::preloadStyles();
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/BOSS_5.atlas", "Textures/Spines/BOSS_5.json", 0.6f);
    if (_stateData) _stateData->setMix("yidong", "siwang", kMix);
}

void NpcBoss5::removeStyles() {
    NpcBoss5Child::removeStyles();
    classSkeleton().release();
}

bool NpcBoss5::init(float hp_, float damage_, float speed, float childHp_, const Pair* actionTime0,
                    const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType, int childNumber_,
                    float childSpeed_, float childDamage_, float blockDamage_) {
    blockDamage = blockDamage_;
    damageTaken = 0;
    childNumber = childNumber_;
    childSpeed = childSpeed_;
    childDamage = childDamage_;
    childHp = childHp_;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, attackType);
}

// --- roaming --------------------------------------------------------------------

void NpcBoss5::activeMotion() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::motionStep);
    // Drawn anew from the current health phase each time roaming starts, so a phase change shows
    // from the next roam on.
    actionDelay = drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
    stateTimer = 0;
    if (skeleton) skeleton->setAnimation(0, "daiji", true);
}

void NpcBoss5::nextAction() {
    if (!(getPositionY() > kActsAbove)) return;  // the wait goes on below
    // Each of the ten slots is equally likely: with three of them holding 1, a brood comes three
    // times in ten and an assault otherwise.
    if (actionTable[static_cast<size_t>(engine::Random::randomInt(0, 9))] == 1)
        activeBorn();
    else
        activeAttack();
}

// Gives the boss a random direction at speed moveSpeed. The angle is measured from straight up, so
// 0 gives (0, moveSpeed) and 90 gives (moveSpeed, 0); two coin flips then mirror x and y
// independently.
void NpcBoss5::reSpeedAtk() {
    const int degrees = velocity.y > 0 ? engine::Random::randomInt(0, 180) : engine::Random::randomInt(180, 360);
    const float a = static_cast<float>(degrees) * kRadiansPerDegree;
    velocity = engine::Vec2(moveSpeed * std::sin(a), moveSpeed * std::cos(a));
    if (engine::Random::randomInt(0, 1) == 1) velocity.x = -velocity.x;
    if (engine::Random::randomInt(0, 1) == 1) velocity.y = -velocity.y;
}

// --- the brood ------------------------------------------------------------------

void NpcBoss5::activeBorn() {
    stepFunc = static_cast<StepFunc>(&NpcBoss5::bornStep);
    broodCount = 0;
    turnTimer = stateTimer = 0;
    if (skeleton) skeleton->setAnimation(0, "gongji", true);
}

void NpcBoss5::bornStep(float dt) {
    wanderMove(dt);
    if (!(stateTimer > kBroodPace)) return;
    stateTimer = 0;
    // Tested before a release, so roaming resumes one pace after the last child: with childNumber
    // 3, three paces release a child and the fourth ends the brood. With 0 none is released.
    if (broodCount >= childNumber) {
        activeMotion();
        return;
    }
    // Counted before the attempt, so a child that cannot be made still uses up its turn and the
    // brood is sure to end.
    ++broodCount;
    releaseChild();
}

void NpcBoss5::releaseChild() {
    engine::Node* parent = getParent();
    if (!parent) {
        engine::logWarning(kTag, "boss 5 releases no child: the boss is off the field");
        return;
    }
    NpcBoss5Child* child = NpcBoss5Child::create(childHp, childDamage, childSpeed);
    if (!child) {
        engine::logWarning(kTag, "boss 5 releases no child: the child could not be made");
        return;
    }
    child->weaponFactors = weaponFactors;
    child->setPosition(getPosition());
    // A sibling one layer below, so the child comes out from behind the boss and does not move
    // with it.
    parent->addChild(child, getLocalZOrder() - 1);
}

// --- the assault ----------------------------------------------------------------

void NpcBoss5::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss5::attackStep);
    turnTimer = stateTimer = 0;
    jumpStage = 0;
    // Starts the count afresh, so only damage taken during this assault can break it off.
    damageTaken = 0;
}

void NpcBoss5::attackStep(float dt) {
    turnTimer += dt;
    stateTimer += dt;
    // Tested ahead of the leap so that it can stop one in mid-air. With blockDamage 20 a total of
    // 21 breaks off and exactly 20 does not. The new stage lies above kLastZigzagStage, so this
    // happens once per assault.
    if (damageTaken > blockDamage && jumpStage <= kLastZigzagStage) {
        jumping = false;
        jumpStage = kBreakOff;
        stateTimer = 0;
    } else if (jumping) {
        const engine::Vec2 at = getPosition();
        if (at.distance(jumpTarget) < kLanded) jumping = false;
        // Covers a share of the remaining way, fast at first and slowing near the target: at 60
        // steps a second it is a fifth, so 100 px left becomes 80, then 64.
        setPosition(at + (jumpTarget - at) * (kLeapPull * dt));
        // Skips stageRule while in the air, so the next leap waits for the landing even when its
        // time has already passed.
        return;
    }
    if (moveAndBounce(dt, kAssaultBottom, kAssaultTop) == 0 && turnDue(kAssaultTurnCentis)) reSpeed();
    stageRule();
}

// The stage advances at take-off, not on landing, so jumpStage counts the leaps begun. As
// stageRule is not run in the air, it sees the new stage only once the boss has landed.
void NpcBoss5::leap(float x, float y) {
    jumpTarget = engine::Vec2(x, y);
    jumping = true;
    ++jumpStage;
    Rocket::worldShake();
}

void NpcBoss5::stageRule() {
    const auto randomX = [](int lo, int hi) { return static_cast<float>(engine::Random::randomInt(lo, hi)); };
    // Keeps the index inside kLeaps.
    if (jumpStage >= 0 && jumpStage < kPlungeLanded) {
        const Leap& l = kLeaps[jumpStage];
        if (stateTimer > l.after) leap(randomX(l.xMin, l.xMax), l.y);
    } else if (jumpStage == kPlungeLanded) {
        // The plunge is over by now, and the player is struck at 3.7 s, or on landing if that is
        // later. The leap back up moves the stage to kClimb, so the strike is not repeated.
        if (!(stateTimer > kStrikeAfter)) return;
        BattleRunningData::data.changeHP(-attackDamage);
        leap(randomX(160, 480), kBackUp);
    } else if (jumpStage == kClimb) {
        if (!(stateTimer > kClimbAfter)) return;
        activeMotion();
        // Overrides the direction after activeMotion: the boss is near y 360, where nextAction
        // refuses to act, so it is sent straight up. The turn timer and interval are set to give
        // it 1 s before its next turn.
        velocity = engine::Vec2(0, moveSpeed);
        turnTimer = 0;
        turnInterval = kClimbTurn;
        Rocket::worldShake();
    } else if (jumpStage == kBreakOff) {
        // The timer was zeroed in the step that broke off, so this leap starts one step later. It
        // rises 200 px but aims no higher than 800: from 500 to 700, from 700 to 800.
        if (stateTimer > 0) leap(randomX(160, 480), std::min(getPositionY() + kBreakOffRise, kBreakOffHighest));
    } else if (jumpStage == kBreakOff + 1) {
        // Counted from the break-off, not from the landing; a leap still under way delays it
        // further.
        if (stateTimer > kBreakOffEnd) activeMotion();
    }
}

// --- hits -----------------------------------------------------------------------

int NpcBoss5::getHits(float damage_, int weaponId) {
    const int shown = SkeletalBoss::getHits(damage_, weaponId);
    // Added in every state, but it matters only in an assault, since activeAttack zeroes it first.
    damageTaken += static_cast<float>(shown);
    return shown;
}

// Damage arriving this way weighs on the assault exactly as in getHits.
int NpcBoss5::getHitsByAI(float damage_, int id) {
    const int shown = SkeletalBoss::getHitsByAI(damage_, id);
    damageTaken += static_cast<float>(shown);
    return shown;
}
