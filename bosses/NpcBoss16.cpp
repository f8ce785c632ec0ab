/*
 * Runs a ranged boss that alternates between a wander with falling bullets and an unseen attack
 * that releases flyers. activeAttack installs attackStep, which counts the flyers down and then
 * calls activeMotion to wander again. Both states time their shots with nextShotTime, so each
 * switch has to set it afresh. preloadStyles must run before create, because init passes the
 * static skeleton and frames on to the base. A derived class can enter through initRanged and
 * replace the flyers through makeFlyer and flyerInterval.
 */
#include "bosses/NpcBoss16.h"

#include <new>

#include "bosses/BossSkeleton.h"
#include "bosses/BossWander.h"
#include "bosses/NpcBoss16Bullet.h"
#include "bosses/NpcBoss16Fly.h"
#include "data/EnemyInfo.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kFadeTime = 0.4f;
constexpr int kFadeTag = 1601;
constexpr float kFirstFlyer = 0.4f;  // s into the attack
constexpr float kFlyerEvery = 0.4f;
constexpr int kFlyerLeft = 160, kFlyerRight = 480;
constexpr float kFlyerY = 1280;
constexpr int kBulletInFront = 10;

// Bundles the four static skeleton pointers, so that loading, the loaded test and the release all
// work on the same set.
BossSkeleton classSkeleton() {
    return {NpcBoss16::_atlas, NpcBoss16::_attachmentLoader, NpcBoss16::_skeletonData, NpcBoss16::_stateData};
}

}  // namespace

int NpcBoss16::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss16::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss16::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss16::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss16::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss16::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss16::_stateData = nullptr;

// Fields not named here keep the defaults of Values. The enemyId also serves preloadStyles as the
// key for the score.
const SkeletalBoss::Values NpcBoss16::values = [] {
    Values v;
    v.hitRadius = 70;
    v.enemyId = 92160;
    v.coinCount = 50;
    v.barY = 160;
    v.boxBottom = 40;
    v.boxHeight = 128;
    v.boxHalfWidth = 36;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "daiji";
    v.firstTurnFromWander = true;
    v.deathOpaque = true;
    return v;
}();

NpcBoss16* NpcBoss16::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, const Intervals* shotIntervals, float childHp,
                             float childSpeed, const Factors* childWeapon, float childDamage, int childNumber) {
    auto* npc = new (std::nothrow) NpcBoss16;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2,
                                                      shotIntervals, childHp, childSpeed, childWeapon, childDamage,
                                                      childNumber));
}

void NpcBoss16::preloadStyles() {
    // The skeleton stands for the whole set: while it is loaded, the score and frames are not
    // fetched again either.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    NpcBoss16Fly::_frame_body = {cache->getSpriteFrameByName("boss_16_child_0.png"),
                                 cache->getSpriteFrameByName("boss_16_child_1.png")};
    NpcBoss16Fly::_frame_shadow = cache->getSpriteFrameByName("shadow_size_2.png");
    NpcBoss16Fly::_anim_boom = cachedAnimation("zombie_dead_size_0");
    NpcBoss16Bullet::_frame_body = cache->getSpriteFrameByName("boss_16_bullet.png");
    NpcBoss16Bullet::_anim_boom = cachedAnimation("zombie_dead_size_1");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_16.atlas", "Textures/Spines/boss_16.json", 1.f);
}

void NpcBoss16::removeStyles() { classSkeleton().release(); }

bool NpcBoss16::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, const Intervals* shotIntervals_, float childHp_, float childSpeed_,
                     const Factors* childWeapon, float childDamage_, int childNumber_) {
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initRanged(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, shotIntervals_,
                      childHp_, childSpeed_, childWeapon, childDamage_, childNumber_);
}

bool NpcBoss16::initRanged(const Values& values_, const ClassData& data, float hp_, float damage_, float speed,
                           const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2,
                           const Intervals* shotIntervals_, float childHp_, float childSpeed_,
                           const Factors* childWeapon, float childDamage_, int childNumber_) {
    // These fields must be stored before initBoss, which calls activeMotion. Stored later, the
    // first wander would read the infinite default interval and fire nothing.
    childDamage = childDamage_;
    if (shotIntervals_) shotIntervals = *shotIntervals_;
    childNumber = childNumber_;
    childSpeed = childSpeed_;
    if (childWeapon) childWeaponFactors = *childWeapon;
    childHp = childHp_;
    // The template's init ends in the first wander, which starts the bullets' schedule.
    return initBoss(values_, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, nullptr);
}

