// Stepped and real-time workers of the engine clock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "support/LogCapture.h"

namespace {

using engine::Clock;
using engine::NextStep;

const float kFrame = static_cast<float>(1.0 / 60.0);  // what the director passes

// The two forms of a worker: a thread that sleeps through workerSleep, and
// a step called once a turn that returns its sleep.
enum class Form { Thread, Step };

std::string formName(Form form) { return form == Form::Thread ? "Thread" : "Step"; }

class SteppedClock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Clock::liveSteppedWorkers(), 0u) << "a previous test left stepped workers behind";
        ASSERT_TRUE(Clock::setMode(Clock::Mode::Stepped));
        ASSERT_TRUE(Clock::reset());
    }
    void TearDown() override {
        endAll();
        EXPECT_EQ(Clock::liveSteppedWorkers(), 0u);
        Clock::setMode(Clock::Mode::RealTime);
        Clock::reset();
    }
    // One frame as the director runs it.
    static void frame(double dt = kFrame) {
        Clock::advance(dt);
        Clock::runDueWorkers();
    }
    // Stops the loops and runs frames until their workers have ended.
    void endAll() {
        stop = true;
        for (int i = 0; i < 100 && Clock::liveSteppedWorkers() > 0; ++i) frame(1.0);
    }
    // Starts a worker of the given form that runs body() then sleeps ms,
    // until the test ends.
    void startLoop(Form form, std::function<void()> body, int64_t ms) {
        if (form == Form::Thread) {
            ASSERT_TRUE(engine::startWorker([this, body, ms] {
                while (!stop) {
                    body();
                    engine::workerSleepMs(ms);
                }
            }));
            return;
        }
        ASSERT_TRUE(engine::startStepWorker([this, body, ms] {
            if (stop) return NextStep::end();
            body();
            return NextStep::afterMs(ms);
        }));
    }

    std::atomic<bool> stop{false};
};

// The rules every stepped worker follows, for both forms.
class SteppedClockForms : public SteppedClock, public ::testing::WithParamInterface<Form> {
protected:
    void startLoop(std::function<void()> body, int64_t ms) { SteppedClock::startLoop(GetParam(), std::move(body), ms); }

    // Started at clock 0 the worker runs at its own times 0, 30, 60, ... ms,
    // each in the first frame whose clock has reached it; 600 frames reach
    // 10 s, so it runs at 0 ... 9990 ms: 334 passes, as on a phone.
    int passesIn600Frames() {
        stop = false;
        int passes = 0;
        startLoop([&] { ++passes; }, 30);
        for (int i = 0; i < 600; ++i) Clock::advance(kFrame), Clock::runDueWorkers();
        const int counted = passes;
        endAll();
        return counted;
    }
};

INSTANTIATE_TEST_SUITE_P(BothForms, SteppedClockForms, ::testing::Values(Form::Thread, Form::Step),
                         [](const ::testing::TestParamInfo<Form>& info) { return formName(info.param); });

TEST_P(SteppedClockForms, ThirtyMillisecondCadenceIsExactAndRepeatable) {
    EXPECT_EQ(passesIn600Frames(), 334);
    ASSERT_TRUE(Clock::reset());
    EXPECT_EQ(passesIn600Frames(), 334);
}

TEST_P(SteppedClockForms, NewWorkerWaitsForItsFirstFrame) {
    int passes = 0;
    startLoop([&] { ++passes; }, 30);
    EXPECT_EQ(passes, 0);
    frame();
    EXPECT_EQ(passes, 1);  // its effect is visible as soon as the frame returns
    frame();               // 33.3 ms: its 30 ms deadline has passed
    EXPECT_EQ(passes, 2);
    frame();               // 50 ms: the next one is at 60 ms
    EXPECT_EQ(passes, 2);
    frame();
    EXPECT_EQ(passes, 3);
}

// A sleeps 45 ms, B 20 ms; A is started first. Frame k is at k*16.7 ms.
// Frame 1: both due at 0, start order: A, B. B is then due at 20, 40, 60, 80,
// 100, 120 ms (frames 2, 3, 4, 5, 6, 8), A at 45 and 90 ms (frames 3 and 6).
// In frame 3 B (40) goes before A (45) although A started first; in frame 6
// A (90) before B (100). A has the suite's form, B each form in turn: the
// two forms keep one order between them.
TEST_P(SteppedClockForms, TwoWorkersTakeTurnsInDueOrder) {
    for (Form formB : {Form::Thread, Form::Step}) {
        stop = false;
        ASSERT_TRUE(Clock::reset());
        std::vector<std::string> order;
        int frameNo = 0;
        startLoop([&] { order.push_back(std::to_string(frameNo) + "A"); }, 45);
        SteppedClock::startLoop(formB, [&] { order.push_back(std::to_string(frameNo) + "B"); }, 20);
        for (frameNo = 1; frameNo <= 8; ++frameNo) frame();
        EXPECT_EQ(order, (std::vector<std::string>{"1A", "1B", "2B", "3B", "3A", "4B", "5B", "6A", "6B", "8B"}))
            << "B as " << formName(formB);
        endAll();
    }
}

