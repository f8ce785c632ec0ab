/*
 * Runs a walker that multiplies across lanes. motionStep brings it to the stop line; from then on
 * stepFunc alternates between attackStep, which ends in the split, and moveStep, which slides each
 * figure's owner to its lane and decides when to split again. The slot flags, the weak clone
 * handles and the shuffled lanes are shared state: init sizes them once and the split relies on
 * one more lane than slots. Death and arrival both end the clones before the copier goes.
 */
#include "enemies/NpcStander.h"

#include <algorithm>
#include <new>

#include "battle/BattleRunningData.h"
#include "enemies/StandSider.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {
constexpr const char* kTag = "enemies";
constexpr int kStyles = 2;
constexpr int kFirstInfoId = 41047;
constexpr float kFrameGap = 0.032f;
constexpr float kRushY = 180;  // below it no more splits, and the rush
constexpr float kRush = 1.03f;
constexpr float kArrivalY = -100;
constexpr float kLeastWalk = 1;  // s between two splits at least
constexpr float kSlide = 3;      // of the way to the lane per second
constexpr float kBoxHalfWidth = 25;
constexpr float kBoxHeight = 92;
constexpr float kBarX = 320, kBarStartY = 1280, kBarAbove = 118;
constexpr int kLaneCentre = 320, kLaneSpread = 480, kLaneGap = 140;
// Figures of one copier at most, whatever a level asks: each is an enemy
// of its own.
constexpr int kMostFigures = 100;
constexpr unsigned kCoins = 20;

struct CopierLook {
    int moveFrames, splitFrames, dieFrames, burstX;
};
constexpr CopierLook kLooks[kStyles] = {{11, 24, 13, 32}, {12, 28, 17, -30}};

}  // namespace

// The list is allocated once and never deleted, so no static destructor runs for it at program
// exit.
NpcTitan::Styles& NpcStander::allStyles = *new NpcTitan::Styles;

NpcStander* NpcStander::create(int style, float hp, float speed, float damage, int stopLine, float walkMin,
                               float walkMax, int copyNumber) {
    auto* npc = new (std::nothrow) NpcStander;
    return engine::finishCreate(npc,
                                npc && npc->init(style, hp, speed, damage, stopLine, walkMin, walkMax, copyNumber));
}

void NpcStander::preloadStyles() {
    const SharedArt art = loadBigWalkerArt("shadow_size_1.png");
    allStyles.clear();
    for (int i = 0; i < kStyles; ++i) {
        const CopierLook& look = kLooks[i];
        std::shared_ptr<BossStyle> s = newLook(art, {kFirstInfoId + i, "boss_shadow_" + std::to_string(i),
                                                     look.moveFrames, "_shadow_", look.splitFrames, look.dieFrames,
                                                     look.burstX});
        // The bar stands on the world, not on the copier.
        s->barX = s->barY = 0;
        allStyles.push_back(std::move(s));
    }
}

bool NpcStander::init(int styleIndex, float h, float v, float d, int line, float walkMin, float walkMax,
                      int figures) {
    if (!enterStyle(styleIndex, allStyles, "shadow copier")) return false;
    stopLine = line;
    coinCount = kCoins;
    if (!addBody()) return false;
    activeMotion();
    scoreAsStyle();
    if (figures > kMostFigures)
        engine::logError(kTag, "shadow copier: copy number " + std::to_string(figures) + " is more than " +
                                   std::to_string(kMostFigures) + "; " + std::to_string(kMostFigures) +
                                   " figures are made");
    // At least one figure keeps slots at 0 or more, so the size_t casts below cannot wrap round,
    // and lanes[0] exists.
    copyNumber = std::clamp(figures, 1, kMostFigures);
    moveSpeed = v;
    hp = maxHp = h;
    arrivalDamage = d;
    copyTimeMin = walkMin;
    copyTimeMax = walkMax;
    hurtBack = 0;
    targetX = kLaneCentre;

    const int slots = copyNumber - 1;
    cloneAlive.assign(static_cast<size_t>(slots), false);
    clones.assign(static_cast<size_t>(slots), engine::NodeHandle<StandSider>());
    // The zero test avoids a division by zero for a lone copier. Three figures: 2 slots, min(240,
    // 140) = 140, first 180, so lanes 180, 320, 460. At 100 figures the integer division gives 480
    // / 99 = 4, and the lanes run from 122 to 518.
    const int spacing = slots == 0 ? 0 : std::min(kLaneSpread / slots, kLaneGap);
    const int first = kLaneCentre - (slots * spacing) / 2;
    lanes.clear();
    for (int k = 0; k < copyNumber; ++k) lanes.push_back(static_cast<float>(first + k * spacing));
    return true;
}

// --- the bar ----------------------------------------------------------------------------

void NpcStander::viewHP(engine::Node* node) {
    clearHpBar();
    if (!node) return;
    NpcHPView* bar = NpcHPView::create(_hp_frames.first.get(), _hp_frames.second.get());
    if (!bar) return;
    bar->setPosition(kBarX, kBarStartY);
    bar->setProgress(1);
    node->addChild(bar, 3);
    _bar = bar;
    hpBar = bar;
}

// Both pointers go together, since hpBar is a plain copy of what _bar holds. It may run twice, as
// at arrival and again in onExit; the second call finds _bar empty.
void NpcStander::clearHpBar() {
    if (_bar) _bar->removeFromParentAndCleanup(true);
    _bar.reset();
    hpBar = nullptr;
}

