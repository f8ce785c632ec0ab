/*
 * Adds a dive to boss 16's wander and flyer release. When the wander's wait is over, nextAction
 * starts the dive; its last step hurts the player, heals the boss and calls activeAttack, which
 * hands the climb to NpcBoss16::attackStep. That inherited step works from the count and the time
 * set here, and gets its flyers and their spacing through makeFlyer and flyerInterval. The field
 * velocity is shared by the phases with different meanings, so each phase has to set it anew.
 */
#include "bosses/NpcBoss20.h"

#include <algorithm>
#include <new>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss20Fly.h"
#include "data/EnemyInfo.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kDiveTime = 0.4f;
const engine::Vec2 kDiveEnd(320, -60);
constexpr float kFirstFlyer = 0.4f;  // s after the dive
constexpr float kFlyerEvery = 0.2f;

BossSkeleton classSkeleton() {
    return {NpcBoss20::_atlas, NpcBoss20::_attachmentLoader, NpcBoss20::_skeletonData, NpcBoss20::_stateData};
}

}  // namespace

int NpcBoss20::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss20::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss20::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss20::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss20::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss20::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss20::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss20::values = [] {
    Values v;
    v.hitRadius = 70;
    v.enemyId = 92200;
    v.coinCount = 50;
    v.barY = 300;
    v.boxBottom = 154;
    v.boxHeight = 260;
    v.boxHalfWidth = 24;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "yidong";
    v.firstTurnFromWander = true;
    v.whiteOnlyWhileActive = true;
    return v;
}();

NpcBoss20* NpcBoss20::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, const Intervals* shotIntervals, float childHp,
                             float childSpeed, const Factors* childWeapon, float childDamage, int childNumber,
                             float healHp) {
    auto* npc = new (std::nothrow) NpcBoss20;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2,
                                                      shotIntervals, childHp, childSpeed, childWeapon, childDamage,
                                                      childNumber, healHp));
}

void NpcBoss20::preloadStyles() {
    // Tested on the skeleton alone, so a loaded skeleton also skips the flyers' art and the bar
    // frames.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // NpcBoss20Fly declares no loader of its own, so its statics are filled here, before any boss
    // can release a flyer.
    NpcBoss20Fly::_frame_body = {cache->getSpriteFrameByName("boss_20_child_0.png"),
                                 cache->getSpriteFrameByName("boss_20_child_1.png")};
    NpcBoss20Fly::_frame_shadow = cache->getSpriteFrameByName("shadow_size_2.png");
    NpcBoss20Fly::_anim_boom = cachedAnimation("zombie_dead_size_0");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/BOSS_20.atlas", "Textures/Spines/BOSS_20.json", 1.f);
}

// Only the skeleton is given back; the frames stay referenced by their statics. As preloadStyles
// tests the skeleton, its next call fetches them all again.
void NpcBoss20::removeStyles() { classSkeleton().release(); }

bool NpcBoss20::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, const Intervals* shotIntervals_, float childHp_, float childSpeed_,
                     const Factors* childWeapon, float childDamage_, int childNumber_, float healHp_) {
    // Stored as given, even when negative; the dive clamps it where it is used.
    healHp = healHp_;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initRanged(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, shotIntervals_,
                      childHp_, childSpeed_, childWeapon, childDamage_, childNumber_);
}

void NpcBoss20::activeMotion() {
    // Calls SkeletalBoss's version by name, going past NpcBoss16 in the chain, and then adds this
    // boss's own heading and animation.
    SkeletalBoss::activeMotion();
    reSpeed();
    if (skeleton) skeleton->setAnimation(0, "yidong", true);
}

// --- the dive -------------------------------------------------------------------

void NpcBoss20::activeAttack2() {
    stepFunc = static_cast<StepFunc>(&NpcBoss20::attackStep2);
    turnTimer = stateTimer = 0;
    actionDone = false;
    // Kept for the whole dive, because each frame works out the position from the start and the
    // total time. From (320, 900) velocity becomes (0, -960 / 0.16) = (0, -6000): at 0.2 s the
    // boss is at 900 - 240 = 660, at 0.4 s at -60.
    diveStart = getPosition();
    // position = start + velocity t squared reaches the end at 0.4 s.
    velocity = (kDiveEnd - diveStart) * (1 / (kDiveTime * kDiveTime));
    if (skeleton) skeleton->setAnimation(0, "yidong2", true);
}

void NpcBoss20::attackStep2(float dt) {
    stateTimer += dt;
    if (!(stateTimer > kDiveTime)) {
        setPosition(diveStart + velocity * (stateTimer * stateTimer));
        return;
    }
    // The last frame runs past 0.4 s, where the formula would carry the boss beyond the end point,
    // so the end is set directly.
    setPosition(kDiveEnd);
    Rocket::worldShake();
    BattleRunningData::data.changeHP(-attackDamage);
    // With 900 of 1000 hit points and a heal of 200 the result is 1000, not 1100; a heal of -50
    // adds 0. The bar is updated after this so that it shows the new value.
    hp = std::min(hp + std::max(healHp, 0.f), maxHp);
    updateBar();
    // Replaces the step function, so the shake, the damage and the heal happen once per dive.
    activeAttack();
}

// --- the climb ------------------------------------------------------------------

void NpcBoss20::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss16::attackStep);
    childrenToDrop = childNumber;
    actionDone = false;
    turnTimer = stateTimer = 0;
    // Overwrites the dive's value, which was px per second squared; from here it is a plain speed
    // straight up.
    velocity = engine::Vec2(0, moveSpeed);
    // A point on the logic clock, unlike stateTimer, which counts from the start of the phase.
    // Three flyers leave 0.4, 0.6 and 0.8 s after the dive.
    nextShotTime = LogicTimer::currentS + kFirstFlyer;
}

// The order here is hit points, damage, speed, while init takes the speed before the damage; all
// are floats, so a swap would compile unnoticed.
NPC* NpcBoss20::makeFlyer() { return NpcBoss20Fly::create(childHp, childDamage, childSpeed); }

float NpcBoss20::flyerInterval() const { return kFlyerEvery; }
