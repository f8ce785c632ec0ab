/*
 * Keeps a walker fixed to a turning ring: each soldierStep places it by the ring's present
 * transform, then runs the inherited walkStep. setIndex prepares the soldier and setCommander
 * links it to ring and squad. Forced and ordinary deaths both pass through goDeath, which ends
 * that squad link.
 */
#include "enemies/NpcSoldier.h"

#include <algorithm>
#include <new>

#include "engine/ActionInterval.h"

namespace {
constexpr int kWalkerLooks[] = {16, 15, 2, 5, 4};
constexpr float kRise = 0.24f;       // s to rise out of the ground
constexpr float kDeathDelay = 0.05f;
constexpr float kSwayRate = 40;
}  // namespace

std::vector<std::shared_ptr<const WalkerStyle>>& NpcSoldier::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;

NpcSoldier* NpcSoldier::create(int style, float hp, float speed) {
    auto* npc = new (std::nothrow) NpcSoldier;
    return engine::finishCreate(npc, npc && npc->setIndex(style, hp, speed));
}

NpcSoldier::~NpcSoldier() { leaveSquad(); }

void NpcSoldier::preloadStyles() {
    allStyles.clear();
    // A look whose walker style is not loaded is left out and later ones move down: with 16 walker
    // styles, look 16 is missing and index 0 wears 15.
    for (int look : kWalkerLooks)
        if (static_cast<size_t>(look) < NpcWalker::allStyles.size())
            allStyles.push_back(NpcWalker::allStyles[static_cast<size_t>(look)]);
}

bool NpcSoldier::setIndex(int styleIndex, float h, float) {
    if (!NpcWalker::init(styleIndex, h, damage, 0)) return false;
    bodySprite->setFlippedX(false);
    bodySprite->setRotation(0);
    stepFunc = static_cast<StepFunc>(&NpcSoldier::soldierStep);
    frameIndex = 0;
    frameTimer = 0;
    hurtBack = 0;
    setScaleY(0);
    runAction(engine::ScaleTo::create(kRise, 1.f, 1.f));
    countsAsEnemy = false;
    deadSoundIndex = 1;
    swayRate = kSwayRate;
    return true;
}

// Does not add the soldier to squadList. The list must outlive the link, as leaveSquad reads
// through the pointer.
void NpcSoldier::setCommander(engine::Node* ring, const engine::Vec2& offset, std::vector<NpcSoldier*>* squadList) {
    ringNode = ring;
    ringOffset = offset;
    squad = squadList;
}

void NpcSoldier::soldierStep(float dt) {
    engine::Node* world = getParent();
    if (ringNode && world) setPosition(world->convertToNodeSpace(ringNode->convertToWorldSpace(ringOffset)));
    walkStep(dt);
}

void NpcSoldier::forceDeath() {
    pushOut();
    goDeath();
}

void NpcSoldier::goDeath() {
    playDeadEffect();
    destoryUpdate();
    goHurt();
    scheduleOnce(schedule_selector(NpcSoldier::deadStep), kDeathDelay);
    leaveSquad();
}

// Erases from the commander's own vector, so a loop that kills the squad must not hold iterators
// into it. The null afterwards makes a second call, from the destructor, harmless.
void NpcSoldier::leaveSquad() {
    if (!squad) return;
    auto it = std::find(squad->begin(), squad->end(), this);
    if (it != squad->end()) squad->erase(it);
    squad = nullptr;
}
