/*
 * Runs a boss whose state is the step function in stepFunc: the wander picks an attack, the attack
 * installs its own step, and that step puts the wander back when it ends. preloadStyles fills the
 * class-wide skeleton and frames that init reads. The damage shown for a hit is added to
 * damageTaken, which can break a dash cut, and the hit may then split the boss. Derived bosses can
 * change the volley, the cut's moments or what follows a hit and keep the rest of the flow.
 */
#include "bosses/NpcBoss9.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss9Knife.h"
#include "data/EnemyInfo.h"
#include "engine/AnimationCache.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kActAbove = 480;      // y: the boss acts only above it
constexpr float kThrowGap = 0.2f;     // s between volleys
constexpr float kThrowScale = 3.666667f;
const engine::Vec2 kCutPoint(320, 144);
constexpr float kSlideSquare = 0.04f;  // the slide's time squared
constexpr float kTurnAfterStrike = 0.5f;
constexpr float kCountedAfterStrike = 1.0f;
constexpr float kStandAfterBreak = 1.0f;
constexpr float kLongerAfterBreak = 1.0f;

// Groups the class's four skeleton pointers so that they are tested, loaded and released together.
BossSkeleton classSkeleton() {
    return {NpcBoss9::_atlas, NpcBoss9::_attachmentLoader, NpcBoss9::_skeletonData, NpcBoss9::_stateData};
}

}  // namespace

int NpcBoss9::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss9::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss9::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss9::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss9::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss9::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss9::_stateData = nullptr;

SkeletalBoss::Values NpcBoss9::ninjaValues(int enemyId) {
    Values v;
    v.hitRadius = 0;
    v.enemyId = enemyId;
    v.coinCount = 30;
    v.barY = 160;
    v.boxBottom = 0;
    v.boxHeight = 136;
    v.boxHalfWidth = 28;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "yidong";
    v.deathQueued = true;
    return v;
}

const SkeletalBoss::Values NpcBoss9::values = ninjaValues(92090);

NpcBoss9* NpcBoss9::create(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                           const Pair* actionTime1, const Pair* actionTime2, float childHp, float blockDamage,
                           const Factors* childWeapon, const Pair* attackType, bool split) {
    auto* npc = new (std::nothrow) NpcBoss9;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, childDamage, speed, actionTime0, actionTime1,
                                                      actionTime2, childHp, blockDamage, childWeapon, attackType,
                                                      split));
}

void NpcBoss9::preloadStyles() {
    // The skeleton stands for the whole set: while it is loaded, the score and frames are not
    // looked up again. After removeStyles the next call fetches everything anew.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    NpcBoss9Knife::_frame_body = cache->getSpriteFrameByName("boss_ninja_knife_0.png");
    NpcBoss9Knife::_anim_boom = engine::AnimationCache::getInstance()->getAnimation("weapon_boom_boss_effect_0");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_9.atlas", "Textures/Spines/boss_9.json", 1.f);
}

void NpcBoss9::removeStyles() { classSkeleton().release(); }

bool NpcBoss9::init(float hp_, float damage_, float childDamage_, float speed, const Pair* actionTime0,
                    const Pair* actionTime1, const Pair* actionTime2, float childHp_, float blockDamage_,
                    const Factors* childWeapon, const Pair* attackType_, bool split) {
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initNinja(values, data, hp_, damage_, childDamage_, speed, actionTime0, actionTime1, actionTime2, childHp_,
                     blockDamage_, childWeapon, attackType_, split);
}

bool NpcBoss9::initNinja(const Values& v, const ClassData& data, float hp_, float damage_, float childDamage_,
                         float speed, const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2,
                         float childHp_, float blockDamage_, const Factors* childWeapon, const Pair* attackType_,
                         bool split) {
    splitPending = split;
    childDamage = childDamage_;
    blockDamage = blockDamage_;
    childWeaponFactors = childWeapon ? *childWeapon : Factors{1.f, 1.f, 1.f, 1.f};
    childHp = childHp_;
    damageTaken = 0;
    // Has to be filled before initBoss, which is given its address to build the action table. A
    // null argument becomes a pair of zeros.
    attackType = attackType_ ? *attackType_ : Pair{};
    if (!initBoss(v, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, &attackType)) return false;
    // Must follow initBoss, which sets countsAsEnemy to true for its bosses.
    countsAsEnemy = splitPending;
    return true;
}

