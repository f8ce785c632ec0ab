/*
 * Steps a boss 3 minion through its life by swapping stepFunc: bornStep drops it in, activeMotion
 * draws a wait that motionStep counts out, activeAttack starts the throw, and attackStep releases
 * the stone and returns to activeMotion. The wait and the throw share stateTimer, so each change
 * of state sets it back to 0. The link to the boss is cut through leaveOwner, on death or on
 * destruction, whichever comes first. preloadStyles has to run before create, or the minion has no
 * skeleton to show.
 */
#include "bosses/NpcBoss3Child.h"

#include <new>

#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss3.h"
#include "bosses/NpcBoss3ChildStone.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr int kEnemyId = 1049;
constexpr unsigned kScore = 1000;
constexpr float kDropHeight = 320;  // px above its place the minion starts
// Tied to the factors in bornStep: 2000 is 320 / 0.4² and 6.25 is 1 / 0.4². A change of this time
// or of kDropHeight needs new factors there.
constexpr float kDropTime = 0.4f;
constexpr float kThrowTime = 0.4f;
constexpr float kStoneHp = 10;
constexpr float kStoneSpeed = 360;
constexpr float kBoxHeight = 144;
constexpr float kBoxHalfWidth = 48;
constexpr float kFlash = 0.2f;
constexpr float kFadeTime = 0.4f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

BossSkeleton classSkeleton() {
    return {NpcBoss3Child::_atlas, NpcBoss3Child::_attachmentLoader, NpcBoss3Child::_skeletonData,
            NpcBoss3Child::_stateData};
}

}  // namespace

engine::SkeletonAtlas* NpcBoss3Child::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss3Child::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss3Child::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss3Child::_stateData = nullptr;

NpcBoss3Child* NpcBoss3Child::create(float hp, float damage, int slot) {
    auto* npc = new (std::nothrow) NpcBoss3Child;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, slot));
}

void NpcBoss3Child::preloadStyles() {
    // The skeleton stands for the stone's frame too: once it is loaded, neither is fetched again.
    if (classSkeleton().loaded()) return;
    NpcBoss3ChildStone::preloadStyles();
    classSkeleton().load("Textures/Spines/BOSS_3.1.atlas", "Textures/Spines/BOSS_3.1.json", 0.6f);
}

void NpcBoss3Child::removeStyles() { classSkeleton().release(); }

// Covers a minion removed without dying. After boomOut the link is already null and nothing
// happens.
NpcBoss3Child::~NpcBoss3Child() { leaveOwner(); }

bool NpcBoss3Child::init(float hp_, float damage_, int slot) {
    hittable = false;
    if (!NPC::init()) return false;
    skeleton = engine::SkeletonNode::create(_skeletonData, _stateData);
    if (skeleton) {
        // Only the skeleton is raised; the minion node itself stays at its place, which is where
        // its stones start.
        skeleton->setPosition(0, kDropHeight);
        addChild(skeleton);
        skeleton->setAnimation(0, "daiji", true);
        skeleton->setOpacity(0);
    }
    slotIndex = slot;
    enemyId = kEnemyId;
    score = kScore;
    coinCount = 0;
    countsAsEnemy = false;
    hp = hp_;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss3Child::bornStep);
    dropTimer = 0;
    return true;
}

void NpcBoss3Child::leaveOwner() {
    if (!owner) return;
    // The boss is told a place number, not which minion left. Clearing the link right after keeps
    // a later call from emptying a place that a newer minion may already hold.
    owner->childDead(slotIndex);
    owner = nullptr;
}

// --- the drop, the idle and the throw ----------------------------------------------

void NpcBoss3Child::bornStep(float dt) {
    dropTimer += dt;
    const float t = dropTimer;
    // Past the end the final values are set outright, because the formulas below overshoot: at
    // 0.41 s the height would be 320 - 336 = -16 and the opacity negative.
    if (t > kDropTime) {
        if (skeleton) {
            skeleton->setPositionY(0);
            skeleton->setOpacity(255);
        }
        activeMotion();
        hittable = true;
        return;
    }
    if (skeleton) {
        // Accelerates like a fall: at 0.2 s the skeleton is 320 - 80 = 240 px up with opacity 0.75
        // * 255, cut to 191.
        skeleton->setPositionY(kDropHeight - 2000 * t * t);
        skeleton->setOpacity(static_cast<uint8_t>((1 - 6.25f * t * t) * 255));
    }
}

