/*
 * Runs a boss that changes place only while hidden: it stays buried for a second, surfaces at a
 * random spot, waits, drops two orbs and sinks again. stepFunc holds the running state and
 * stateTimer its age. Damage summed in damageTaken since surfacing can cut the wait or the attack
 * short with a stun, which also ends in the ground. Both hit methods are gated by hittable, which
 * surfacing sets and the sinking steps clear. The skeleton data and frames come from class statics
 * that preloadStyles fills.
 */
#include "bosses/NpcBoss12.h"

#include <new>
#include <string>

#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss12Child.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kBuriedTime = 1.0f;
// The attack's moments (s), compared in double precision.
constexpr double kLeftOrb = 0.45, kRightOrb = 1.1, kAttackUnder = 1.44, kAttackBuried = 1.66;
// The sinking after a stun.
constexpr double kSinkUnder = 1.24, kSinkBuried = 1.46;
constexpr float kOrbAside = 56;
constexpr float kOrbSpeed = 560;
constexpr float kHoleY = -70;
constexpr int kHoleOrder = 2;
// In the boss's own coordinates: what the skeleton draws below y 0 is cut off, so it seems to rise
// out of the ground and sink into it.
const engine::Rect kAboveGround(-320, 0, 640, 320);

BossSkeleton classSkeleton() {
    return {NpcBoss12::_atlas, NpcBoss12::_attachmentLoader, NpcBoss12::_skeletonData, NpcBoss12::_stateData};
}

}  // namespace

int NpcBoss12::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss12::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss12::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss12::_frame_ground;
engine::SkeletonAtlas* NpcBoss12::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss12::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss12::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss12::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss12::values = [] {
    Values v;
    v.hitRadius = 0;
    v.enemyId = 92120;
    v.coinCount = 30;
    v.barY = 128;
    v.boxHeight = 100;
    v.boxHalfWidth = 40;
    v.hurtFlash = 0.1f;
    v.barShownInDeath = true;
    v.deathShakes = true;
    return v;  // nothing queued by the template: the burial sets its own
}();

NpcBoss12* NpcBoss12::create(float hp, float damage, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, float childHp, const Factors* childWeapon, float dizzyDamage,
                             float dizzyTime) {
    auto* npc = new (std::nothrow) NpcBoss12;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, actionTime0, actionTime1, actionTime2, childHp,
                                                      childWeapon, dizzyDamage, dizzyTime));
}

void NpcBoss12::preloadStyles() {
    // With the skeleton loaded the whole call is skipped, score, frames and orb art included.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    NpcBoss12Child::preloadStyles();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    _frame_ground = cache->getSpriteFrameByName("huangjiao_b_hole.png");
    classSkeleton().load("Textures/Spines/BOSS_12.atlas", "Textures/Spines/BOSS_12.json", 1.f);
}

// Gives back the skeleton data only; the frames stay held by their statics.
void NpcBoss12::removeStyles() { classSkeleton().release(); }

bool NpcBoss12::init(float hp_, float damage_, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, float childHp_, const Factors* childWeapon, float dizzyDamage_,
                     float dizzyTime_) {
    // The boss starts buried, so hits count for nothing until the first activeWait.
    hittable = false;
    childHp = childHp_;
    if (childWeapon) childWeaponFactors = *childWeapon;
    dizzyDamage = dizzyDamage_;
    dizzyTime = dizzyTime_;
    damageTaken = 0;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    // No speed: it never walks (and the template's first turn never comes).
    if (!initBoss(values, data, hp_, damage_, 0, actionTime0, actionTime1, actionTime2, nullptr)) return false;
    clipper = engine::ClippingRectangleNode::create(kAboveGround);
    if (clipper) {
        addChild(clipper);
        if (skeleton) {
            // Removal drops the old parent's reference, which may be the last; this one keeps the
            // skeleton alive until the clipper holds it. Passing false leaves its scheduled
            // updates and actions in place.
            engine::RefPtr<engine::SkeletonNode> keep(skeleton);
            skeleton->removeFromParentAndCleanup(false);
            clipper->addChild(skeleton);
        }
    }
    hole = _frame_ground ? engine::Sprite::createWithSpriteFrame(_frame_ground.get()) : engine::Sprite::create();
    if (hole) {
        hole->setPosition(0, kHoleY);
        // Drawn in front of the clipper, which has the default order 0.
        addChild(hole, kHoleOrder);
    }
    setVisible(false);
    if (skeleton) skeleton->queueAnimation(0, "down", false);
    return true;
}

// --- burial, surfacing and the wait -------------------------------------------------

void NpcBoss12::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss12::motionStep);
    // From here the timer measures the burial, both at the start and after each goUnder.
    stateTimer = 0;
    setTrack0({"chuchang1"}, "chuchang2", false);
}

void NpcBoss12::motionStep(float dt) {
    stateTimer += dt;
    if (stateTimer > kBuriedTime) activeWait();
}

