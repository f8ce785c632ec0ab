#pragma once
// The game's sound calls. Each one copies its arguments, starts one
// detached step worker (engine::startStepWorker) and returns at once; the
// worker makes the audio engine call(s) under SOUND_MUTEX, which is only
// ever taken by try-lock:
//
//   effect:                 try, wait 12 ms, try once more, else drop it;
//   music, pause, resume:   try every 4 ms until the lock is had.
//
// Each try is one call of the worker's step, and the wait between tries is
// the sleep the step returns, so in stepped time the tries fall on the same
// frame times as a sleeping thread's would, with no thread at all.
//
// Sound names map to files: effect "ost/sfx/NAME.mp3", music
// "ost/bgm/NAME.m4a". Because workers race for the lock, requests may reach
// the audio engine out of order. A worker that cannot be started drops its
// sound (one warning line, tag "sound"). Safe from any thread.

#include <mutex>
#include <string>

// The lock of every audio engine call. It is never destroyed, so a sound
// worker still running while the process exits finds it in place.
extern std::mutex& SOUND_MUTEX;

void PLAY_EFFECT(const std::string& name);
void PLAY_MUSIC(const std::string& name, bool loop);
void PAUSE_MUSIC();
void RESUME_MUSIC();
void PAUSE_ALL_EFFECTS();
void RESUME_ALL_EFFECTS();

// The worker bodies. Called directly they run on the calling thread to the
// end, waiting between tries through engine::workerSleep (so not from
// inside a step).
void play_effect(std::string name);
// Stops the current music and releases its data, preloads, then plays.
void play_music(std::string name, bool loop);
void pause_music();
void resume_music();
void pause_all_effect();
void resume_all_effects();