// --- the wander -----------------------------------------------------------------

void NpcBoss9::activeMotion() {
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::motionStep);
    const int phase = hpPhase();
    // initBoss calls this override too, so the drawn heading replaces the straight-down velocity
    // set there.
    reSpeed();
    turnInterval = static_cast<float>(engine::Random::randomInt(0, 300)) * 0.01f;
    actionDelay = drawSeconds(phaseActionTimes[static_cast<size_t>(phase)]);
    stateTimer = turnTimer = 0;
    if (!skeleton) return;
    skeleton->setTimeScale(1);
    skeleton->clearTrack(1);
    // Queued, not set, so the animation on track 0 is not cut off.
    skeleton->queueAnimation(0, _values->moveAnimation, true);
}

void NpcBoss9::wanderActs(float) {
    // The wait goes on counting below the line, so a boss whose wait ran out down there acts as
    // soon as it is above 480.
    if (stateTimer > actionDelay && getPositionY() > kActAbove) nextAction();
}

void NpcBoss9::nextAction() {
    // One of ten slots is drawn; a table with three zeros throws in 3 of 10 actions.
    if (actionTable[static_cast<size_t>(engine::Random::randomInt(0, 9))] == 0)
        activeAttack();
    else
        activeAttack2();
}

// --- the knife throw ------------------------------------------------------------

void NpcBoss9::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss9::attackStep);
    knifeCount = 1;
    dashArrived = false;
    turnTimer = stateTimer = 0;
    damageTaken = 0;
    if (!skeleton) return;
    // Speeds up the throw's loop; activeMotion puts the scale back to 1 when the throw ends.
    skeleton->setTimeScale(kThrowScale);
    skeleton->queueAnimation(0, "gongji1", true);
}

void NpcBoss9::attackStep(float dt) {
    stateTimer += dt;
    // Volley n is due n times 0.2 s after the start, so late frames do not add up. Five volleys
    // fall due at 0.2, 0.4, 0.6, 0.8 and 1.0 s; the fifth raises knifeCount to 6 and the wander
    // returns.
    if (!(stateTimer > static_cast<float>(knifeCount) * kThrowGap)) return;
    ++knifeCount;
    throwVolley();
    if (knifeCount > volleys()) activeMotion();
}

void NpcBoss9::throwVolley() {
    // Tested before create, so no knife is made without a parent to join.
    if (!getParent()) return;
    placeBeside(NpcBoss9Knife::create(childHp, childDamage, kKnifeSpeed), childWeaponFactors);
}

// --- the dash cut ---------------------------------------------------------------

void NpcBoss9::activeAttack2() {
    stepFunc = static_cast<StepFunc>(&NpcBoss9::attackStep2);
    dashArrived = false;
    turnTimer = stateTimer = 0;
    damageTaken = 0;
    if (skeleton) {
        // With both tracks emptied, the wind-up starts at once instead of waiting behind the move
        // animation.
        skeleton->clearTrack(1);
        skeleton->clearTrack(0);
        skeleton->setTimeScale(1);
        skeleton->queueAnimation(0, "gongji2_1", false);
    }
    // The slide shrinks this offset to nothing. A boss at (200, 644) stores (-120, 500).
    dashOffset = getPosition() - kCutPoint;
}

