/*
 * Logs audio calls instead of producing sound. The operations take _mutex, append an entry through
 * record() and, for music, update two flags that stand for playing, paused or neither, never both.
 * Effects have no such state: playing one just hands out the next id. A test reads the log with
 * getRecord() and starts over with clearRecord(), which leaves the music flags alone, or with
 * reset(), which clears them too.
 */
#include "engine/AudioEngine.h"

#include <cstdio>

namespace engine {
namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine;  // sound workers may outlive main()
    return instance;
}

void AudioEngine::record(const char* call, std::string arguments) {
    // Takes no lock itself: _mutex is not recursive, so locking here would deadlock. Reading the
    // clock under the caller's lock keeps times in entry order.
    _record.push_back(AudioCall{call, std::move(arguments), std::this_thread::get_id(), std::chrono::steady_clock::now()});
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("playEffect", path + " loop=" + (loop ? "1" : "0") + " pitch=" + number(pitch) + " pan=" + number(pan) +
                             " gain=" + number(gain));
    return _nextEffectId++;
}

void AudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("pauseAllEffects", "");
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("resumeAllEffects", "");
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("stopAllEffects", "");
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("preloadBackgroundMusic", path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("playBackgroundMusic", path + " loop=" + (loop ? "1" : "0"));
    _musicPlaying = true;
    _musicPaused = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_mutex);
    record("stopBackgroundMusic", releaseData ? "release=1" : "release=0");
    _musicPlaying = false;
    _musicPaused = false;
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("pauseBackgroundMusic", "");
    // Pausing without music changes no flag, so stop, pause, resume leaves both false.
    if (_musicPlaying) {
        _musicPlaying = false;
        _musicPaused = true;
    }
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record("resumeBackgroundMusic", "");
    if (_musicPaused) {
        _musicPaused = false;
        _musicPlaying = true;
    }
}

bool AudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicPlaying;
}

std::vector<AudioCall> AudioEngine::getRecord() {
    // The copy is complete before the lock is released, so callers can walk it while other threads
    // record.
    std::lock_guard<std::mutex> lock(_mutex);
    return _record;
}

void AudioEngine::clearRecord() {
    std::lock_guard<std::mutex> lock(_mutex);
    _record.clear();
}

// _nextEffectId carries on: after ids 1 and 2, the first effect following a reset gets 3.
void AudioEngine::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _record.clear();
    _musicPlaying = false;
    _musicPaused = false;
}

}  // namespace engine
