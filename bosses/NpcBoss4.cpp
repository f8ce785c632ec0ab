/*
 * Moves an armoured boss between walk, wait, ram and stun by swapping stepFunc. waitDecides starts
 * a ram, and attackStep settles it through ramResult as either a strike or a break. Hits feed into
 * that decision: both hit methods end in getHitsByAI, which adds to damageTaken, and enough of it
 * in time breaks the ram. The break sets vulnerable, which lets full damage through until
 * downFinished clears it.
 */
#include "bosses/NpcBoss4.h"

#include <new>
#include <utility>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr int kEnemyId = 1049;
constexpr int kScore = 1000;
constexpr float kStandBelow = 480;
// The 60 px above kStandBelow keep a boss that has just stopped near 480 from being sent walking
// again at once.
constexpr float kWalkBackAbove = 540;
constexpr float kRamTime = 1.0f;
constexpr float kStrikeTime = 0.8f;
constexpr float kBreakFrom = 0.4f;
constexpr float kBreakingDamage = 0.5f;  // more than this since the ram's start breaks it
// Replaces the weapon's damage rather than capping it, so a weapon of 0.2 also counts as 1 against
// the armour.
constexpr float kArmouredHit = 1.f;

// The animation pairs (from, to) that blend.
const std::pair<const char*, const char*> kMixes[] = {
    {"chuchang", "daiji"}, {"daiji", "chuchang"}, {"daiji", "gongji1"},  {"daiji", "gongji2"},
    {"gongji1", "daiji"},  {"gongji2", "daiji"},  {"gongji1", "gongji2"}, {"gongji2", "gongji1"},
    {"gongji1", "siwang"}, {"gongji2", "siwang"}, {"siwang", "daiji"}};

BossSkeleton classSkeleton() {
    return {NpcBoss4::_atlas, NpcBoss4::_attachmentLoader, NpcBoss4::_skeletonData, NpcBoss4::_stateData};
}

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss4::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss4::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss4::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss4::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss4::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss4::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss4::values = [] {
    Values v;
    v.hitRadius = 0;
    v.enemyId = kEnemyId;
    v.coinCount = 30;
    v.barY = 280;
    v.boxHeight = 240;
    v.boxHalfWidth = 36;
    v.hurtFlash = 0.1f;
    v.barShownInDeath = true;
    return v;  // no move animation: the walk sets its own
}();

NpcBoss4* NpcBoss4::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                           const Pair* actionTime2, const Pair* attackType, float blockDamage) {
    auto* npc = new (std::nothrow) NpcBoss4;
    return engine::finishCreate(
        npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2, attackType, blockDamage));
}

void NpcBoss4::preloadStyles() {
    if (classSkeleton().loaded()) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_4.atlas", "Textures/Spines/boss_4.json", 1.f);
    // Mix times belong to the class's shared state data, so setting them once serves every boss 4
    // made from it.
    if (_stateData)
        for (const auto& [from, to] : kMixes) _stateData->setMix(from, to, kMix);
}

void NpcBoss4::removeStyles() { classSkeleton().release(); }

bool NpcBoss4::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                    const Pair* actionTime2, const Pair* attackType, float) {
    vulnerable = false;
    damageTaken = 0;
    hitCooldown = 0;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), kScore};
    return initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, attackType);
}

// --- the walk and the wait ----------------------------------------------------------

void NpcBoss4::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss4::motionStep);
    stateTimer = 0;
    if (skeleton) skeleton->setAnimation(0, "chuchang", true);
}

void NpcBoss4::motionStep(float dt) { walkDownCentre(dt, kStandBelow); }

void NpcBoss4::waitDecides(float dt) {
    // Runs down only here: time spent walking, ramming or stunned does not shorten it.
    hitCooldown -= dt;
    if (getPositionY() > kWalkBackAbove) {
        activeMotion();
        return;
    }
    // Exactly half counts as healthy: 50 of 100 rams as soon as the delay is over, 49 also needs
    // hitCooldown below 0. The maxHp test keeps the division from a zero.
    const bool healthy = maxHp > 0 && hp / maxHp >= 0.5f;
    if (stateTimer > actionDelay && (healthy || hitCooldown < 0)) activeAttack();
}

// --- the ram and the stun -----------------------------------------------------------

void NpcBoss4::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss4::attackStep);
    ramResult = 0;
    turnTimer = stateTimer = 0;
    // Damage from before the ram must not count towards breaking it.
    damageTaken = 0;
    const bool first = engine::Random::randomInt(0, 1) == 1;
    if (skeleton) skeleton->setAnimation(0, first ? "gongji1" : "gongji2", false);
}

void NpcBoss4::attackStep(float dt) {
    stateTimer += dt;
    // A slot holding 1 chains straight into another ram. That resets ramResult and stateTimer, so
    // the tests below find an undecided ram at 0 s and do nothing.
    if (stateTimer > kRamTime) {
        if (actionTable[static_cast<size_t>(engine::Random::randomInt(0, 9))] == 1)
            activeAttack();
        else
            activeWait();
    }
    if (ramResult != 0) {
        // Comes after the time-up test, so a boss found too high walks back even when a wait was
        // chosen just above.
        if (getPositionY() > kWalkBackAbove) activeMotion();
    } else if (stateTimer > kStrikeTime) {
        vulnerable = false;
        // Marks the ram as settled, so the player is struck once per ram however many steps
        // follow.
        ramResult = 1;
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-attackDamage);
    } else if (stateTimer > kBreakFrom && damageTaken > kBreakingDamage) {
        // Damage counts from the ram's start but is judged only after 0.4 s: one point taken at
        // 0.2 s breaks the ram on the first step past 0.4 s. The strike is tested first, so a hit
        // at 0.85 s comes too late.
        ramResult = 2;
        vulnerable = true;
        // A wobble of 0.4 s in all; its last step brings the scale back to exactly 1.
        runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.05f), engine::ScaleTo::create(0.1f, 0.98f),
                                           engine::ScaleTo::create(0.1f, 1.02f), engine::ScaleTo::create(0.1f, 1.f),
                                           nullptr));
        activeDown();
    }
}

// Puts the armour back before the wait begins, so the first hit after the stun is already reduced
// to kArmouredHit.
void NpcBoss4::downFinished() {
    vulnerable = false;
    activeWait();
}

// --- hits ---------------------------------------------------------------------------

int NpcBoss4::getHits(float damage_, int weaponId) {
    // Drawn again at every player hit, 0.5 to 1.5 s, so steady fire holds back a boss below half
    // health. Hits that enter through getHitsByAI directly leave it alone.
    hitCooldown = static_cast<float>(engine::Random::randomInt(5, 15)) * 0.1f;
    BattleRunningData::data.comboUp();
    return getHitsByAI(damage_, weaponId);
}

int NpcBoss4::getHitsByAI(float damage_, int id) {
    // Every hit goes the player's way (combo, weapon entry), as the boss's own.
    const int shown = SkeletalBoss::getHits(vulnerable ? damage_ : kArmouredHit, id);
    // Adds the damage that was dealt, not the weapon's: while armoured, a weapon of 30 goes in as
    // 1 before any factor.
    damageTaken += static_cast<float>(shown);
    return shown;
}