void NpcBoss3Child::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss3Child::motionStep);
    // Queued rather than set, so a throw animation still playing when attackStep returns here is
    // not cut off.
    if (skeleton) skeleton->queueAnimation(0, "daiji", true);
    // Drawn in tenths for every wait: 17 gives 1.7 s.
    attackDelay = static_cast<float>(engine::Random::randomInt(10, 30)) * 0.1f;
    stateTimer = 0;
}

void NpcBoss3Child::motionStep(float dt) {
    stateTimer += dt;
    if (stateTimer > attackDelay) activeAttack();
}

void NpcBoss3Child::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss3Child::attackStep);
    if (skeleton) {
        skeleton->setAnimation(0, "gongji", false);
        skeleton->queueAnimation(0, "daiji", false);
    }
    stateTimer = 0;
}

void NpcBoss3Child::attackStep(float dt) {
    stateTimer += dt;
    if (!(stateTimer > kThrowTime)) return;
    if (engine::Node* parent = getParent()) {
        if (NpcBoss3ChildStone* stone = NpcBoss3ChildStone::create(kStoneHp, damage, kStoneSpeed)) {
            // The stone becomes a sibling, so the minion's position is valid for it as it is, and
            // it goes on falling if the minion dies.
            stone->setPosition(getPosition());
            parent->addChild(stone, NPC::depthOrder(getPositionY()));
        } else {
            engine::logWarning(kTag, "a boss 3 minion throws no stone: it could not be made");
        }
    }
    // Reached even when no stone was made, so a failed throw only costs this turn.
    activeMotion();
}

void NpcBoss3Child::deactiveMotion() { destoryUpdate(); }

// --- hits and death ------------------------------------------------------------------

void NpcBoss3Child::publishHitView() {
    NPC::publishHitView();
    // Published together with the position, so that checkBullethit judges both from the same
    // moment.
    _hittableView = hittable;
}

// The box stands on the minion's position, edges included: at (100, 500) it spans x 52 to 148 and
// y 500 to 644.
bool NpcBoss3Child::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published || !_hittableView) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= 0 && dy <= kBoxHeight && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}

void NpcBoss3Child::goHurt() {
    if (skeleton) skeleton->setColor(kRed);
    // A hit during a flash drops the pending reset, so the red lasts 0.2 s from the latest hit.
    unschedule(schedule_selector(NpcBoss3Child::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss3Child::whiteBack), kFlash);
}

void NpcBoss3Child::whiteBack(float) {
    if (skeleton) skeleton->setColor(kWhite);
}

void NpcBoss3Child::goDeath() {
    deactiveMotion();
    pushOut();
    boomOut();
}

void NpcBoss3Child::boomOut() {
    playDeadEffect();
    unschedule(schedule_selector(NpcBoss3Child::whiteBack));
    // Frees the place as the fade begins, so the boss can fill it while this minion is still
    // floating up.
    leaveOwner();
    if (!skeleton) {
        // With no skeleton there is nothing to fade; the node waits the same time and removes
        // itself.
        runAction(engine::Sequence::create(engine::DelayTime::create(kFadeTime), engine::RemoveSelf::create(), nullptr));
        return;
    }
    skeleton->setColor(kWhite);
    skeleton->stopAllActions();
    skeleton->setAnimation(0, "siwang", false);
    // The actions run on the skeleton, but the callback removes the whole minion; removing just
    // the skeleton would leave an empty node on the field.
    skeleton->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseSineIn::create(engine::FadeTo::create(kFadeTime, 0)),
                              engine::EaseSineIn::create(engine::MoveBy::create(kFadeTime, engine::Vec2(0, kDropHeight))),
                              nullptr),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }), nullptr));
}