void NpcBoss12::activeWait() {
    Rocket::worldShake();
    const int x = engine::Random::randomInt(160, 480);
    const int y = engine::Random::randomInt(480, 720);
    // Moved while still hidden, so the jump from the old place is not seen.
    setPosition(static_cast<float>(x), static_cast<float>(y));
    setVisible(true);
    hittable = true;
    if (skeleton) skeleton->queueAnimation(0, "up", false);
    // Cleared only here, so damage from the wait carries into the attack: with dizzyDamage 100, 60
    // taken waiting and 50 during the attack make 110 and stun it.
    damageTaken = 0;
    SkeletalBoss::activeWait();  // "daiji" looping behind, the wait's timers and delay
}

void NpcBoss12::waitDecides(float) {
    // If both conditions hold in one step the attack wins, but the sum is kept, so the attack's
    // own check can still stun the boss.
    if (stateTimer > actionDelay)
        activeAttack();
    else if (damageTaken > dizzyDamage)
        activeDown();
}

void NpcBoss12::goUnder() {
    Rocket::worldShake();
    // Hidden first, then buried again; the attack and the sinking after a stun both end here.
    setVisible(false);
    activeMotion();
}

// --- the attack ----------------------------------------------------------------------

void NpcBoss12::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss12::attackStep);
    orbCount = 0;
    stateTimer = 0;
    setTrack0({"gongji", "down"}, "", true);
}

void NpcBoss12::attackStep(float dt) {
    stateTimer += dt;
    const double t = stateTimer;
    // The latest moment is tested first, so one branch at most runs per step. Past 1.44 s damage
    // can no longer stun, and since the stun is tested before the orbs, it cancels those not yet
    // dropped.
    if (t > kAttackBuried) {
        goUnder();
    } else if (t > kAttackUnder) {
        hittable = false;
    } else if (damageTaken > dizzyDamage) {
        activeDown();
    } else if (t > kRightOrb) {
        if (orbCount == 1) {
            orbCount = 2;
            dropOrb(kOrbAside);
        }
    } else if (t > kLeftOrb) {
        // The count lets the orb fall once: steps at 0.46 and 0.48 s both get here, but only the
        // first finds 0.
        if (orbCount == 0) {
            orbCount = 1;
            dropOrb(-kOrbAside);
        }
    }
}

void NpcBoss12::dropOrb(float dx) {
    engine::Node* parent = getParent();
    if (!parent) {
        engine::logWarning(kTag, "boss 12 drops no orb: the boss is off the field");
        return;
    }
    NpcBoss12Child* orb = NpcBoss12Child::create(childHp, attackDamage, kOrbSpeed);
    if (!orb) {
        engine::logWarning(kTag, "boss 12 drops no orb: the orb could not be made");
        return;
    }
    // The orb is the boss's sibling, placed in the field's coordinates, so it does not move or
    // vanish with the boss. From x 300 the two orbs start at 244 and 356.
    orb->setPosition(getPositionX() + dx, getPositionY());
    orb->weaponFactors = childWeaponFactors;
    parent->addChild(orb, getLocalZOrder());
}

// --- the stun and the sinking ----------------------------------------------------------

void NpcBoss12::activeDown() {
    // hittable stays true, so the stunned boss can still be hurt. The sum needs no reset, as
    // neither downStep nor healStep reads it.
    stepFunc = static_cast<StepFunc>(&NpcBoss12::downStep);
    stateTimer = 0;
    if (skeleton) skeleton->setAnimation(0, "yun", true);
}

void NpcBoss12::downStep(float dt) {
    stateTimer += dt;
    // Strictly greater: a dizzyTime of 0 ends the stun at the first step with a positive dt.
    if (!(stateTimer > dizzyTime)) return;
    setTrack0({"yun2", "down"}, "", true);
    stepFunc = static_cast<StepFunc>(&NpcBoss12::healStep);
    stateTimer = 0;
}

void NpcBoss12::healStep(float dt) {
    stateTimer += dt;
    const double t = stateTimer;
    // Hits stop counting 0.22 s before the boss is hidden (1.24 against 1.46 s), the same gap as
    // at the end of the attack.
    if (t > kSinkBuried)
        goUnder();
    else if (t > kSinkUnder)
        hittable = false;
}

// --- hits -------------------------------------------------------------------------------

int NpcBoss12::getHits(float damage_, int weaponId) {
    // While buried or sinking the hit never reaches the template, so it costs no health and adds
    // nothing towards a stun.
    if (!hittable) return 0;
    const int shown = SkeletalBoss::getHits(damage_, weaponId);
    // Adds the whole number the template returns, not the raw damage_.
    damageTaken += static_cast<float>(shown);
    return shown;
}

int NpcBoss12::getHitsByAI(float damage_, int id) {
    if (!hittable) return 0;
    const int shown = SkeletalBoss::getHitsByAI(damage_, id);
    // Feeds the same sum as getHits, so hits of both kinds together can bring on the stun.
    damageTaken += static_cast<float>(shown);
    return shown;
}
