// The rescue flyer on stepped frames: one flyer per living civilian up to
// ten, each for its own civilian, the enemies-left counter when flyers
// start, the empty flyer's crossing, the flight times at 400 px a second,
// the delivery's hit points, and a civilian that goes while it is carried.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "WeaponFixture.h"
#include "battle/BattleRunningData.h"
#include "data/EnemyInfo.h"
#include "enemies/NpcCivilian.h"
#include "support/WalkerWorld.h"
#include "support/WeaponWorld.h"
#include "weapons/UFO.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

class Flyer : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        engine::Texture2D* art = NPC::_textureBIG.get();
        for (int i = 0; i < 5; ++i) holdline_test::addFrame(art, "civilian_" + std::to_string(i) + "_0.png", 40, 56);
        holdline_test::addFrame(art, "shadow_size_2.png", 40, 16);
        holdline_test::addFrames(art, "pop_civilian_", 10, 72, 48);
        holdline_test::addFrame(art, "battle_ui_warning_kill.png", 160, 48);
        holdline_test::addEnemyRows(61056, 5);
        // Comes after the frames and enemy rows above, so the styles are loaded with the test's
        // data in place.
        NpcCivilian::preloadStyles();
        NpcCivilian::resetList();
        holder = engine::Node::create();
        holder->setPosition(320, 480);
        world->addChild(holder, 3);
    }
    void TearDown() override {
        WeaponFixture::TearDown();
        // The civilian list and the enemy tables are static and outlive the test, so they are
        // emptied here for the next one.
        NpcCivilian::resetList();
        EnemyInfo::infoList.clear();
        EnemyInfo::searchMap.clear();
    }
    // Gives null if the civilian cannot be created. The damage is negative because a delivery
    // subtracts it from the hit points: -10 adds 10.
    NpcCivilian* civilian(float x, float y, float damage = -10) {
        NpcCivilian* c = NpcCivilian::create(0, 50, damage, 0);
        if (!c) return nullptr;
        c->setPosition(x, y);
        world->addChild(c, NPC::depthOrder(y));
        return c;
    }
    // Looks only at the holder's direct children, so a flyer that has left is no longer found. The
    // pointers do not keep a flyer alive; a test that follows one past its exit holds a RefPtr as
    // well.
    std::vector<UFO*> flyers() const {
        std::vector<UFO*> out;
        for (engine::Node* n : holder->getChildren())
            if (auto* u = dynamic_cast<UFO*>(n)) out.push_back(u);
        return out;
    }
    engine::Node* holder = nullptr;
};

TEST_F(Flyer, OneFlyerPerLivingCivilianUpToTenEachForItsOwnAndTheCounterDropsAtTheStart) {
    struct Case {
        int civilians;
        int flyers;
        int stay;
    };
    // Twelve civilians go over the limit: ten are fetched and two stay behind.
    const Case cases[] = {{1, 1, 0}, {3, 3, 0}, {10, 10, 0}, {12, 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.civilians);
        for (int i = 0; i < c.civilians; ++i) civilian(60.f + 40 * i, 700);
        frame();
        const int leftBefore = BattleRunningData::data.enemiesLeft;
        UFO::ActiveOnce(holder);
        const std::vector<UFO*> started = flyers();
        ASSERT_EQ(static_cast<int>(started.size()), c.flyers);
        // A set drops duplicates, so two flyers after the same civilian would make it smaller than
        // the number of flyers.
        std::set<NpcCivilian*> claimed;
        for (UFO* u : started) {
            EXPECT_EQ(u->getLocalZOrder(), UFO::kZ);
            EXPECT_EQ(u->getPosition(), Vec2(720, 640));
            ASSERT_NE(u->civilian.get(), nullptr);
            claimed.insert(u->civilian.get());
        }
        EXPECT_EQ(static_cast<int>(claimed.size()), c.flyers) << "each for a different civilian";
        // The counter falls when the flyers start and not at the delivery. With twelve civilians
        // it drops by ten at once, and the claimed ones leave allCivilians at the same moment.
        EXPECT_EQ(BattleRunningData::data.enemiesLeft, leftBefore - c.flyers);
        EXPECT_EQ(static_cast<int>(NpcCivilian::allCivilians.size()), c.stay);
        frame();  // sounds take their turn in the frame
        EXPECT_EQ(effects("sfx_item_ufo"), c.flyers);
        // Clears the counted sounds, so the next case sees only its own.
        engine::AudioEngine::getInstance()->reset();
        framesUntil([this] { return flyers().empty(); }, 60 * 10);
        EXPECT_TRUE(flyers().empty());
        // Collected first and removed afterwards, because removing a child while walking
        // getChildren would change the list under the loop.
        std::vector<NpcCivilian*> left;
        for (engine::Node* n : world->getChildren())
            if (auto* civ = dynamic_cast<NpcCivilian*>(n)) left.push_back(civ);
        EXPECT_EQ(static_cast<int>(left.size()), c.stay) << "the rescued ones were delivered";
        for (NpcCivilian* civ : left) civ->removeFromParentAndCleanup(true);
        NpcCivilian::resetList();
    }
}

