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

std::mutex& soundMutex() {
    static std::mutex* const mutex = new std::mutex;  // never destroyed
    return *mutex;
}

void startSoundWorker(const char* what, std::function<void()> work) {
    if (!engine::startWorker(std::move(work)))
        engine::logWarning(kTag, std::string("no thread for ") + what + ": the sound is dropped");
}

// Takes the lock, trying every 4 ms for as long as it takes.
std::unique_lock<std::mutex> waitForSound() {
    std::unique_lock<std::mutex> lock(soundMutex(), std::try_to_lock);
    while (!lock.owns_lock()) {
        engine::workerSleepMs(kWaitStepMs);
        lock.try_lock();
    }
    return lock;
}

}  // namespace

std::mutex& SOUND_MUTEX = soundMutex();

void PLAY_EFFECT(const std::string& name) {
    startSoundWorker("PLAY_EFFECT", [name] { play_effect(name); });
}

void PLAY_MUSIC(const std::string& name, bool loop) {
    startSoundWorker("PLAY_MUSIC", [name, loop] { play_music(name, loop); });
}

void PAUSE_MUSIC() { startSoundWorker("PAUSE_MUSIC", pause_music); }
void RESUME_MUSIC() { startSoundWorker("RESUME_MUSIC", resume_music); }
void PAUSE_ALL_EFFECTS() { startSoundWorker("PAUSE_ALL_EFFECTS", pause_all_effect); }
void RESUME_ALL_EFFECTS() { startSoundWorker("RESUME_ALL_EFFECTS", resume_all_effects); }

void play_effect(std::string name) {
    const std::string path = "ost/sfx/" + name + ".mp3";
    std::unique_lock<std::mutex> lock(soundMutex(), std::try_to_lock);
    if (!lock.owns_lock()) {
        engine::workerSleepMs(kEffectRetryMs);
        if (!lock.try_lock()) return;  // still busy: the effect is dropped
    }
    engine::AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void play_music(std::string name, bool loop) {
    const std::string path = "ost/bgm/" + name + ".m4a";
    std::unique_lock<std::mutex> lock = waitForSound();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic(true);
    audio->preloadBackgroundMusic(path);
    audio->playBackgroundMusic(path, loop);
}

void pause_music() {
    std::unique_lock<std::mutex> lock = waitForSound();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void resume_music() {
    std::unique_lock<std::mutex> lock = waitForSound();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void pause_all_effect() {
    std::unique_lock<std::mutex> lock = waitForSound();
    engine::AudioEngine::getInstance()->pauseAllEffects();
}

void resume_all_effects() {
    std::unique_lock<std::mutex> lock = waitForSound();
    engine::AudioEngine::getInstance()->resumeAllEffects();
}