void NpcStander::followBar() {
    if (hpBar) hpBar->setPositionY(getPositionY() + kBarAbove);
}

void NpcStander::onExit() {
    clearHpBar();
    NpcTitan::onExit();
}

// --- clones -----------------------------------------------------------------------------

StandSider* NpcStander::cloneAt(int slot) const {
    // The flag is tested before the handle, because deadChild leaves the old handle in place: a
    // slot can be empty while its handle still finds a node.
    if (slot < 0 || static_cast<size_t>(slot) >= cloneAlive.size() || !cloneAlive[static_cast<size_t>(slot)])
        return nullptr;
    return clones[static_cast<size_t>(slot)].get();
}

void NpcStander::deadChild(int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < cloneAlive.size()) cloneAlive[static_cast<size_t>(slot)] = false;
}

void NpcStander::endClones() {
    for (size_t s = 0; s < cloneAlive.size(); ++s) {
        if (!cloneAlive[s]) continue;
        // Cleared before the clone's death starts, so cloneAt already gives null for this slot
        // while that death runs, and a deadChild call for it changes nothing.
        cloneAlive[s] = false;
        if (StandSider* clone = clones[s].get()) {
            clone->pushOut();
            clone->goDeath();
        }
    }
}

void NpcStander::doAttack() {
    const int n = static_cast<int>(lanes.size());
    // Swaps entries in place, so each lane stays in the list exactly once and no two figures get
    // the same one. A draw equal to k leaves that entry where it is.
    for (int k = 0; k < n; ++k)
        std::swap(lanes[static_cast<size_t>(k)], lanes[static_cast<size_t>(engine::Random::randomInt(0, n - 1))]);
    engine::Node* parent = getParent();
    for (size_t s = 0; s < cloneAlive.size(); ++s) {
        StandSider* clone = cloneAlive[s] ? clones[s].get() : nullptr;
        if (!clone && parent) {
            // An empty slot (or one whose clone left the field) gets a fresh clone.
            clone = StandSider::create(this, static_cast<int>(s));
            if (clone) {
                parent->addChild(clone, depthOrder(getPositionY()));
                clone->setPosition(getPosition());
                clones[s] = engine::NodeHandle<StandSider>(clone);
            }
        }
        // Without a parent, or when create fails, the slot stays marked empty and the next split
        // tries again.
        cloneAlive[s] = clone != nullptr;
        // Entry 0 is the copier's, hence s + 1. It stays in range because lanes has one entry more
        // than there are slots.
        if (clone) clone->targetX = lanes[s + 1];
    }
    targetX = lanes[0];
}

// --- walking ----------------------------------------------------------------------------

void NpcStander::walkFrame() {
    nextMoveFrame();
    if (getParent()) getParent()->reorderChild(this, depthOrder(getPositionY()));
}

void NpcStander::motionStep(float dt) {
    setPositionY(getPositionY() - moveSpeed * dt);
    frameTimer += dt;
    followBar();
    if (frameTimer > kFrameGap) {
        walkFrame();
        // Tested only on a frame change, so the copier can pass the line by a few steps before it
        // stops to split.
        if (getPositionY() < static_cast<float>(stopLine)) activeAttack();
    }
}

void NpcStander::activeAttack() {
    frameIndex = 0;
    stepFunc = static_cast<StepFunc>(&NpcStander::attackStep);
}

void NpcStander::attackStep(float dt) {
    if (!actionFramesStep(dt)) return;
    // The split comes before the walk, so the first moveStep already heads for the newly dealt
    // lane.
    doAttack();
    activeMove();
}

void NpcStander::activeMove() {
    stepFunc = static_cast<StepFunc>(&NpcStander::moveStep);
    stateDuration = drawnSeconds(copyTimeMin, copyTimeMax);
    frameIndex = 0;
    stateTimer = 0;
    frameTimer = 0;
}

void NpcStander::moveStep(float dt) {
    const float y = getPositionY() - moveSpeed * dt;
    // Covers a share of the remaining gap, so the slide is fast at first and eases out: with dt
    // 0.02 it takes 6 %, moving 14.4 px of a 240 px gap.
    const float x = getPositionX() + (targetX - getPositionX()) * dt * kSlide;
    setPosition(x, y);
    followBar();
    frameTimer += dt;
    stateTimer += dt;
    if (frameTimer > kFrameGap) walkFrame();
    if (y >= kRushY) {
        // With a stop line of 180 or lower this can never hold, since y is at least 180 here; such
        // a copier splits only the once, from motionStep.
        if (stateTimer > kLeastWalk && stateTimer > stateDuration && y < static_cast<float>(stopLine)) activeAttack();
        return;
    }
    // Applied per step and not scaled by dt, so the speed compounds: after 24 steps below the rush
    // height it has about doubled.
    moveSpeed *= kRush;
    if (y < kArrivalY) {
        endClones();
        BattleRunningData::data.changeHP(-arrivalDamage);
        // Must come before the 0.1 s wait: another moveStep in that time would enter this branch
        // again and take the damage twice.
        deactiveMotion();
        pushOut();
        clearHpBar();
        runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
    }
}

void NpcStander::deactiveMotion() {
    frameIndex = 0;
    frameTimer = 0;
    destoryUpdate();
}

bool NpcStander::checkBullethit(const engine::Vec2& point) { return boxHit(point, kBoxHalfWidth, kBoxHeight); }

void NpcStander::goDeath() {
    // The clones end first, while the slots and handles are still in use, and then the copier's
    // own death runs as any titan's.
    endClones();
    NpcTitan::goDeath();
}
