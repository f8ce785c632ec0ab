// The sound calls: what reaches the audio engine, and the lock schedule of
// their workers (effects give up after two tries 12 ms apart; music, pause
// and resume try every 4 ms until they get the lock). Stepped time makes
// the schedule exact: a helper thread holds SOUND_MUTEX to stand for a busy
// audio engine (the steps take their turns on this thread, and a std::mutex
// may not be try-locked by the thread that holds it) and the test moves the
// clock itself.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/SoundFunctions.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"

namespace {

using Calls = std::vector<std::string>;

Calls recorded() {
    Calls calls;
    for (const engine::AudioCall& c : engine::AudioEngine::getInstance()->getRecord())
        calls.push_back(c.arguments.empty() ? c.call : c.call + " " + c.arguments);
    return calls;
}

// Holds SOUND_MUTEX on a thread of its own from hold() until letGo().
class LockHolder {
public:
    ~LockHolder() {
        if (_thread.joinable()) letGo();
    }
    bool holding() const { return _thread.joinable(); }
    void hold() {
        _locked = _release = false;
        _thread = std::thread([this] {
            SOUND_MUTEX.lock();
            std::unique_lock<std::mutex> lock(_mutex);
            _locked = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _release; });
            SOUND_MUTEX.unlock();
        });
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return _locked; });
    }
    void letGo() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _release = true;
        }
        _changed.notify_all();
        _thread.join();
    }

private:
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _locked = false;
    bool _release = false;
};

class SoundSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::Stepped));
        ASSERT_TRUE(engine::Clock::reset());
        engine::AudioEngine::getInstance()->reset();
    }
    void TearDown() override {
        if (holder.holding()) holder.letGo();
        // Let any worker still waiting finish, so the next test starts clean.
        for (int i = 0; i < 100 && engine::Clock::liveSteppedWorkers() > 0; ++i) stepTo(engine::Clock::now() + 0.01);
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
        engine::Clock::reset();
        engine::Clock::setMode(engine::Clock::Mode::RealTime);
        engine::AudioEngine::getInstance()->reset();
    }
    // Moves the clock to `seconds` and lets the due workers take their turns.
    static void stepTo(double seconds) {
        engine::Clock::advance(seconds - engine::Clock::now());
        engine::Clock::runDueWorkers();
    }
    void hold() { holder.hold(); }
    void letGo() { holder.letGo(); }
    LockHolder holder;
};

TEST_F(SoundSteps, EachCallMakesItsAudioCallsWithTheMappedFile) {
    struct Case {
        std::function<void()> call;
        Calls expected;
    };
    const Case cases[] = {
        {[] { PLAY_EFFECT("sfx_boss_dead"); }, {"playEffect ost/sfx/sfx_boss_dead.mp3 loop=0 pitch=1 pan=0 gain=1"}},
        {[] { PLAY_MUSIC("bgm_menu", true); },
         {"stopBackgroundMusic release=1", "preloadBackgroundMusic ost/bgm/bgm_menu.m4a",
          "playBackgroundMusic ost/bgm/bgm_menu.m4a loop=1"}},
        {[] { PLAY_MUSIC("bgm_battle", false); },
         {"stopBackgroundMusic release=1", "preloadBackgroundMusic ost/bgm/bgm_battle.m4a",
          "playBackgroundMusic ost/bgm/bgm_battle.m4a loop=0"}},
        {PAUSE_MUSIC, {"pauseBackgroundMusic"}},
        {RESUME_MUSIC, {"resumeBackgroundMusic"}},
        {PAUSE_ALL_EFFECTS, {"pauseAllEffects"}},
        {RESUME_ALL_EFFECTS, {"resumeAllEffects"}},
    };
    for (const Case& c : cases) {
        engine::AudioEngine::getInstance()->clearRecord();
        c.call();
        EXPECT_TRUE(recorded().empty()) << "the caller does not wait for the audio engine";
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 1u) << "one worker per call";
        engine::Clock::runDueWorkers();
        EXPECT_EQ(recorded(), c.expected);
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
    }
}

TEST_F(SoundSteps, BusyEffectTriesOnceMoreAfter12msThenIsDropped) {
    hold();
    PLAY_EFFECT("sfx_hit");
    stepTo(0.0);
    stepTo(0.0119);
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 1u) << "waiting for its second try";
    stepTo(0.0121);
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u) << "gave up after two tries";
    letGo();
    stepTo(0.1);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(SoundSteps, EffectPlaysOnItsSecondTryWhenTheLockFreesWithin12ms) {
    hold();
    PLAY_EFFECT("sfx_hit");
    stepTo(0.0);
    stepTo(0.011);
    letGo();
    EXPECT_TRUE(recorded().empty());
    stepTo(0.0121);
    EXPECT_EQ(recorded(), Calls{"playEffect ost/sfx/sfx_hit.mp3 loop=0 pitch=1 pan=0 gain=1"});
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
}

