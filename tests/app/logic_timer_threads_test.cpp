// Workers read the battle clock while the main thread ticks it.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/LogicTimer.h"
#include "engine/SkeletonTimeStep.h"

namespace {

TEST(ClockThreads, ReadersSeeWholeValuesWhileTheMainThreadTicks) {
    LogicTimer::clearTimer();
    LogicTimer::setLogicScale(1.0f);
    LogicTimer::setTimeScale(1.0f);
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            // Worked out with the same float products as the ticks, because the readers compare
            // steps exactly.
            const float normalStep = 0.01f * 1.0f;
            const float slowStep = 0.01f * 0.2f;
            float last = 0.0f;
            while (!done.load()) {
                const float now = LogicTimer::currentS;
                const float step = engine::getSkeletonTimeStep();
                // Game time may stand still or grow but not fall. A step of zero is accepted
                // because a reader can look before the first tick.
                if (now < last || (step != 0.0f && step != normalStep && step != slowStep)) ++bad;
                last = now;
                if (LogicTimer::timerAvailable && LogicTimer::_selected_kill.load() == nullptr) ++bad;
            }
        });
    }
    LogicTimer::setTimerAvailable(true);
    for (int i = 0; i < 20000; ++i) {
        // Even rounds run at 1.0 and odd ones at 0.2, so the scale and the selected list change
        // before every tick.
        LogicTimer::setTimeScale(i % 2 ? 0.2f : 1.0f);
        LogicTimer::timerUpdate(0.01f);
    }
    done = true;
    // Joining comes before the final clear, which would set game time back to zero and count as a
    // fall for a running reader.
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
    LogicTimer::setTimerAvailable(false);
    LogicTimer::setTimeScale(1.0f);
    LogicTimer::clearTimer();
}

}  // namespace
