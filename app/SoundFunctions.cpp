/*
 * Builds each sound request as a step that tries the sound lock without blocking, then runs it on
 * a worker or on the calling thread. The upper-case functions start a worker; the lower-case ones
 * return once their step has ended. A step that finds the lock busy gives back a delay and is
 * called again later. Because separate workers compete for the lock, requests made close together
 * can take effect in another order.
 */
#include "app/SoundFunctions.h"

#include <functional>
#include <utility>

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "sound";
constexpr int kEffectRetryMs = 12;
constexpr int kWaitStepMs = 4;

using Step = std::function<engine::NextStep()>;

std::mutex& soundMutex() {
    // Left alive so that a worker still running at process exit does not lock a destroyed mutex.
    static std::mutex* const mutex = new std::mutex;  // never destroyed
    return *mutex;
}

// An effect: one try now, one more 12 ms later, then it is dropped.
Step effectStep(std::string name) {
    // The tried flag lives in the closure and carries over from one call of the step to the next,
    // so the same step object has to be called again, not a fresh copy.
    return [path = "ost/sfx/" + name + ".mp3", tried = false]() mutable {
        // Trying instead of waiting keeps the thread from blocking, and the lock is released when
        // the step returns, before any sleep.
        std::unique_lock<std::mutex> lock(soundMutex(), std::try_to_lock);
        if (!lock.owns_lock()) {
            if (tried) return engine::NextStep::end();  // still busy: dropped
            tried = true;
            return engine::NextStep::afterMs(kEffectRetryMs);
        }
        // Lock busy at 0 ms and free at 12 ms: the effect plays late. Busy both times: it is not
        // heard.
        engine::AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
        return engine::NextStep::end();
    };
}

// A call that must happen: tries every 4 ms for as long as it takes, then
// makes its audio engine calls under the lock.
Step waitingStep(std::function<void(engine::AudioEngine*)> calls) {
    return [calls = std::move(calls)] {
        std::unique_lock<std::mutex> lock(soundMutex(), std::try_to_lock);
        if (!lock.owns_lock()) return engine::NextStep::afterMs(kWaitStepMs);
        calls(engine::AudioEngine::getInstance());
        return engine::NextStep::end();
    };
}

Step musicStep(std::string name, bool loop) {
    // The three calls run under one hold of the lock, so another step cannot put its own music
    // between the stop and the play.
    return waitingStep([path = "ost/bgm/" + name + ".m4a", loop](engine::AudioEngine* audio) {
        audio->stopBackgroundMusic(true);
        audio->preloadBackgroundMusic(path);
        audio->playBackgroundMusic(path, loop);
    });
}

Step pauseMusicStep() {
    return waitingStep([](engine::AudioEngine* audio) { audio->pauseBackgroundMusic(); });
}
Step resumeMusicStep() {
    return waitingStep([](engine::AudioEngine* audio) { audio->resumeBackgroundMusic(); });
}
Step pauseEffectsStep() {
    return waitingStep([](engine::AudioEngine* audio) { audio->pauseAllEffects(); });
}
Step resumeEffectsStep() {
    return waitingStep([](engine::AudioEngine* audio) { audio->resumeAllEffects(); });
}

void startSoundWorker(const char* what, Step step) {
    // The step has been moved into the failed call, so it cannot be run here instead.
    if (!engine::startStepWorker(std::move(step)))
        engine::logWarning(kTag, std::string("no thread for ") + what + ": the sound is dropped");
}

// Runs a step to its end here, sleeping between calls.
void runHere(Step step) {
    for (;;) {
        // For waiting steps this loop has no time limit: the caller stays here until the lock is
        // free.
        const engine::NextStep next = step();
        if (next.ended()) return;
        engine::workerSleep(next.sleep());
    }
}

}  // namespace

// The same mutex the steps try. While other code holds it, music, pause and resume requests wait
// and effects may be dropped.
std::mutex& SOUND_MUTEX = soundMutex();

// The step builds its own path from the name, so the caller's string may go away as soon as this
// returns.
void PLAY_EFFECT(const std::string& name) { startSoundWorker("PLAY_EFFECT", effectStep(name)); }
void PLAY_MUSIC(const std::string& name, bool loop) { startSoundWorker("PLAY_MUSIC", musicStep(name, loop)); }
void PAUSE_MUSIC() { startSoundWorker("PAUSE_MUSIC", pauseMusicStep()); }
void RESUME_MUSIC() { startSoundWorker("RESUME_MUSIC", resumeMusicStep()); }
void PAUSE_ALL_EFFECTS() { startSoundWorker("PAUSE_ALL_EFFECTS", pauseEffectsStep()); }
void RESUME_ALL_EFFECTS() { startSoundWorker("RESUME_ALL_EFFECTS", resumeEffectsStep()); }

void play_effect(std::string name) { runHere(effectStep(std::move(name))); }
void play_music(std::string name, bool loop) { runHere(musicStep(std::move(name), loop)); }
void pause_music() { runHere(pauseMusicStep()); }
void resume_music() { runHere(resumeMusicStep()); }
void pause_all_effect() { runHere(pauseEffectsStep()); }
void resume_all_effects() { runHere(resumeEffectsStep()); }
