/*
 * Civilians walk like the other walkers but also stand in a second list, allCivilians, which
 * changes together with the living list under the registry lock. preloadStyles fills the shared
 * looks and frames that creation and the pops draw on later. An active civilian is pushed out once
 * it drops below the safe line. A claimed one passes through saveAnCivilian, FlowUp, savingStep
 * and getSaved, in that order. A killed one goes through goDeath, which changes the player's hit
 * points and puts a warning sprite beside it.
 */
#include "enemies/NpcCivilian.h"

#include <algorithm>
#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "ui/NumberedFrames.h"

namespace {
constexpr int kStyles = 5;
constexpr int kFirstInfoId = 61056;
constexpr float kSwayRate = 80;
constexpr float kSafeY = 150;         // below it the civilian is out of reach
constexpr int kLiftedOrder = 1440;    // in front of every enemy
constexpr float kLift = 64;           // px the body rises when lifted
constexpr uint8_t kLiftedShadow = 128;
constexpr float kSpin = 360;          // degrees per second while carried
constexpr float kHangBelow = 192;     // px under the flyer
const engine::Color3B kBlue(0, 0, 255);
}  // namespace

// The statics are references to heap objects that are not deleted, so no destructor runs on them
// at exit, whatever the order in which other statics go.
std::vector<std::shared_ptr<const WalkerStyle>>& NpcCivilian::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;
std::vector<NpcCivilian*>& NpcCivilian::allCivilians = *new std::vector<NpcCivilian*>;
std::vector<engine::RefPtr<engine::SpriteFrame>>& NpcCivilian::_civilian_pops =
    *new std::vector<engine::RefPtr<engine::SpriteFrame>>;
engine::RefPtr<engine::SpriteFrame>& NpcCivilian::_warning_frame = *new engine::RefPtr<engine::SpriteFrame>;

NpcCivilian* NpcCivilian::create(int style, float hp, float damage, float speed) {
    // A failed allocation gives null here instead of an exception, and the && below then skips
    // init.
    auto* npc = new (std::nothrow) NpcCivilian;
    return engine::finishCreate(npc, npc && npc->init(style, hp, damage, speed));
}

NpcCivilian::~NpcCivilian() {
    // The base destructor's pushOut reaches only NPC's own removal.
    RegistryLock lock;
    // Virtual calls in a base destructor resolve to the base class, because this part of the
    // object is already gone by then. Leaving here keeps a dangling pointer out of the list that
    // saveAnCivilian picks from.
    leaveCivilianList();
}

void NpcCivilian::preloadStyles() {
    _warning_frame = frameNamed("battle_ui_warning_kill.png");
    // Emptied first, so that a second load does not append the same frames again.
    _civilian_pops.clear();
    for (const std::string& name : numberedFrameNames("pop_civilian_", 0, 9))
        _civilian_pops.emplace_back(frameNamed(name));

    buildStyles({kStyles, kFirstInfoId, "shadow_size_2.png", 2, cachedAnimation("zombie_dead_size_1"), "civilian_",
                 Stand::kFeet, nullptr},
                allStyles);
}

bool NpcCivilian::init(int styleIndex, float h, float d, float v) {
    if (!NpcWalker::init(styleIndex, h, d, v)) return false;
    bloodColor = kBlue;
    return true;
}

// --- the two lists (npcMutex held by the caller) ---------------------------------

void NpcCivilian::pushInStep() {
    NPC::pushInStep();
    allCivilians.push_back(this);
}

void NpcCivilian::removeFromLivingNpc() {
    NPC::removeFromLivingNpc();
    leaveCivilianList();
}

void NpcCivilian::leaveCivilianList() { eraseRegistered(allCivilians, this); }

void NpcCivilian::resetList() {
    RegistryLock lock;
    allCivilians.clear();
}

bool NpcCivilian::haveLivingNpc() {
    RegistryLock lock;
    return !allCivilians.empty();
}