void NpcBoss9::attackStep2(float dt) {
    // t keeps this frame's time even if a broken cut resets stateTimer further down.
    const float t = (stateTimer += dt);
    const Cut times = cut();
    if (dashArrived) {
        // The arrival returns before this test is reached, so the strike falls in a later frame
        // even if one long frame covers both moments.
        if (!(t > times.strike)) return;
        dashArrived = false;
        stepFunc = static_cast<StepFunc>(&SkeletalBoss::motionStep);
        actionDelay = drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
        turnTimer = 0;
        if (skeleton) skeleton->clearTrack(1);
        // Zero velocity keeps the boss standing at the cut point until its first turn falls due,
        // 0.5 s later.
        velocity = engine::Vec2();
        turnInterval = kTurnAfterStrike;
        // The new wait starts with one second already counted: a drawn wait of 3 s is over after 2
        // s.
        stateTimer = kCountedAfterStrike;
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-attackDamage);
        return;
    }
    if (t > times.arrival) {
        if (skeleton) {
            skeleton->queueAnimation(0, "gongji2_2", false);
            skeleton->queueAnimation(0, "gongji2_3", false);
            skeleton->queueAnimation(0, _values->moveAnimation, true);
        }
        // Lands exactly on the point, since the last slide frame stopped short of it.
        setPosition(kCutPoint);
        dashArrived = true;
        return;
    }
    // Reached only before the arrival, so later hits cannot break the cut. Damage equal to
    // blockDamage does not break it; it has to be more.
    if (damageTaken > blockDamage) {
        stepFunc = static_cast<StepFunc>(&SkeletalBoss::motionStep);
        velocity = engine::Vec2();
        turnInterval = kStandAfterBreak;
        actionDelay = kLongerAfterBreak + drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
        stateTimer = turnTimer = 0;
        if (skeleton) {
            skeleton->clearTrack(1);
            skeleton->queueAnimation(0, "duandao", false);
            skeleton->queueAnimation(0, _values->moveAnimation, true);
        }
    }
    // Reads stateTimer and not t: a cut broken just above has set it to 0, so the boss is not
    // pulled along the slide.
    if (stateTimer > times.slide) {
        const float left = times.arrival - t;
        // k falls from 1 to 0 along a square, fast at first and slow at the end. With the slide at
        // 1.8 s and the arrival at 2.0 s, t = 1.9 gives 0.01 / 0.04 = 0.25, three quarters of the
        // way. kSlideSquare must match the square of arrival minus slide, or the boss jumps when
        // the slide starts.
        const float k = left * left / kSlideSquare;
        setPosition(kCutPoint + dashOffset * k);
    }
}

// --- hits and the split ---------------------------------------------------------

int NpcBoss9::hitAndCount(int shown) {
    damageTaken += static_cast<float>(shown);
    // Comes after the base has dealt with the hit, so the split test reads the hit points that are
    // left.
    afterHit();
    return shown;
}

int NpcBoss9::getHits(float damage_, int weaponId) { return hitAndCount(SkeletalBoss::getHits(damage_, weaponId)); }

int NpcBoss9::getHitsByAI(float damage_, int id) { return hitAndCount(SkeletalBoss::getHitsByAI(damage_, id)); }

void NpcBoss9::afterHit() {
    if (splitNow()) leaveBoss9(hp);
}

bool NpcBoss9::splitNow() {
    // Whether the hit was lethal is not asked: a dying boss splits too.
    if (!splitPending || !(hp * 3 < maxHp)) return false;
    // With maxHp 900, a hit leaving 300 does not split, but one leaving 290 does: maxHp and hp
    // both become 300. Clearing the flag limits this to once.
    splitPending = false;
    maxHp = maxHp / 3;
    hp = maxHp;
    if (hpBar) hpBar->setProgress(1.f);
    return true;
}

void NpcBoss9::leaveBoss9(float hp_) {
    if (!getParent()) return;
    // Pointers into this boss's own fields are enough, because the new boss copies the pairs and
    // factors during create.
    const Pair* first = &phaseActionTimes[0];
    placeBeside(NpcBoss9::create(hp_, attackDamage, childDamage, moveSpeed, first, first, first, childHp, blockDamage,
                                 &childWeaponFactors, &attackType, false),
                weaponFactors);
}

void NpcBoss9::placeBeside(NPC* npc, const Factors& factors) {
    engine::Node* parent = getParent();
    if (!npc || !parent) return;
    // Set after create, so these factors replace the ones the new enemy came with.
    npc->weaponFactors = factors;
    npc->setPosition(getPosition());
    parent->addChild(npc, getLocalZOrder());
}