TEST_F(SoundSteps, MusicPauseAndResumeWaitIn4msStepsForAsLongAsItTakes) {
    const std::function<void()> waiters[] = {[] { PLAY_MUSIC("bgm_menu", true); }, PAUSE_MUSIC, RESUME_MUSIC,
                                             PAUSE_ALL_EFFECTS, RESUME_ALL_EFFECTS};
    for (const auto& call : waiters) {
        engine::AudioEngine::getInstance()->clearRecord();
        hold();
        const double start = engine::Clock::now();
        call();
        stepTo(start + 2.0);  // five hundred failed tries
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 1u) << "never gives up";
        EXPECT_TRUE(recorded().empty());
        stepTo(start + 2.0005);
        letGo();
        stepTo(start + 2.0035);
        EXPECT_TRUE(recorded().empty()) << "the next try is 4 ms after the last";
        stepTo(start + 2.0045);
        EXPECT_FALSE(recorded().empty());
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
    }
}

TEST_F(SoundSteps, ManyEffectsInOneFrameAllPlayInCallOrderOnTheFrameThread) {
    for (int i = 0; i < 5; ++i) PLAY_EFFECT("sfx_" + std::to_string(i));
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 5u);
    engine::Clock::runDueWorkers();
    Calls expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back("playEffect ost/sfx/sfx_" + std::to_string(i) + ".mp3 loop=0 pitch=1 pan=0 gain=1");
    EXPECT_EQ(recorded(), expected);
    for (const engine::AudioCall& c : engine::AudioEngine::getInstance()->getRecord())
        EXPECT_EQ(c.thread, std::this_thread::get_id()) << "a stepped sound takes its turn with no thread";
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
}

// In real time the caller never makes the audio call itself: each sound
// runs on a worker thread, so a busy audio engine does not hold up a frame.
TEST(SoundThreads, RealTimeSoundsRunOffTheCallersThread) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    engine::AudioEngine::getInstance()->reset();
    LockHolder holder;
    holder.hold();
    PLAY_MUSIC("bgm_menu", true);
    for (int i = 0; i < 5; ++i) PLAY_EFFECT("sfx_" + std::to_string(i));
    EXPECT_TRUE(recorded().empty()) << "the caller does not wait for the lock";
    holder.letGo();
    for (int i = 0; i < 2000 && engine::Clock::liveWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(engine::Clock::liveWorkers(), 0u);
    const std::vector<engine::AudioCall> record = engine::AudioEngine::getInstance()->getRecord();
    EXPECT_GE(record.size(), 3u) << "the music waits until it has the lock";
    for (const engine::AudioCall& c : record) EXPECT_NE(c.thread, std::this_thread::get_id());
    engine::AudioEngine::getInstance()->reset();
}

// Real threads racing: every audio call happens under the lock, so a music
// change's three calls are never split by another call, and nothing is
// lost but effects.
TEST(SoundThreads, CallsFromManyThreadsNeverInterleaveInsideAMusicChange) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    engine::AudioEngine::getInstance()->reset();
    const int kCallers = 4, kRounds = 25;
    std::vector<std::thread> callers;
    for (int t = 0; t < kCallers; ++t) {
        callers.emplace_back([t] {
            for (int i = 0; i < kRounds; ++i) {
                PLAY_MUSIC("bgm_" + std::to_string(t), i % 2 == 0);
                PLAY_EFFECT("sfx_" + std::to_string(t));
                PAUSE_MUSIC();
                RESUME_MUSIC();
            }
        });
    }
    for (std::thread& t : callers) t.join();
    for (int i = 0; i < 2000 && engine::Clock::liveWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(engine::Clock::liveWorkers(), 0u);

    const std::vector<engine::AudioCall> record = engine::AudioEngine::getInstance()->getRecord();
    size_t starts = 0, pauses = 0, resumes = 0;
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].call == "pauseBackgroundMusic") ++pauses;
        if (record[i].call == "resumeBackgroundMusic") ++resumes;
        if (record[i].call != "stopBackgroundMusic") continue;
        ++starts;
        ASSERT_LT(i + 2, record.size());
        EXPECT_EQ(record[i + 1].call, "preloadBackgroundMusic");
        EXPECT_EQ(record[i + 2].call, "playBackgroundMusic");
        EXPECT_EQ(record[i + 1].thread, record[i].thread);
        EXPECT_EQ(record[i + 2].thread, record[i].thread);
    }
    EXPECT_EQ(starts, size_t(kCallers * kRounds));
    EXPECT_EQ(pauses, size_t(kCallers * kRounds));
    EXPECT_EQ(resumes, size_t(kCallers * kRounds));
    engine::AudioEngine::getInstance()->reset();
}

}  // namespace
