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
//
// The stepped rules in detail:
// - A stepped worker keeps its own time: the deadline it was last woken
//   for (its start time at first). workerSleep(d) with d > 0 sets its
//   deadline to that time + d, and it is due in every runDueWorkers whose
//   clock has reached the deadline, as often as needed to catch up. So a
//   worker that sleeps 30 ms runs every 30 ms of frame time, whatever the
//   frame rate: 334 times in 10 s (at 0, 30, ..., 9990 ms).
// - A zero or negative sleep makes the worker due at the next
//   runDueWorkers call (not again in the same call), so a worker that
//   sleeps 0 in a loop cannot keep the main thread in one call for ever.
// - A worker started during runDueWorkers (by a worker taking its turn) is
//   due now and takes its turn in the same call.
// - Due order: earliest deadline first, equal deadlines in start order.
// - A thread that is not a stepped worker (the main thread, a worker started
//   in real-time mode) sleeps for real in workerSleep.
// - While it waits for a worker the main thread holds only the clock's own
//   lock in a condition wait (released while waiting). A stepped worker
//   that neither sleeps nor ends therefore holds up the frame.
// - Workers are detached; the clock's shared state is never destroyed, so
//   stepped workers still asleep when the process exits do not hold it up.
// - A real-time worker runs on a thread of its own, taken from threads whose
//   workers have ended in the last two seconds, or started anew. A stepped
//   worker always gets a new thread.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    enum class Mode { RealTime, Stepped };

    // Refused with a warning (returns false) when leaving stepped mode while
    // stepped workers are alive: nothing would wake them any more.
    static bool setMode(Mode mode);
    static Mode getMode();

    // Seconds of frame time since the clock was reset.
    static double now();
    // Advances the frame clock (the director does this once a frame); a
    // negative or NaN step is refused with a warning.
    static void advance(double seconds);
    // Stepped mode: runs the workers that are due, as described above.
    // Real-time mode: does nothing. Main thread only (refused with an error
    // from a worker, which would wait for itself).
    static void runDueWorkers();
    // Forgets time (back to 0). Refused with a warning (returns false) while
    // stepped workers are alive, since their deadlines are on this clock.
    static bool reset();
    // Number of workers started and not yet ended (both modes).
    static size_t liveWorkers();
    // Number of stepped workers alive (asleep, due or taking their turn).
    static size_t liveSteppedWorkers();
};

// Starts a detached worker thread running fn. Returns false (and runs
// nothing) when fn is empty or the thread cannot be started. An exception
// escaping fn is logged and ends the worker.
bool startWorker(std::function<void()> fn);

// Sleeps the calling worker for the given time, through the engine clock.
void workerSleep(std::chrono::microseconds duration);
inline void workerSleepMs(int64_t ms) { workerSleep(std::chrono::milliseconds(ms)); }

}  // namespace engine
