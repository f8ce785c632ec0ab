// The rocket barrage on stepped frames: its damage from the best rocket
// power, four rockets on each of the 18 cells, the launch ticks and the
// end, the silent launches, the logic clock's curve, and a stopped battle
// clock (before and during the barrage).

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WeaponFixture.h"
#include "battle/BattleRunningData.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/RocketSkillGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// These tests start a barrage through RocketGun::RocketSkillOnce, pick the RocketSkillGun out of
// the batch and follow its elapsed time and launchCount frame by frame. The barrage takes its
// damage from the static best rocket power when it starts, and bends the static logic scale while
// it runs. It needs an available battle clock, so SetUp switches that on before a test starts one,
// and TearDown puts clock and scale back.
class Barrage : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        LogicTimer::setTimerAvailable(true);
        BattleRunningData::_most_power_b = 0;
    }
    void TearDown() override {
        LogicTimer::setTimerAvailable(false);
        // A barrage that is stopped early leaves the scale where its curve had brought it, so
        // without this line a slowed clock would pass on to the next test.
        LogicTimer::setLogicScale(1);
        WeaponFixture::TearDown();
    }
    RocketSkillGun* start() {
        RocketGun::RocketSkillOnce();
        const std::vector<RocketSkillGun*> found = inBatch<RocketSkillGun>();
        // An EXPECT because googletest's fatal assertions need a function returning void; the null
        // below lets the caller stop with its own ASSERT.
        EXPECT_EQ(found.size(), 1u);
        if (found.empty()) return nullptr;
        // Keeps the barrage readable after it has left the batch, since the tests look at
        // launchCount and targets when it is over. A further start replaces this reference.
        keep = found[0];
        return found[0];
    }
    bool running() const { return !inBatch<RocketSkillGun>().empty(); }
    engine::RefPtr<RocketSkillGun> keep;
};

TEST_F(Barrage, EveryRocketDealsHalfTheBestRocketPowerButAtLeast200) {
    // Half of 300 is 150, so the floor of 200 applies; at 400 the half and the floor meet, and
    // from there the half counts, as 250 for 500.
    const std::pair<float, float> cases[] = {{0, 200}, {300, 200}, {400, 200}, {500, 250}, {1000, 500}};
    for (const auto& [power, damage] : cases) {
        SCOPED_TRACE(power);
        BattleRunningData::_most_power_b = power;
        RocketSkillGun* barrage = start();
        ASSERT_NE(barrage, nullptr);
        EXPECT_FLOAT_EQ(barrage->damage, damage);
        EXPECT_EQ(barrage->weaponId, -1);
        EXPECT_EQ(barrage->targets.size(), 72u);
        // Taken out at once, because start expects to find exactly one barrage in the batch in the
        // next case.
        barrage->removeFromParentAndCleanup(true);
    }
}