// --- the wander -----------------------------------------------------------------

void NpcBoss16::activeMotion() {
    // Also ends an attack, called from attackStep. The time set below then replaces the one that
    // was counting flyers.
    SkeletalBoss::activeMotion();
    // The first bullet of every wander waits the last phase's interval.
    nextShotTime = LogicTimer::currentS + boss_wander::usableInterval(shotIntervals[2]);
    if (hpBar) hpBar->setVisible(true);
    fadeSkeleton(255);
}

void NpcBoss16::wanderActs(float dt) {
    // The bullet goes before the base step because that step may start the attack, and
    // activeAttack overwrites nextShotTime. In the other order a bullet due in the same frame
    // would be lost.
    if (nextShotTime < LogicTimer::currentS) shoot();
    SkeletalBoss::wanderActs(dt);
}

void NpcBoss16::shoot() {
    // Track 1 plays the shot once while the animation on track 0 keeps running.
    if (skeleton) skeleton->setAnimation(1, "gongji", false);
    if (engine::Node* parent = getParent()) {
        if (NpcBoss16Bullet* bullet = NpcBoss16Bullet::create(1.f, attackDamage)) {
            bullet->setPosition(getPosition());
            parent->addChild(bullet, getLocalZOrder() + kBulletInFront);
        } else {
            engine::logWarning(kTag, "boss 16 drops one bullet less: it could not be made");
        }
    }
    // Added to the due time, so frame delays do not add up: a bullet due at 10.0 s and fired at
    // 10.01 s with an interval of 0.5 s is followed by one at 10.5 s. An infinite interval leaves
    // nextShotTime infinite for the rest of the wander, even if the health phase changes later.
    nextShotTime += boss_wander::usableInterval(shotIntervals[static_cast<size_t>(hpPhase())]);
}

void NpcBoss16::fadeSkeleton(uint8_t opacity) {
    if (!skeleton) return;
    // Two fades running together would both write the opacity. With no flyers to release, the
    // attack lasts about as long as the fade-out, so the fade back in can start before that has
    // finished.
    skeleton->stopActionByTag(kFadeTag);
    engine::FadeTo* fade = engine::FadeTo::create(kFadeTime, opacity);
    fade->setTag(kFadeTag);
    skeleton->runAction(fade);
}

// --- the attack -----------------------------------------------------------------

void NpcBoss16::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss16::attackStep);
    childrenToDrop = childNumber;
    turnTimer = stateTimer = 0;
    nextShotTime = LogicTimer::currentS + kFirstFlyer;
    fadeSkeleton(0);
    if (hpBar) hpBar->setVisible(false);
}

void NpcBoss16::attackStep(float dt) {
    // The boss keeps moving while unseen. With childNumber 3 the flyers come at about 0.4, 0.8 and
    // 1.2 s, and the wander returns at about 1.6 s.
    wanderMove(dt);
    if (!(nextShotTime < LogicTimer::currentS)) return;
    if (childrenToDrop <= 0) {
        activeMotion();
        return;
    }
    // Counted before the flyer is made, so one that fails still uses its turn and the attack keeps
    // its length.
    --childrenToDrop;
    dropFlyer();
    nextShotTime += flyerInterval();
}

void NpcBoss16::dropFlyer() {
    NPC* flyer = makeFlyer();
    if (!flyer) {
        engine::logWarning(kTag, "a boss releases one flyer less: it could not be made");
        return;
    }
    flyer->weaponFactors = childWeaponFactors;
    flyer->setPosition(static_cast<float>(engine::Random::randomInt(kFlyerLeft, kFlyerRight)), kFlyerY);
    if (engine::Node* parent = getParent()) parent->addChild(flyer);
}

// An override only has to build the flyer: dropFlyer sets its weapon factors and position and adds
// it to the parent.
NPC* NpcBoss16::makeFlyer() { return NpcBoss16Fly::create(childHp, childDamage, childSpeed); }

// attackStep adds this after the last flyer too, so it is also the pause before the boss
// reappears. The wait for the first flyer is kFirstFlyer instead.
float NpcBoss16::flyerInterval() const { return kFlyerEvery; }