// A sleep shorter than a frame catches up within the frame: 4 ms over one
// second of frames runs at 0, 4, ..., 1000 ms.
TEST_P(SteppedClockForms, ShortSleepsCatchUpWithinAFrame) {
    int passes = 0;
    startLoop([&] { ++passes; }, 4);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(passes, 251);
}

TEST_P(SteppedClockForms, ZeroOrNegativeSleepIsDueAtTheNextFrame) {
    for (int64_t ms : {0, -5}) {
        stop = false;
        int passes = 0;
        startLoop([&] { ++passes; }, ms);
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(passes, 5) << "sleep " << ms;
        stop = true;
        frame();
        EXPECT_EQ(Clock::liveSteppedWorkers(), 0u);
    }
}

// The parent has the suite's form, the child each form in turn. The parent
// sleeps 0 after starting the child, so its second pass waits for the next
// frame while the child takes its turn in this one.
TEST_P(SteppedClockForms, WorkerStartedByAWorkerRunsInTheSameFrame) {
    for (Form childForm : {Form::Thread, Form::Step}) {
        std::vector<std::string> order;
        auto startChild = [&] {
            if (childForm == Form::Thread)
                EXPECT_TRUE(engine::startWorker([&] { order.push_back("child"); }));
            else
                EXPECT_TRUE(engine::startStepWorker([&] {
                    order.push_back("child");
                    return NextStep::end();
                }));
        };
        if (GetParam() == Form::Thread) {
            ASSERT_TRUE(engine::startWorker([&] {
                order.push_back("parent");
                startChild();
                engine::workerSleepMs(0);
                order.push_back("parent again");
            }));
        } else {
            ASSERT_TRUE(engine::startStepWorker([&, calls = 0]() mutable {
                if (calls++ > 0) {
                    order.push_back("parent again");
                    return NextStep::end();
                }
                order.push_back("parent");
                startChild();
                return NextStep::afterMs(0);
            }));
        }
        frame();
        EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"})) << "child as " << formName(childForm);
        EXPECT_EQ(Clock::liveSteppedWorkers(), 1u);
        EXPECT_EQ(Clock::liveWorkers(), 1u);
        frame();
        EXPECT_EQ(order.back(), "parent again");
        EXPECT_EQ(Clock::liveSteppedWorkers(), 0u);
        EXPECT_EQ(Clock::liveWorkers(), 0u);
    }
}

TEST_P(SteppedClockForms, ResetAndLeavingSteppedModeAreRefusedWhileWorkersLive) {
    std::vector<std::string> warnings;
    auto previous = engine::setLogSink([&](engine::LogLevel level, const std::string&, const std::string& msg) {
        if (level != engine::LogLevel::Info) warnings.push_back(msg);
    });
    startLoop([] {}, 30);
    frame();
    EXPECT_FALSE(Clock::reset());
    EXPECT_FALSE(Clock::setMode(Clock::Mode::RealTime));
    engine::setLogSink(previous);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(Clock::getMode(), Clock::Mode::Stepped);
    EXPECT_GT(Clock::now(), 0.0);
}

