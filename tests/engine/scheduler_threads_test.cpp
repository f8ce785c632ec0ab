/*
 * Checks that functions queued from other threads run on the thread that calls update, once each,
 * and that one queued during an update waits for the next. Plain counters suffice for work done on
 * the updating thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Scheduler.h"

using namespace engine;

namespace {

TEST(SchedulerThreads, FunctionsQueuedFromWorkersRunOnTheMainThreadInTheNextUpdate) {
    Scheduler scheduler;
    const std::thread::id mainId = std::this_thread::get_id();
    int ran = 0;  // main thread only
    std::atomic<int> offMain{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                scheduler.performFunctionInMainThread([&] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    ++ran;
                });
        });
    // Updates while the workers queue: each function runs exactly once.
    for (int i = 0; i < 50; ++i) scheduler.update(1.f / 60.f);
    // Joined before the last update, so nothing can be queued after it: 4 workers with 200
    // functions each make 800.
    for (auto& t : workers) t.join();
    scheduler.update(1.f / 60.f);
    EXPECT_EQ(ran, 800);
    EXPECT_EQ(offMain.load(), 0);
}

TEST(SchedulerThreads, AFunctionQueuedByAQueuedFunctionWaitsForTheNextUpdate) {
    Scheduler scheduler;
    int inner = 0;
    // Running the inner function at once could keep an update from ending if functions kept
    // queueing more.
    scheduler.performFunctionInMainThread([&] { scheduler.performFunctionInMainThread([&] { ++inner; }); });
    scheduler.update(0.f);
    EXPECT_EQ(inner, 0);
    scheduler.update(0.f);
    EXPECT_EQ(inner, 1);
}

}  // namespace
