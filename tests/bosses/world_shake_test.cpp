// The battle world's shake that the bosses' landings, strikes and orbs
// give it: its scalings, a new shake cutting off a running one, and no
// shake without a world.

#include <gtest/gtest.h>

#include "CentreBossFixture.h"
#include "weapons/Rocket.h"

namespace {

using boss_test::CentreBossFixture;

TEST_F(CentreBossFixture, AShakeScalesTheWorldFiveTimesOverPointOneFiveSeconds) {
    Rocket::worldShake();
    const float dt = 0.03f;
    for (float expected : {1.05f, 1.0125f, 1.025f, 1.075f, 1.f}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(shaking());
        frame(dt);
        EXPECT_NEAR(world->getScale(), expected, 1e-3);
    }
    frame(dt);
    EXPECT_FALSE(shaking());
    EXPECT_EQ(world->getScale(), 1.f);
}

TEST_F(CentreBossFixture, ANewShakeCutsOffTheRunningOne) {
    Rocket::worldShake();
    frame(0.03f);
    frame(0.03f);
    frame(0.03f);  // at 1.025
    Rocket::worldShake();
    EXPECT_EQ(world->getNumberOfRunningActions(), 1u);
    frame(0.03f);
    EXPECT_NEAR(world->getScale(), 1.05f, 1e-3) << "it starts again from its first scaling";
    for (int i = 0; i < 5; ++i) frame(0.03f);
    EXPECT_FALSE(shaking());
    EXPECT_EQ(world->getScale(), 1.f);
}

TEST_F(CentreBossFixture, WithoutAWorldOnStageAShakeDoesNothing) {
    Rocket::_worldNode = engine::NodeHandle<engine::Node>();
    Rocket::worldShake();
    EXPECT_FALSE(shaking());
    engine::Node* offStage = engine::Node::create();
    Rocket::_worldNode = engine::NodeHandle<engine::Node>(offStage);
    Rocket::worldShake();
    EXPECT_EQ(offStage->getNumberOfRunningActions(), 0u) << "a world that has left the stage";
}

}  // namespace