TEST_F(Flyer, WithoutACivilianOneFlyerCrossesToTheLeftInTwoSeconds) {
    UFO::ActiveOnce(holder);
    ASSERT_EQ(flyers().size(), 1u);
    UFO* u = flyers()[0];
    EXPECT_EQ(u->civilian.get(), nullptr);
    frame();
    EXPECT_EQ(effects("sfx_item_ufo"), 1);
    // With the frame before, this makes 60 frames or one second: 720 - 400 = 320, half of the
    // crossing.
    frames(59);
    EXPECT_NEAR(u->getPositionX(), 320, 1);
    EXPECT_NEAR(u->getPositionY(), 640, 0.01f);
    const int more = framesUntil([this] { return flyers().empty(); }, 120);
    EXPECT_NEAR(more, 60, 1);
}

TEST_F(Flyer, TheFlightToACivilianTakesItsDistanceAt400PerSecondAndTheDeliveryCostsItsDamage) {
    NpcCivilian* c = civilian(100, 800, -25);
    frame();
    BattleRunningData::data.hp = 50;
    UFO::ActiveOnce(holder);
    UFO* u = flyers()[0];
    // Keeps the flyer alive after it leaves the holder, so getParent can still be asked below.
    engine::RefPtr<UFO> held(u);
    const int toCivilian = framesUntil([u] { return u->light && u->light->isVisible(); }, 300);
    // 620 across and 352 up make about 713 px, or 1.78 s at 400 px a second, with two frames of
    // tolerance. The target height is the civilian's 800 plus 192.
    EXPECT_NEAR(toCivilian / 60.f, 713.f / 400, 2.f / 60) << "720,640 to 100,992";
    EXPECT_NEAR(u->getPositionX(), 100, 0.01f);
    EXPECT_NEAR(u->getPositionY(), 992, 0.01f);
    frames(30);
    // One frame of flight is about 6.7 px, so a civilian that lags by a frame stays within 10.
    EXPECT_NEAR(c->getPositionX(), u->getPositionX(), 10) << "it hangs under the flyer (a frame behind)";
    EXPECT_NEAR(c->getPositionY(), u->getPositionY() - 192, 40);
    const float down = Vec2(100, 992).distance(Vec2(320, -96));
    const int toBottom = framesUntil([u] { return u->getParent() == nullptr; }, 600);
    // The 30 frames stepped above belong to this leg. It is about 1110 px long, so 2.8 s in all.
    EXPECT_NEAR((toBottom + 30) / 60.f, down / 400, 3.f / 60);
    EXPECT_FLOAT_EQ(BattleRunningData::data.hp, 75) << "minus the civilian's damage of -25";
}

TEST_F(Flyer, ACivilianThatGoesWhileCarriedLeavesTheFlyerFlyingOnEmpty) {
    for (bool beforePickUp : {false, true}) {
        SCOPED_TRACE(beforePickUp ? "before the pick-up" : "while carried");
        NpcCivilian* c = civilian(300, 600, -25);
        frame();
        BattleRunningData::data.hp = 50;
        UFO::ActiveOnce(holder);
        UFO* u = flyers()[0];
        engine::RefPtr<UFO> held(u);
        // Without this wait the civilian goes after five frames, while the flyer is still on its
        // way to it; with it, five frames after the light comes on.
        if (!beforePickUp) framesUntil([u] { return u->light && u->light->isVisible(); }, 300);
        frames(5);
        c->removeFromParentAndCleanup(true);  // killed, or the wave list cleared
        frame();
        framesUntil([u] { return u->getParent() == nullptr; }, 600);
        EXPECT_EQ(u->getParent(), nullptr) << "the flyer still leaves";
        // A delivery would have made this 75.
        EXPECT_FLOAT_EQ(BattleRunningData::data.hp, 50) << "nothing delivered";
        EXPECT_EQ(u->civilian.get(), nullptr);
        frames(2);
    }
}

}  // namespace
