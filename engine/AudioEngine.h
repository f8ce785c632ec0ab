#pragma once
// The audio engine. The desktop backend plays nothing: it keeps the state a
// player would have (music playing or paused, effect ids) and records every
// operation (the query isBackgroundMusicPlaying excepted) with its
// arguments, in the order the calls arrived, so tests can see what the game
// asked for. Every operation is safe from any thread (the
// game's sound functions call it from short-lived workers).
//
// Record argument text, one per call:
//   playEffect             "PATH loop=0 pitch=1 pan=0 gain=1"   (loop 0/1, numbers as %g)
//   preloadBackgroundMusic "PATH"
//   playBackgroundMusic    "PATH loop=1"
//   stopBackgroundMusic    "release=1"
//   all others             ""

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct AudioCall {
    std::string call;       // the operation's name, e.g. "playEffect"
    std::string arguments;  // see above
    std::thread::id thread;
    std::chrono::steady_clock::time_point time;
};

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Returns the new effect's id (1, 2, 3 ... over the run; never 0).
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // releaseData: the track's data is dropped too (recorded; nothing to drop here).
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();

    std::vector<AudioCall> getRecord();
    void clearRecord();
    // Back to the state of a fresh start: no music, record empty (tests).
    void reset();

private:
    AudioEngine() = default;
    void record(const char* call, std::string arguments);  // caller holds _mutex

    std::mutex _mutex;
    std::vector<AudioCall> _record;
    unsigned _nextEffectId = 1;
    bool _musicPlaying = false;  // started and not stopped (paused counts as not playing)
    bool _musicPaused = false;
};

}  // namespace engine
