#pragma once
// Time for the frame loop and for worker threads.
//
// Real-time mode (the phone and the interactive desktop host): the frame
// clock follows the frames, a worker's sleep is a real sleep.
//
// Stepped mode (tests, --frames runs): the frame clock advances only by the
// dt of Director::mainLoop; a worker runs only in its turn. Starting a
// worker makes it due now; a sleeping worker is due when the frame clock
// reaches its deadline. Each frame step (Clock::runDueWorkers, called by
// mainLoop) wakes its due workers one at a time, in the order they became
// due (ties in start order), and waits until each has gone back to sleep or
// ended before waking the next. So a stepped run is reproducible.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    enum class Mode { RealTime, Stepped };

    static void setMode(Mode mode);
    static Mode getMode();

    // Seconds of frame time since the clock was reset.
    static double now();
    // Advances the frame clock (the director does this once a frame).
    static void advance(double seconds);
    // Stepped mode: runs the workers that are due, as described above.
    // Real-time mode: does nothing.
    static void runDueWorkers();
    // Forgets time; must not be called while stepped workers exist.
    static void reset();
    // Number of workers started and not yet ended.
    static size_t liveWorkers();
};

// Starts a detached worker thread running fn. Returns false (and runs
// nothing) when the thread cannot be started.
bool startWorker(std::function<void()> fn);

// Sleeps the calling worker for the given time, through the engine clock.
void workerSleep(std::chrono::microseconds duration);
inline void workerSleepMs(int64_t ms) { workerSleep(std::chrono::milliseconds(ms)); }

}  // namespace engine