NpcCivilian* NpcCivilian::saveAnCivilian() {
    RegistryLock lock;
    if (allCivilians.empty()) return nullptr;
    // Both bounds are inclusive, hence the minus one: three civilians give a draw from 0 to 2. The
    // empty check above keeps the range from becoming 0 to -1.
    const int pick = engine::Random::randomInt(0, static_cast<int>(allCivilians.size()) - 1);
    NpcCivilian* civilian = allCivilians[static_cast<size_t>(pick)];
    BattleRunningData::data.outAnEnemy();
    // With this cleared, walkStep no longer pops the civilian or pushes it out below kSafeY. It
    // still sways until FlowUp swaps the step.
    civilian->isActive = false;
    civilian->moveSpeed = 0;
    // Runs with the lock still held, because the removal leaves locking to its caller.
    civilian->removeFromLivingNpc();
    return civilian;
}

// --- walking ------------------------------------------------------------------------

void NpcCivilian::walkStep(float dt) {
    if (isActive) {
        popStep(dt, 100);
        if (getPositionY() < kSafeY) pushOut();
    }
    swayStep(dt, kSwayRate);
}

// score is unsigned and is passed on as an int, so it is capped at the largest 32-bit int;
// uncapped, 0x80000000 would turn negative in the cast.
void NpcCivilian::touchTarget() { BattleRunningData::data.scoreUp(static_cast<int>(std::min(score, 0x7fffffffu))); }

void NpcCivilian::showPop() { showPopOf(_civilian_pops); }

void NpcCivilian::goDeath() {
    // The sign is the reverse of getSaved: with a damage of -5 a kill passes -5 to changeHP, while
    // a rescue passes 5.
    BattleRunningData::data.changeHP(damage);
    NpcWalker::goDeath();

    engine::Node* parent = getParent();
    if (!_warning_frame || !parent) return;
    engine::Sprite* warning = engine::Sprite::createWithSpriteFrame(_warning_frame.get());
    if (!warning) return;
    warning->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    warning->setPosition(getPositionX(), getPositionY() + popHeight);
    // Added to the parent and not to the civilian, so the warning does not vanish with the dying
    // body.
    parent->addChild(warning, getLocalZOrder());
    warning->setScale(0);
    // Three sequences run side by side. The second grows the sprite to full size in 0.2 s, waits
    // until 1.0 s, fades until 1.4 s and removes it; the rise here and the growth to four times
    // the size both fill that same last 0.4 s.
    warning->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.f), engine::EaseSineIn::create(engine::MoveBy::create(0.4f, engine::Vec2(0, 320)))));
    warning->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.f), engine::DelayTime::create(0.8f),
                                                engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create()));
    warning->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::ScaleTo::create(0.4f, 4.f)));
}

// --- the rescue -----------------------------------------------------------------------

void NpcCivilian::FlowUp(engine::Node* flyer) {
    beamNode = flyer;
    setLocalZOrder(kLiftedOrder);
    // The centred anchor lets savingStep spin the body about its middle. Moving the anchor shifts
    // where the sprite is drawn, so the position is set again with bodyLift added.
    bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bodySprite->setPosition(style->bodyX, style->bodyY + static_cast<float>(style->bodyLift));
    bodySprite->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, kLift)));
    setOpacity(kLiftedShadow);
    stepFunc = static_cast<StepFunc>(&NpcCivilian::savingStep);
}

void NpcCivilian::savingStep(float dt) {
    bodySprite->setRotation(bodySprite->getRotation() + kSpin * dt);
    // Both positions are read as coordinates of one space, so the flyer and the civilian need
    // equivalent parents. A flyer at y 700 puts the civilian at 508; without a flyer it spins in
    // place.
    if (beamNode) setPosition(beamNode->getPositionX(), beamNode->getPositionY() - kHangBelow);
}

void NpcCivilian::getSaved() {
    BattleRunningData::data.changeHP(-damage);
    beamNode.reset();
    // Comes last, since the removal may drop the last reference to this object.
    removeFromParentAndCleanup(true);
}
