// The train: its length and pieces, its band and its bullet box, the lane
// hits every 0.04 s of scaled time, and when it leaves the count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpecialFixture.h"
#include "app/LogicTimer.h"
#include "weapons/DamageView.h"

namespace {

using engine::Vec2;

// Builds trains through the fixture's helpers and checks them in two ways. Some tests call
// laneTest or checkBullethit directly, so that no frame passes and one call gives one answer;
// others step frames of 1/60 s and compare positions, hits and sounds with hand-worked totals.
// Damage numbers are counted as nodes in the world, and the combo, kill and enemy counts come from
// shared battle data. Loops that reuse the world therefore remove their actors before the next
// case.
class Trains : public enemy_test::SpecialFixture {
protected:
    size_t numbers() const { return count<DamageView>(); }
};

// The length is 552 plus 220 for each car, with the car count held between 0 and kMostCars: -2
// gives the bare 552, and 100000 gives the longest train.
TEST_F(Trains, ItsLengthIs552PlusACarAndThePiecesJoin) {
    const struct {
        int cars;
        float length;
    } cases[] = {{0, 552}, {1, 772}, {3, 1212}, {-2, 552}, {100000, 552 + 220 * NpcTrain::kMostCars}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cars);
        NpcTrain* t = train(c.cars);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->trainLength, c.length);
        const auto& pieces = t->getChildren();
        // The two extra pieces are the ends: for 3 cars, (1212 - 552) / 220 + 2 = 5.
        ASSERT_EQ(pieces.size(), static_cast<size_t>((c.length - 552) / 220) + 2);
        // A first piece centred on 156 and starting at 0 is 312 wide; a last one centred 120
        // before the end is 240 wide. Together they make the 552 of a train with no cars.
        EXPECT_EQ(pieces.front()->getPositionX(), 156.f);
        EXPECT_EQ(pieces.back()->getPositionX(), c.length - 120);
        // Each piece starts where the one before it ends.
        float end = 0;
        for (engine::Node* p : pieces) {
            EXPECT_EQ(p->getPositionY(), 73.f);
            EXPECT_EQ(p->getPositionX() - p->getContentSize().width / 2, end);
            end = p->getPositionX() + p->getContentSize().width / 2;
        }
        EXPECT_EQ(end, c.length);
        t->removeFromParent();
    }
}

TEST_F(Trains, ItWaitsHiddenForASecondThenRunsFromTheRightEdgeOnItsLane) {
    NpcTrain* t = train(1, 100, 10, 500);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isVisible());
    EXPECT_FALSE(t->checkBullethit(t->getPosition() + Vec2(10, 50))) << "hidden, it stops nothing";
    frame();
    EXPECT_EQ(effects("sfx_train_in"), 1);
    const int started = framesUntil([t] { return t->isVisible(); }, 100);
    EXPECT_NEAR(started, 60, 1);
    // The slack is one frame of travel at speed 100, about 1.67, because the train may already
    // have moved in the frame that shows it.
    EXPECT_NEAR(t->getPositionX(), 644, 100 / 60.f + 0.01f);
    EXPECT_EQ(t->getPositionY(), 500.f);
}

