/*
 * Runs a clone that is tied to its owner through a weak handle. Each step copies the owner's
 * height, eases sideways towards targetX and advances the walking frames; once the owner is gone
 * the clone keeps its last height. Death reports the slot to the owner, then follows the titan's
 * path.
 */
#include "enemies/StandSider.h"

#include <new>

#include "enemies/NpcStander.h"

namespace {
constexpr float kFrameGap = 0.032f;
constexpr float kSlide = 3;  // of the way to the lane per second
const engine::Color3B kRed(255, 0, 0);
}  // namespace

StandSider* StandSider::create(NpcStander* owner, int slot) {
    // A copyNumber below 1 is refused because initFor divides by it.
    if (!owner || !owner->style || owner->copyNumber < 1) return nullptr;
    auto* clone = new (std::nothrow) StandSider;
    return engine::finishCreate(clone, clone && clone->initFor(owner, slot));
}

bool StandSider::initFor(NpcStander* copier, int s) {
    // Never counted, not even when a failed set-up lets it go again.
    countsAsEnemy = false;
    if (!NPC::init()) return false;
    style = copier->style;
    owner = engine::NodeHandle<NpcStander>(copier);
    coinCount = 1;
    slot = s;
    if (style->shadowFrame) setSpriteFrame(style->shadowFrame.get());
    if (!addBody()) return false;
    activeMotion();
    scoreAsStyle();
    moveSpeed = copier->moveSpeed;
    arrivalDamage = 0;
    hurtBack = 0;
    // The owner's current hit points, read from the NPC base's field: 900 with a copyNumber of 3
    // gives 300.
    hp = copier->NPC::hp / static_cast<float>(copier->copyNumber);
    return true;
}

void StandSider::activeMotion() { NpcTitan::activeMotion(); }

void StandSider::deactiveMotion() { destoryUpdate(); }

void StandSider::motionStep(float dt) {
    if (NpcStander* copier = owner.get()) setPositionY(copier->getPositionY());
    // Covers a share of the remaining distance, so it slows as it nears: at a dt of 0.02 s that is
    // 6 %, or 6 px when 100 px away.
    setPositionX(getPositionX() + (targetX - getPositionX()) * dt * kSlide);
    frameTimer += dt;
    if (frameTimer > kFrameGap) {
        nextMoveFrame();
        if (getParent()) getParent()->reorderChild(this, depthOrder(getPositionY()));
    }
}

void StandSider::goHurt() {
    bodySprite->setColor(kRed);
    // Holds the current frame for a further 0.032 s after the hit.
    frameTimer = 0;
}

void StandSider::goDeath() {
    if (NpcStander* copier = owner.get()) copier->deadChild(slot);
    NpcTitan::goDeath();
}
