#pragma once
// Time for the frame loop and for workers.
//
// A worker comes in one of two forms. A thread worker (startWorker) is a
// function run on a thread of its own that sleeps through workerSleep; it is
// the form for a worker that truly blocks (a login's load, a sound call). A
// step worker (startStepWorker) is a step called again and again: each call
// does one pass and returns how long to sleep before the next one, or that
// the worker has ended; it is the form for every worker whose body is a
// loop of pass and sleep.
//
// Real-time mode (the phone and the interactive desktop host): the frame
// clock follows the frames, a worker's sleep is a real sleep. A step worker
// runs on a pooled thread that calls its step and sleeps for real between
// calls.
//
// Stepped mode (tests, --frames runs): the frame clock advances only by the
// dt of Director::mainLoop; a worker runs only in its turn. Starting a
// worker makes it due now; a sleeping worker is due when the frame clock
// reaches its deadline. Each frame step (Clock::runDueWorkers, called by
// mainLoop) gives its due workers their turns one at a time, in the order
// they became due (ties in start order). A thread worker's turn wakes its
// thread and waits until it has gone back to sleep or ended; a step
// worker's turn is one call of its step on the calling (main) thread, with
// no thread at all. So a stepped run is reproducible.
//
// The stepped rules in detail, the same for both forms (a step's returned
// sleep counts as its worker's workerSleep):
// - A stepped worker keeps its own time: the deadline it was last woken
//   for (its start time at first). A sleep d > 0 sets its deadline to that
//   time + d, and it is due in every runDueWorkers whose clock has reached
//   the deadline, as often as needed to catch up. So a worker that sleeps
//   30 ms runs every 30 ms of frame time, whatever the frame rate: 334 times
//   in 10 s (at 0, 30, ..., 9990 ms).
// - A zero or negative sleep makes the worker due at the next
//   runDueWorkers call (not again in the same call), so a worker that
//   sleeps 0 in a loop cannot keep the main thread in one call for ever.
// - A worker started during runDueWorkers (by a worker or a step taking its
//   turn) is due now and takes its turn in the same call.
// - Due order: earliest deadline first, equal deadlines in start order;
//   thread and step workers share one order.
// - A thread that is not a stepped thread worker (the main thread, a worker
//   started in real-time mode) sleeps for real in workerSleep.
// - A step never calls workerSleep: its sleep is what it returns. A call
//   from inside a step, in either mode, sleeps nothing and logs an error.
// - No lock of the clock is held while a step runs: a step may start
//   workers, read Clock::now() and so on. It may not call runDueWorkers
//   (refused with an error, as from a thread worker).
// - While it waits for a thread worker the main thread holds only the
//   clock's own lock in a condition wait (released while waiting). A
//   stepped worker that neither sleeps nor ends (or a step that does not
//   return) therefore holds up the frame.
// - A step worker's step (with what it captured) is destroyed once it has
//   ended, before the worker counts as ended; one that never ends is kept.
// - Workers are detached; the clock's shared state is never destroyed, so
//   stepped workers still asleep when the process exits do not hold it up.
// - A real-time worker of either form runs on a thread of its own, taken
//   from threads whose workers have ended in the last two seconds, or
//   started anew. A stepped thread worker always gets a new thread.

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
    // Number of workers of either form started and not yet ended (both
    // modes).
    static size_t liveWorkers();
    // Number of stepped workers of either form alive (asleep, due or taking
    // their turn).
    static size_t liveSteppedWorkers();
};

// What one call of a step worker's step returns: sleep this long, then the
// next call; or the worker has ended.
class NextStep {
public:
    NextStep() = default;  // the same as end()
    static NextStep after(std::chrono::microseconds sleep) { return NextStep(sleep, false); }
    static NextStep afterMs(int64_t ms) { return after(std::chrono::milliseconds(ms)); }
    static NextStep end() { return NextStep(std::chrono::microseconds(0), true); }

    bool ended() const { return _ended; }
    std::chrono::microseconds sleep() const { return _sleep; }

private:
    NextStep(std::chrono::microseconds sleep, bool ended) : _sleep(sleep), _ended(ended) {}
    std::chrono::microseconds _sleep{0};
    bool _ended = true;
};

// Starts a detached worker thread running fn. Returns false (and runs
// nothing) when fn is empty or the thread cannot be started. An exception
// escaping fn is logged and ends the worker.
bool startWorker(std::function<void()> fn);

// Starts a step worker calling step until it returns NextStep::end().
// Returns false (and calls nothing) when step is empty or, in real time, no
// thread can be started. An exception escaping a call of step is logged and
// ends the worker.
bool startStepWorker(std::function<NextStep()> step);

// Sleeps the calling worker for the given time, through the engine clock.
void workerSleep(std::chrono::microseconds duration);
inline void workerSleepMs(int64_t ms) { workerSleep(std::chrono::milliseconds(ms)); }

}  // namespace engine