// The step form throws in its second turn, after a sleep.
TEST_P(SteppedClockForms, ThrowingWorkerIsLoggedAndEnds) {
    std::vector<std::string> errors;
    auto previous = engine::setLogSink([&](engine::LogLevel level, const std::string&, const std::string& msg) {
        if (level == engine::LogLevel::Error) errors.push_back(msg);
    });
    if (GetParam() == Form::Thread)
        ASSERT_TRUE(engine::startWorker([] { throw std::runtime_error("boom"); }));
    else
        ASSERT_TRUE(engine::startStepWorker([calls = 0]() mutable {
            if (calls++ == 0) return NextStep::afterMs(0);
            throw std::runtime_error("boom");
        }));
    frame();
    frame();
    engine::setLogSink(previous);
    EXPECT_EQ(Clock::liveSteppedWorkers(), 0u);
    EXPECT_EQ(Clock::liveWorkers(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_P(SteppedClockForms, EmptyFunctionIsRefused) {
    if (GetParam() == Form::Thread)
        EXPECT_FALSE(engine::startWorker(std::function<void()>()));
    else
        EXPECT_FALSE(engine::startStepWorker(std::function<NextStep()>()));
    EXPECT_EQ(Clock::liveSteppedWorkers(), 0u);
    EXPECT_EQ(Clock::liveWorkers(), 0u);
}

TEST_F(SteppedClock, MainThreadSleepIsARealSleep) {
    auto start = std::chrono::steady_clock::now();
    engine::workerSleepMs(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_EQ(Clock::now(), 0.0);
}

// In stepped time a step runs on the thread that runs the frame; what it
// captured goes as soon as it has ended.
TEST_F(SteppedClock, StepsRunOnTheFrameThreadAndLetGoOfTheirCapturesWhenTheyEnd) {
    auto token = std::make_shared<int>(0);
    std::vector<std::thread::id> threads;
    ASSERT_TRUE(engine::startStepWorker([&, token, calls = 0]() mutable {
        threads.push_back(std::this_thread::get_id());
        return ++calls < 2 ? NextStep::afterMs(10) : NextStep::end();
    }));
    EXPECT_EQ(Clock::liveWorkers(), 1u);
    EXPECT_EQ(token.use_count(), 2);
    frame();
    EXPECT_EQ(token.use_count(), 1) << "the step ended in its second turn, within the frame";
    EXPECT_EQ(Clock::liveWorkers(), 0u);
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

// A step's sleep is what it returns: a workerSleep inside it would hold up
// the frame for real, so it sleeps nothing and says so. runDueWorkers from
// a step would run the frame's workers inside one of them: refused.
TEST_F(SteppedClock, StepCallingWorkerSleepOrRunDueWorkersIsRefused) {
    holdline_test::LogCapture logs;
    int passes = 0;
    ASSERT_TRUE(engine::startStepWorker([&] {
        if (stop) return NextStep::end();
        ++passes;
        engine::workerSleepMs(5000);
        Clock::runDueWorkers();
        return NextStep::afterMs(30);
    }));
    const auto start = std::chrono::steady_clock::now();
    frame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(logs.said("workerSleep called from a step"));
    EXPECT_TRUE(logs.said("runDueWorkers called from a stepped worker"));
    frame();
    EXPECT_EQ(passes, 2) << "the step goes on at its returned sleep";
}

TEST(RealTimeClock, WorkerRunsAtOnceAndSleepsForReal) {
    ASSERT_TRUE(Clock::setMode(Clock::Mode::RealTime));
    std::atomic<int> passes{0};
    std::atomic<bool> done{false};
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine::startWorker([&] {
        for (int i = 0; i < 3; ++i) {
            ++passes;
            engine::workerSleepMs(10);
        }
        done = true;
    }));
    Clock::runDueWorkers();  // nothing to do in real time
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done);
    EXPECT_EQ(passes, 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    while (Clock::liveWorkers() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Clock::liveWorkers(), 0u);
}

// In real time a step worker's steps run on a worker thread, with real
// sleeps between them; it counts as ended once its captures are gone.
TEST(RealTimeClock, StepWorkerRunsOnItsOwnThreadAndSleepsForReal) {
    ASSERT_TRUE(Clock::setMode(Clock::Mode::RealTime));
    auto token = std::make_shared<int>(0);
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    const std::thread::id main = std::this_thread::get_id();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine::startStepWorker([&, token] {
        if (std::this_thread::get_id() == main) onMain = true;
        return ++calls < 4 ? NextStep::afterMs(10) : NextStep::end();
    }));
    Clock::runDueWorkers();  // nothing to do in real time
    while (Clock::liveWorkers() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Clock::liveWorkers(), 0u);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(onMain);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace

namespace {

// Real-time workers reuse the threads of ended ones. Each round's workers
// wait for one another, which only ends if each has a thread of its own;
// the second round starts on the threads the first one left.
TEST(RealTimeClock, WorkersStartedTogetherEachRunAtOnceAndLetGoOfWhatTheyHeld) {
    ASSERT_TRUE(Clock::setMode(Clock::Mode::RealTime));
    constexpr int kWorkers = 8;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto token = std::make_shared<int>(0);
    for (int round = 0; round < 2; ++round) {
        std::atomic<int> arrived{0};
        std::atomic<int> met{0};
        for (int i = 0; i < kWorkers; ++i) {
            ASSERT_TRUE(engine::startWorker([&, token] {
                ++arrived;
                while (arrived < kWorkers && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (arrived == kWorkers) ++met;
            }));
        }
        while (Clock::liveWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Clock::liveWorkers(), 0u) << "round " << round;
        EXPECT_EQ(met, kWorkers) << "round " << round;
        // A worker counts as ended only once its captures are gone.
        EXPECT_EQ(token.use_count(), 1) << "round " << round;
    }
}

}  // namespace
