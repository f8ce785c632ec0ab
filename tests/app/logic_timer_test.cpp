// The battle clock: the stall clamp, both scales and the kill lists.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/LogicTimer.h"
#include "engine/SkeletonTimeStep.h"

namespace {

// The timer's state is static and outlives a test, so restart() runs on both sides of each one:
// before, to drop what other tests left, and after, so that nothing leaks out.
class Clocks : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { restart(); }
    static void restart() {
        LogicTimer::clearTimer();
        // clearTimer() leaves the last logic tick alone, so it is zeroed by hand. The scales, the
        // flag and the kill lists survive a clear too and follow below.
        LogicTimer::currentPassLogic = 0.0f;
        LogicTimer::setLogicScale(1.0f);
        // Besides storing the scale, this selects the normal kill list again, which
        // KillsGoIntoTheSelectedList relies on for its first push.
        LogicTimer::setTimeScale(1.0f);
        LogicTimer::setTimerAvailable(false);
        LogicTimer::_kill_in_normal.clear();
        LogicTimer::_kill_in_slow.clear();
        engine::setSkeletonTimeStep(0.0f);
    }
};

TEST_F(Clocks, LongFramesCountAsOneShortFrame) {
    struct Case {
        float frame;
        float used;
    };
    // The largest float under 0.05f. It and 0.05f are neighbours, so the two rows pin the clamp's
    // limit with no float left between them.
    const float justBelow = std::nextafter(0.05f, 0.0f);
    const Case cases[] = {
        {0.016f, 0.016f},
        {justBelow, justBelow},
        {0.05f, 0.01667f},  // 0.05f is a little above 0.05 in double precision
        {0.2f, 0.01667f},
        {3.0f, 0.01667f},
        {0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Zeroes the running total, so after a single update currentLogic must equal that one
        // tick.
        LogicTimer::clearTimer();
        LogicTimer::timerUpdate(c.frame);
        EXPECT_EQ(LogicTimer::currentPassLogic, c.used) << c.frame;
        EXPECT_EQ(LogicTimer::currentLogic, c.used) << c.frame;
    }
}

TEST_F(Clocks, ScalesMultiplyInSinglePrecision) {
    struct Case {
        float logicScale;
        float timeScale;
        float frame;
    };
    const Case cases[] = {
        {1.0f, 0.2f, 0.016f},
        {1.0f, 1.0f, 0.016f},
        {2.0f, 2.0f, 0.016f},
        {0.5f, 0.2f, 0.2f},
        {0.0f, 1.0f, 0.016f},  // frozen battle
    };
    for (const Case& c : cases) {
        LogicTimer::clearTimer();
        LogicTimer::setLogicScale(c.logicScale);
        LogicTimer::setTimeScale(c.timeScale);
        // The limit is compared in double, as the clamp test shows: 0.05f widens to slightly more
        // than 0.05 and would be clamped.
        const float dt = static_cast<double>(c.frame) > 0.05 ? 0.01667f : c.frame;
        const float passLogic = dt * c.logicScale;
        // Built in two rounded float steps, because the checks below are exact and another
        // grouping could differ in the last bit. For the row 0.5, 0.2, 0.2 the frame clamps to
        // 0.01667, the logic tick is 0.008335 and the game tick 0.001667.
        const float passS = passLogic * c.timeScale;
        LogicTimer::timerUpdate(c.frame);
        // The second identical tick separates the two kinds of value: the pass fields still hold
        // one tick while the totals hold two.
        LogicTimer::timerUpdate(c.frame);
        EXPECT_EQ(LogicTimer::currentPassLogic, passLogic);
        EXPECT_EQ(LogicTimer::getCurrentPassS(), passS);
        EXPECT_EQ(LogicTimer::currentPassSanim, passS);
        EXPECT_EQ(engine::getSkeletonTimeStep(), passS);
        EXPECT_EQ(LogicTimer::currentLogic, passLogic + passLogic);
        EXPECT_EQ(LogicTimer::getCurrentS(), passS + passS);
    }
}

TEST_F(Clocks, SlowMotionSlowsGameTimeOnly) {
    LogicTimer::setTimeScale(0.2f);
    LogicTimer::timerUpdate(0.016f);
    // Logic time ignores the time scale and gains the full 0.016, while game time gains 0.016 *
    // 0.2 = 0.0032.
    EXPECT_FLOAT_EQ(LogicTimer::currentLogic, 0.016f);
    EXPECT_FLOAT_EQ(LogicTimer::currentS, 0.0032f);
}

TEST_F(Clocks, FrozenBattleOnlyZeroesTheLastTick) {
    LogicTimer::timerUpdate(0.016f);
    LogicTimer::setLogicScale(0.0f);
    LogicTimer::timerUpdate(0.016f);
    EXPECT_EQ(LogicTimer::currentPassLogic, 0.0f);
    EXPECT_EQ(LogicTimer::currentPassS, 0.0f);
    EXPECT_EQ(engine::getSkeletonTimeStep(), 0.0f);
    // The frozen tick adds zero, so both totals stay at the 0.016 of the first tick.
    EXPECT_EQ(LogicTimer::currentLogic, 0.016f);
    EXPECT_EQ(LogicTimer::currentS, 0.016f);
}

TEST_F(Clocks, TimeScaleChoosesTheKillList) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float scale;
        float storedScale;  // starting from 0.5
        bool normalList;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {0.97f, 0.97f, true},
        {0.96f, 0.96f, false},
        {0.2f, 0.2f, false},
        {0.0f, 0.0f, false},
        {2.0f, 2.0f, true},
        {-1.0f, 0.5f, false},  // refused, yet the slow list is chosen
        {nan, 0.5f, false},
    };
    for (const Case& c : cases) {
        // A known scale before each row makes a refusal visible: a refused value leaves 0.5
        // behind. A stored NaN would fail the comparison as well, since it equals nothing.
        LogicTimer::setTimeScale(0.5f);
        LogicTimer::setTimeScale(c.scale);
        EXPECT_EQ(LogicTimer::getTimeScale(), c.storedScale) << c.scale;
        LogicTimer::KillList* expected = c.normalList ? &LogicTimer::_kill_in_normal : &LogicTimer::_kill_in_slow;
        // Compares addresses, not contents: both lists are empty here and would be equal by value.
        EXPECT_EQ(LogicTimer::_selected_kill.load(), expected) << c.scale;
    }
}

