/*
 * Builds the rocket on the falling-shot setup of FallingShot and adds a smoke trail. In each step
 * the base moves the rocket first, and a puff is considered only when fallStep returns true.
 */
#include "bosses/NpcBoss15Rocket.h"

#include <new>

#include "bosses/NpcBoss15Smoke.h"
#include "engine/Log.h"

engine::RefPtr<engine::SpriteFrame> NpcBoss15Rocket::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss15Rocket::_anim_boom;

NpcBoss15Rocket* NpcBoss15Rocket::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss15Rocket;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss15Rocket::init(float hp_, float damage_) {
    if (!initFalling(kEnemyId, _frame_body.get(), hp_, damage_, kBodyY, kBoxBottom, kBoxTop)) return false;
    smokeTime = LogicTimer::currentS + kSmokeEvery;
    stepFunc = static_cast<StepFunc>(&NpcBoss15Rocket::motionStep);
    return true;
}

void NpcBoss15Rocket::motionStep(float dt) {
    if (!fallStep(dt)) return;
    engine::Node* parent = getParent();
    if (!parent || !(smokeTime < LogicTimer::currentS)) return;
    // Counting on from the due time, not from now, keeps a late frame from shifting later puffs. A
    // puff that fails has used its turn.
    smokeTime += kSmokeEvery;
    NpcBoss15Smoke* puff = NpcBoss15Smoke::create();
    if (!puff) {
        engine::logError("bosses", "boss 15's rocket: a smoke puff could not be made");
        return;
    }
    puff->setPosition(getPositionX(), getPositionY() + kBodyY);
    parent->addChild(puff, getLocalZOrder() - 1);
}
