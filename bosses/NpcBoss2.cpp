/*
 * Runs the boss's entrance fall, its orb throws and its two heals on top of SkeletalBoss. Control
 * moves through stepFunc: the entrance sets motionStep, which hands over to the base wait on
 * landing, and a one-orb attack sets attackStep, which goes back to the wait after a second. The
 * static frames and skeleton have to be filled by preloadStyles before a boss is created, because
 * init only reads them. The landed flag ties the parts together: it decides whether the boss can
 * be hit and whether a hit may start a heal.
 */
#include "bosses/NpcBoss2.h"

#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss2Child.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kStandX = 320, kStandY = 640;
constexpr float kDropHeight = 640;  // px above the boss the skeleton starts
constexpr float kFall = 1200;       // px/s²: the skeleton is at 640 - 1200 t²
constexpr float kAttackTime = 1.0f;
constexpr float kThrowTime = 0.4f;
constexpr float kThrowAside = 140;
constexpr float kOrbSpeed = 560;
constexpr float kFirstHeal = 0.5f, kSecondHeal = 0.1f;  // health fractions

// Each call builds a new bundle, so nothing is kept in it between calls; what lasts from load to
// release is in the four statics.
BossSkeleton classSkeleton() {
    return {NpcBoss2::_atlas, NpcBoss2::_attachmentLoader, NpcBoss2::_skeletonData, NpcBoss2::_stateData};
}

}  // namespace

int NpcBoss2::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss2::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss2::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss2::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss2::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss2::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss2::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss2::values = [] {
    Values v;
    v.hitRadius = 0;
    v.enemyId = 92020;
    v.coinCount = 30;
    v.barY = 280;
    v.boxHeight = 250;
    v.boxHalfWidth = 90;
    v.hurtFlash = 0.1f;
    v.barShownInDeath = true;
    return v;  // no move animation: the entrance sets its own
}();

NpcBoss2* NpcBoss2::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                           const Pair* actionTime2, const Pair* attackType, float orbHp) {
    auto* npc = new (std::nothrow) NpcBoss2;
    return engine::finishCreate(
        npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2, attackType, orbHp));
}

void NpcBoss2::preloadStyles() {
    // The skeleton stands for the whole set: while it is loaded, the score, the orb frame and the
    // bar frames are not fetched again either.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    NpcBoss2Child::preloadStyles();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_2.atlas", "Textures/Spines/boss_2.json", 1.f);
}

void NpcBoss2::removeStyles() { classSkeleton().release(); }

bool NpcBoss2::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                    const Pair* actionTime2, const Pair* attackType, float orbHp_) {
    landed = false;
    orbHp = orbHp_;
    healStage = 0;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    if (!initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, attackType)) return false;
    // Only the skeleton child is raised. The boss node itself is never moved for the fall, so
    // anything placed from its position ignores the drop.
    if (skeleton) skeleton->setPosition(0, kDropHeight);
    if (hpBar) hpBar->setVisible(false);
    return true;
}

// --- the entrance -----------------------------------------------------------------

void NpcBoss2::activeMotion() {
    // The cast stores a member of this class as a base-class step, which is valid only while the
    // step is run on an NpcBoss2.
    stepFunc = static_cast<StepFunc>(&NpcBoss2::motionStep);
    stateTimer = 0;
    setTrack0({"chuchang1"}, "chuchang2", false);
}

void NpcBoss2::motionStep(float dt) {
    stateTimer += dt;
    setPosition(kStandX, kStandY);
    // Height comes from the total time, not from adding up steps, so the frame rate does not
    // change the fall: at 0.5 s it is 640 - 300 = 340, and it passes 0 at about 0.73 s.
    const float y = kDropHeight - kFall * stateTimer * stateTimer;
    if (skeleton) skeleton->setPositionY(y);
    if (!(y < 0)) return;
    Rocket::worldShake();
    // The frame that ends the fall overshoots, for example to about -17 at 0.74 s, so the skeleton
    // is put back exactly on the node.
    if (skeleton) skeleton->setPositionY(0);
    setTrack0({"chuchang3"}, values.waitAnimation, false);
    landed = true;
    if (hpBar) hpBar->setVisible(true);
    activeWait();
}

// --- the throws -------------------------------------------------------------------

void NpcBoss2::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss2::attackStep);
    // actionDone limits the attack to one orb, as attackStep passes the throw time on many frames.
    actionDone = false;
    turnTimer = stateTimer = 0;
    if (engine::Random::randomInt(0, 1) == 1) {
        throwSide = -1;
        setTrack0({"gongji_l_1", "gongji_l_2"}, values.waitAnimation, true);
    } else {
        throwSide = 1;
        setTrack0({"gongji_r_1", "gongji_r_2"}, values.waitAnimation, true);
    }
}

void NpcBoss2::attackStep(float dt) {
    stateTimer += dt;
    if (stateTimer > kAttackTime) activeWait();
    if (stateTimer > kThrowTime && !actionDone) {
        actionDone = true;
        // The sign is turned round: throwSide -1 gives +140, so from x 320 the orb starts at 460,
        // and throwSide 1 starts it at 180.
        throwOrb(-static_cast<float>(throwSide) * kThrowAside);
    }
}

void NpcBoss2::strike() {
    throwOrb(kThrowAside);
    throwOrb(-kThrowAside);
}

void NpcBoss2::throwOrb(float dx) {
    engine::Node* parent = getParent();
    // Checked before the orb is created, so that none is made without a node to hold it.
    if (!parent) {
        engine::logWarning(kTag, "boss 2 throws no orb: the boss is off the field");
        return;
    }
    NpcBoss2Child* orb = NpcBoss2Child::create(orbHp, attackDamage, kOrbSpeed);
    if (!orb) {
        engine::logWarning(kTag, "boss 2 throws no orb: the orb could not be made");
        return;
    }
    orb->setPosition(getPositionX() + dx, getPositionY());
    // The orb shares the boss's y at this moment, so both get their depth from the same height.
    parent->addChild(orb, NPC::depthOrder(getPositionY()));
}

// --- hits and heals ---------------------------------------------------------------

int NpcBoss2::getHits(float damage_, int weaponId) {
    // This combo step belongs to the player's hits alone; getHitsByAI is the shared part and can
    // be called without it.
    BattleRunningData::data.comboUp();
    return getHitsByAI(damage_, weaponId);
}

int NpcBoss2::getHitsByAI(float damage_, int id) {
    // Every hit goes the player's way (combo, weapon entry), as the boss's own.
    const int shown = SkeletalBoss::getHits(damage_, id);
    if (!landed) return shown;
    // A maxHp of 0 counts as no health left, which avoids the division and lies below both
    // thresholds.
    const float f = maxHp > 0 ? hp / maxHp : 0.f;
    // Because of the else, one hit starts at most one heal. A hit from 60% down to 5% starts only
    // the first; the second needs a later hit that finds health below a tenth. Exactly half does
    // not count, as the test is strict.
    if (healStage == 0 && f < kFirstHeal) {
        healStage = 1;
        activeHeal();
    } else if (healStage == 1 && f < kSecondHeal) {
        healStage = 2;
        activeHeal();
    }
    return shown;
}
