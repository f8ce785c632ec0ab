#include "weapons/Rocket.h"

#include "engine/ActionInterval.h"

void Rocket::worldShake() {
    engine::Node* world = _worldNode.get();
    if (!world) return;
    constexpr float kStep = 0.03f;
    world->stopAllActions();
    world->runAction(engine::Sequence::create(engine::ScaleTo::create(kStep, 1.05f), engine::ScaleTo::create(kStep, 1.0125f),
                                              engine::ScaleTo::create(kStep, 1.025f), engine::ScaleTo::create(kStep, 1.075f),
                                              engine::ScaleTo::create(kStep, 1.f), nullptr));
}
