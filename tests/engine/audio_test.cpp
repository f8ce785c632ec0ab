// The recording audio backend: what was asked, with which arguments, from
// which thread, in which order.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioEngine.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;

// Drives the process-wide AudioEngine and compares the record it keeps with the calls the tests
// made. The engine is a singleton, so the fixture resets it before and after each test; otherwise
// old entries or a running track would change the next result. One test checks the text of each
// entry from a single thread, one checks order and ids under two threads, and one checks the music
// state, which depends on the calls before it.
class Audio : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::getInstance()->reset(); }
    void TearDown() override { AudioEngine::getInstance()->reset(); }
};

// Drops the thread and time of each entry, which differ from run to run, so that the rest can be
// compared with literals.
std::vector<std::pair<std::string, std::string>> callsOf(const std::vector<AudioCall>& record) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const AudioCall& c : record) out.emplace_back(c.call, c.arguments);
    return out;
}

TEST_F(Audio, RecordsEachCallWithItsArgumentsInOrder) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playEffect("ost/sfx/sfx_boss_dead.mp3");
    audio->playEffect("ost/sfx/loop.mp3", true, 1.5f, -0.25f, 0.5f);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->stopBackgroundMusic(true);
    audio->preloadBackgroundMusic("ost/bgm/menu.m4a");
    audio->playBackgroundMusic("ost/bgm/menu.m4a", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();

    // Arguments are recorded as one text with bools as 0 or 1. Defaults are written out too: the
    // plain playEffect gives loop=0 pitch=1 pan=0 gain=1, and stopBackgroundMusic() gives
    // release=0.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"playEffect", "ost/sfx/sfx_boss_dead.mp3 loop=0 pitch=1 pan=0 gain=1"},
        {"playEffect", "ost/sfx/loop.mp3 loop=1 pitch=1.5 pan=-0.25 gain=0.5"},
        {"pauseAllEffects", ""},
        {"resumeAllEffects", ""},
        {"stopAllEffects", ""},
        {"stopBackgroundMusic", "release=1"},
        {"preloadBackgroundMusic", "ost/bgm/menu.m4a"},
        {"playBackgroundMusic", "ost/bgm/menu.m4a loop=1"},
        {"pauseBackgroundMusic", ""},
        {"resumeBackgroundMusic", ""},
        {"stopBackgroundMusic", "release=0"},
    };
    const std::vector<AudioCall> record = audio->getRecord();
    EXPECT_EQ(callsOf(record), expected);
    for (size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].thread, std::this_thread::get_id());
        if (i > 0) {
            // Two quick calls may read the same clock value, so equal times are allowed.
            EXPECT_LE(record[i - 1].time, record[i].time);
        }
    }
    audio->clearRecord();
    EXPECT_TRUE(audio->getRecord().empty());
}

TEST_F(Audio, CallsFromTwoThreadsAreAllRecordedInTheirOwnOrder) {
    AudioEngine* audio = AudioEngine::getInstance();
    const int perThread = 200;
    // Each thread writes only to its own set, so the sets need no lock; they are read after both
    // joins.
    std::set<unsigned> ids[2];
    auto work = [&](int which) {
        for (int i = 0; i < perThread; ++i)
            ids[which].insert(audio->playEffect("t" + std::to_string(which) + "/" + std::to_string(i) + ".mp3"));
    };
    std::thread a(work, 0), b(work, 1);
    // The ids must be read before the joins, because a joined std::thread reports the empty id.
    const std::thread::id idA = a.get_id(), idB = b.get_id();
    a.join();
    b.join();

    const std::vector<AudioCall> record = audio->getRecord();
    ASSERT_EQ(record.size(), 2u * perThread);
    // The threads may interleave in any way, but each one's own calls must appear as 0, 1, 2 and
    // so on. After entries t0/0, t1/0, t0/1 the counters stand at {2, 1}.
    int next[2] = {0, 0};
    for (size_t i = 0; i < record.size(); ++i) {
        const AudioCall& c = record[i];
        ASSERT_TRUE(c.thread == idA || c.thread == idB);
        const int which = c.thread == idA ? 0 : 1;
        EXPECT_EQ(c.arguments, "t" + std::to_string(which) + "/" + std::to_string(next[which]++) +
                                   ".mp3 loop=0 pitch=1 pan=0 gain=1");
        if (i > 0) {
            EXPECT_LE(record[i - 1].time, c.time);
        }
    }
    // Every effect got its own id, never 0.
    std::set<unsigned> all(ids[0]);
    // A set swallows duplicates, so a union of 400 shows that no id was repeated within a thread
    // or between the two.
    all.insert(ids[1].begin(), ids[1].end());
    EXPECT_EQ(all.size(), 2u * perThread);
    EXPECT_EQ(all.count(0u), 0u);
}

TEST_F(Audio, MusicStateFollowsTheCalls) {
    AudioEngine* audio = AudioEngine::getInstance();
    struct Step {
        void (*call)(AudioEngine*);
        bool playing;
    };
    // The steps share one engine and build on each other, so their order matters: the same resume
    // gives true after a pause but false after a stop.
    const Step steps[] = {
        {[](AudioEngine* e) { e->resumeBackgroundMusic(); }, false},  // nothing to resume
        {[](AudioEngine* e) { e->playBackgroundMusic("a.m4a", true); }, true},
        {[](AudioEngine* e) { e->pauseBackgroundMusic(); }, false},
        {[](AudioEngine* e) { e->resumeBackgroundMusic(); }, true},
        {[](AudioEngine* e) { e->pauseBackgroundMusic(); }, false},
        {[](AudioEngine* e) { e->stopBackgroundMusic(true); }, false},
        {[](AudioEngine* e) { e->resumeBackgroundMusic(); }, false},  // a stopped track stays stopped
        {[](AudioEngine* e) { e->playBackgroundMusic("b.m4a", false); }, true},
        {[](AudioEngine* e) { e->stopBackgroundMusic(); }, false},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        steps[i].call(audio);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), steps[i].playing) << "after step " << i;
    }
}

}  // namespace