TEST_F(Barrage, SeventyTwoRocketsOnTheTicksFourOnEachCellTheFirst31SoundedAndTheClockOnItsCurve) {
    RocketSkillGun* barrage = start();
    ASSERT_NE(barrage, nullptr);
    std::set<Rocket*> seen;
    std::vector<engine::RefPtr<Rocket>> kept;  // no address is reused while seen
    std::vector<Vec2> targets;
    int frameNo = 0, firstLaunchFrame = -1;
    float elapsedBefore = 0;
    int lastCount = 0;
    // The frame limit ends the loop if the barrage never finishes; the final count would then
    // fail.
    while (running() && frameNo < 1200) {
        frame();
        ++frameNo;
        for (Rocket* r : inBatch<Rocket>()) {
            // insert reports false for a rocket already met, so the checks below run once per
            // rocket, in the first frame it is seen.
            if (!seen.insert(r).second) continue;
            kept.emplace_back(r);
            targets.push_back(r->targetPoint);
            EXPECT_EQ(r->getLocalZOrder(), RocketSkillGun::kZ);
            EXPECT_EQ(r->weaponId, -1);
            EXPECT_FLOAT_EQ(r->damage, 200);
            EXPECT_FLOAT_EQ(r->blastRadius, 160);
            EXPECT_EQ(r->velocity, Vec2(0, 600));
            // The rocket has no sideways velocity, so it has to start exactly below its target to
            // reach it.
            EXPECT_FLOAT_EQ(r->getPositionX(), r->targetPoint.x);
        }
        if (barrage->launchCount != lastCount) {
            ASSERT_EQ(barrage->launchCount, lastCount + 1) << "one tick a frame";
            if (firstLaunchFrame < 0) firstLaunchFrame = frameNo;
            const float t = barrage->elapsed;
            // The angle passes 0 at 0.8 s and pi at about 2.37 s. Half way, near 1.59 s, the sine
            // is 1 and the scale reaches its lowest value, 0.2.
            const float a = 2 * t - 1.6f;
            if (a > 0 && a < 3.1415929f) {
                EXPECT_FLOAT_EQ(LogicTimer::logicScale, 1 - 0.8f * std::sin(a)) << t;
            } else if (t < 0.8f) {
                EXPECT_EQ(LogicTimer::logicScale.load(), 1.f) << "untouched before 0.8 s, at " << t;
            }
            if (barrage->launchCount == 72) {
                // Together the two checks place the last launch in the very frame in which the
                // elapsed time passes 3.55 s.
                EXPECT_GT(t, 3.55f);
                EXPECT_LE(elapsedBefore, 3.55f);
            }
            lastCount = barrage->launchCount;
        }
        // Updated after the checks, so that during them it still holds the time of the frame
        // before.
        elapsedBefore = barrage->elapsed;
    }
    EXPECT_EQ(firstLaunchFrame, 1);
    EXPECT_EQ(barrage->launchCount, 73) << "the tick after the last rocket ends it";
    EXPECT_TRUE(barrage->targets.empty());
    EXPECT_EQ(LogicTimer::logicScale.load(), 1.f);
    ASSERT_EQ(targets.size(), 72u);

    // Each cell takes four of them, every one within 72 px in x and in y;
    // a point on the border of two rows goes where there is room.
    std::vector<int> taken(18, 0);
    std::vector<Vec2> twoRows;
    for (const Vec2& p : targets) {
        std::vector<size_t> cells;
        for (size_t c = 0; c < 18; ++c) {
            const Vec2 cell = RocketGun::_auto_aim_pos[c];
            // Rows lie 144 px apart, so a point at y 252 is 72 from both 180 and 324 and matches
            // two cells.
            if (std::fabs(p.x - cell.x) <= 72 && std::fabs(p.y - cell.y) <= 72) cells.push_back(c);
        }
        ASSERT_FALSE(cells.empty()) << p.x << ", " << p.y;
        if (cells.size() == 1)
            ++taken[cells[0]];
        else
            twoRows.push_back(p);
    }
    // Points with a single possible cell were counted first, so these fill the remaining places.
    // One that finds no room is not counted, which leaves some cell below 4 and fails the check
    // that follows.
    for (const Vec2& p : twoRows)
        for (size_t c = 0; c < 18; ++c) {
            const Vec2 cell = RocketGun::_auto_aim_pos[c];
            if (std::fabs(p.x - cell.x) <= 72 && std::fabs(p.y - cell.y) <= 72 && taken[c] < 4) {
                ++taken[c];
                break;
            }
        }
    for (size_t c = 0; c < 18; ++c) EXPECT_EQ(taken[c], 4) << "cell " << c;

    kept.clear();
    settleWorkers();
    frames(120);  // the last blasts and the sound workers
    EXPECT_EQ(effects("sfx_fire_b_1"), 31) << "launches 32 to 72 are silent";
}

TEST_F(Barrage, TheCellsAreSixRowsOfThreeFromTheBottomUp) {
    ASSERT_EQ(RocketGun::_auto_aim_pos.size(), 18u);
    EXPECT_EQ(RocketGun::_auto_aim_pos[0], Vec2(160, 180));
    EXPECT_EQ(RocketGun::_auto_aim_pos[2], Vec2(480, 180));
    // The index is row times 3 plus column. Index 3 opens the second row at 180 + 144 = 324, and
    // 17 is the last of the sixth, at 180 + 5 * 144 = 900.
    EXPECT_EQ(RocketGun::_auto_aim_pos[3], Vec2(160, 324));
    EXPECT_EQ(RocketGun::_auto_aim_pos[17], Vec2(480, 900));
}

TEST_F(Barrage, AStoppedBattleClockEndsItAtOnceAndLeavesTheLogicScaleAsItWas) {
    struct Case {
        const char* what;
        float stopAt;  // barrage seconds; 0 stops it before its first frame
    };
    for (const Case c : {Case{"before the first frame", 0}, Case{"inside the curve", 1.2f}}) {
        SCOPED_TRACE(c.what);
        // The previous case ended with the clock switched off, and a barrage started then would
        // stop in its first frame.
        LogicTimer::setTimerAvailable(true);
        LogicTimer::setLogicScale(1);
        RocketSkillGun* barrage = start();
        ASSERT_NE(barrage, nullptr);
        framesUntil([&] { return barrage->elapsed >= c.stopAt; }, 600);
        const int launched = barrage->launchCount;
        const float scale = LogicTimer::logicScale;
        if (c.stopAt > 0) {
            // Confirms that the stop falls inside the curve: at 1.2 s the angle is 0.8 and the
            // scale about 0.43.
            EXPECT_LT(scale, 0.9f);
        }
        LogicTimer::setTimerAvailable(false);
        frame();
        EXPECT_FALSE(running());
        EXPECT_EQ(barrage->launchCount, launched) << "nothing more goes";
        // Unlike a barrage that runs to its end, which finishes with the scale at 1, a stopped one
        // must not touch it.
        EXPECT_EQ(LogicTimer::logicScale.load(), scale);
        if (c.stopAt == 0) {
            // Checked for the first case alone, since in the other one rockets are already flying
            // when the clock stops.
            EXPECT_TRUE(inBatch<Rocket>().empty());
        }
        settleWorkers();
    }
}

}  // namespace