TEST_F(Clocks, KillsGoIntoTheSelectedList) {
    LogicTimer::_selected_kill->push_back(1);
    LogicTimer::setTimeScale(0.2f);
    LogicTimer::_selected_kill->push_back(2);
    LogicTimer::_selected_kill->push_back(3);
    EXPECT_EQ(LogicTimer::_kill_in_normal, (LogicTimer::KillList{1}));
    EXPECT_EQ(LogicTimer::_kill_in_slow, (LogicTimer::KillList{2, 3}));
}

TEST_F(Clocks, ClearKeepsTheLastLogicTickScalesFlagAndKills) {
    LogicTimer::setLogicScale(2.0f);
    LogicTimer::setTimeScale(0.2f);
    LogicTimer::setTimerAvailable(true);
    // Has to come after the scale of 0.2, which directs the kill to the slow list checked at the
    // end.
    LogicTimer::_selected_kill->push_back(7);
    LogicTimer::timerUpdate(0.016f);
    LogicTimer::clearTimer();
    EXPECT_EQ(LogicTimer::currentS, 0.0f);
    EXPECT_EQ(LogicTimer::currentPassS, 0.0f);
    EXPECT_EQ(LogicTimer::currentPassSanim, 0.0f);
    EXPECT_EQ(LogicTimer::currentLogic, 0.0f);
    EXPECT_EQ(LogicTimer::currentPassLogic, 0.016f * 2.0f);
    EXPECT_EQ(LogicTimer::logicScale, 2.0f);
    EXPECT_EQ(LogicTimer::timeScale, 0.2f);
    EXPECT_TRUE(LogicTimer::timerAvailable);
    EXPECT_EQ(LogicTimer::_kill_in_slow, (LogicTimer::KillList{7}));
}

}  // namespace
