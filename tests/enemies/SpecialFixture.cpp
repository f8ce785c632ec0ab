/*
 * Builds the battle field with the special enemies loaded, and brings a train or a carrier
 * straight into its running state so that a test need not wait for its entry.
 */
#include "SpecialFixture.h"

#include "support/SpecialWorld.h"

namespace enemy_test {

void SpecialFixture::preloadSpecials() {
    NpcBatMan::preloadStyles();
    NpcItemUfo::preloadStyles();
    NpcTrain::preloadStyles();
}

void SpecialFixture::SetUp() {
    FamilyFixture::SetUp();
    holdline_test::addSpecialWorld();
    holdline_test::addSpecialRows();
    preloadSpecials();
    NpcItemUfo::setItemCall([this](int kind) { granted.push_back(kind); });
}

void SpecialFixture::TearDown() {
    // The callback captures this fixture, so it is cleared before the base teardown.
    NpcItemUfo::setItemCall(nullptr);
    FamilyFixture::TearDown();
}

NpcTrain* SpecialFixture::runningTrain(float x, int cars, float speed, float damage, int lane) {
    NpcTrain* t = train(cars, speed, damage, lane);
    if (!t) return nullptr;
    // The pending start is cancelled before it is called by hand; otherwise it could fire again
    // later.
    t->unschedule("activeMotion");
    t->activeMotion(0);
    t->setPositionX(x);
    NPC::publishHitViews();
    return t;
}

NpcItemUfo* SpecialFixture::landedUfo(float x, float y, float stay) {
    NpcItemUfo* u = ufo(x, 899, stay, 0);
    if (!u) return nullptr;
    frame();  // below 900: it starts wandering and landing
    u->velocity = engine::Vec2(0, 0);
    u->bodySprite->stopAllActions();
    u->bodySprite->setPosition(0, 144);
    u->activeMove();
    u->setPosition(x, y);
    frame();  // the ball rides on the body
    NPC::publishHitViews();
    return u;
}

}  // namespace enemy_test