// The band is open on all four sides: x between 0 and the length, y between -4 and 100, both
// measured from the train's position. A walker exactly on an edge keeps its 1000 points.
TEST_F(Trains, TheBandIsStrictOnEverySide) {
    const float len = 552;
    const struct {
        float dx, dy;
        bool hit;
    } cases[] = {
        {100, -4, false}, {100, 100, false}, {100, -3.9f, true},     {100, 99.9f, true},
        {0, 50, false},   {0.1f, 50, true},  {len - 0.1f, 50, true}, {len, 50, false},
        {-10, 50, false}, {100, 101, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        NpcTrain* t = runningTrain(100, 0, 0, 10, 600);
        NpcWalker* w = walker(100 + c.dx, 600 + c.dy, 0, 1000);
        ASSERT_TRUE(t && w);
        t->laneTest();
        EXPECT_EQ(w->NPC::hp, c.hit ? 990.f : 1000.f);
        t->removeFromParent();
        w->removeFromParent();
    }
}

// Unlike the lane band, the bullet box includes its edges: x from 0 to 772 (552 + one car of 220)
// and y from 4 to 146.
TEST_F(Trains, BulletsStopOnItsBodyAndDealNothing) {
    NpcTrain* t = runningTrain(100, 1);
    ASSERT_NE(t, nullptr);
    const struct {
        float dx, dy;
        bool hit;
    } cases[] = {{0, 4, true},     {772, 146, true},  {300, 3.9f, false},
                 {300, 146.1f, false}, {-0.1f, 50, false}, {772.1f, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(t->checkBullethit(Vec2(100 + c.dx, 600 + c.dy)), c.hit);
    }
    EXPECT_EQ(t->getHits(50, 1), 0);
    EXPECT_EQ(t->getHitsByAI(50, -1), 0);
    EXPECT_EQ(t->NPC::hp, 9e7f);
    EXPECT_EQ(BattleRunningData::data.getCombo(), 0);
}

// The time left over after a hit is not carried on. At full speed the third frame reaches 0.05 s,
// so 45 frames give 15 hits, not the 18 that 0.75 / 0.04 suggests. At half speed the fifth frame
// reaches 0.0417 s, which gives 9.
TEST_F(Trains, AnEnemyInTheBandIsHitEvery40MsOfScaledTimeForItsDamageTimesItsBlastFactor) {
    const struct {
        float scale;
        int frames, hits;
    } cases[] = {{1.f, 45, 15}, {0.5f, 45, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        LogicTimer::setTimeScale(c.scale);
        NpcTrain* t = runningTrain(0, 0, 0, 10, 600);
        NpcWalker* w = walker(300, 620, 0, 100000);
        ASSERT_TRUE(t && w);
        // Only the last factor may count: 10 x 3 = 30 a hit, where any of the others would give
        // 50.
        w->weaponFactors = {5.f, 5.f, 5.f, 3.f};
        frames(c.frames);
        EXPECT_EQ(w->NPC::hp, 100000.f - 30.f * static_cast<float>(c.hits));
        EXPECT_EQ(numbers(), static_cast<size_t>(c.hits)) << "a damage number each time";
        EXPECT_EQ(BattleRunningData::data.getCombo(), 0);
        t->removeFromParent();
        w->removeFromParent();
        // Lets the damage numbers of this case run out, or the next case would count them too.
        frames(60);
    }
}

TEST_F(Trains, ItsKillsAreAutomaticAndItHitsCiviliansAndTheCarriersBall) {
    NpcTrain* t = runningTrain(0, 0, 0, 10, 600);
    NpcWalker* w = walker(300, 620, 2, 10);
    NpcCivilian* civ = civilian(200, 610, 0, 1000);
    NpcItemUfo* u = landedUfo(400, 640);
    ASSERT_TRUE(t && w && civ && u);
    t->laneTest();
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{11002}));
    EXPECT_TRUE(NPC::attached_weapon.empty());
    EXPECT_TRUE(LogicTimer::_kill_in_normal.empty());
    EXPECT_EQ(BattleRunningData::data.getCombo(), 0);
    EXPECT_EQ(civ->NPC::hp, 990.f);
    EXPECT_TRUE(u->ballReleased) << "the first hit knocks the ball off";
    EXPECT_EQ(numbers(), 3u);
}

TEST_F(Trains, ItLeavesTheCountOnlyOnceItsTailIsOffTheLeftEdge) {
    NpcTrain* t = train(2, 600, 10, 600);
    ASSERT_NE(t, nullptr);
    frames(61);
    ASSERT_TRUE(t->isVisible());
    const float length = t->trainLength;
    // The margin of 10 is one frame at speed 600. A frame begun at -length + 10 or further right
    // cannot take the tail past the edge, so the count must still be whole after it.
    while (t->getPositionX() >= -length + 10) {
        frame();
        ASSERT_EQ(BattleRunningData::data.getEnemyNumbers(), 1000) << "x " << t->getPositionX();
    }
    frames(3);
    EXPECT_EQ(BattleRunningData::data.getEnemyNumbers(), 999);
    EXPECT_EQ(registered(), 0u);
    EXPECT_EQ(effects("sfx_train_out"), 1);
    frames(70);
    EXPECT_TRUE(t->getChildren().empty()) << "its pieces faded and went";
    EXPECT_FALSE(t->forceMove(-1e9f, 1e9f));
}

// At half speed, 60 frames move the train 120 x 0.5 = 60. A hold sound on scaled time would play
// about 5 times instead of 10.
TEST_F(Trains, SlowMotionSlowsItButNotItsHoldSound) {
    LogicTimer::setTimeScale(0.5f);
    NpcTrain* t = runningTrain(600, 0, 120, 10, 600);
    ASSERT_NE(t, nullptr);
    const int before = effects("sfx_train_hold");
    frames(60);
    EXPECT_NEAR(t->getPositionX(), 600 - 60, 0.1);
    EXPECT_NEAR(effects("sfx_train_hold") - before, 10, 1) << "every 0.1 s of engine time";
}

}  // namespace
