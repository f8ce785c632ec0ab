#include "engine/Clock.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

const char* const kTag = "clock";

// One stepped worker of either form. A thread worker's record is shared by
// its thread and the clock's table, so the main thread can still look at it
// after the thread has ended. A step worker's record holds its step, which
// only runDueWorkers calls (and destroys), outside the clock's lock.
struct SteppedWorker {
    std::function<NextStep()> step;  // empty for a thread worker
    uint64_t startSeq = 0;
    double deadline = 0.0;
    uint64_t wokenInPass = 0;  // pass number of its last turn (0: none yet)
    bool nextPassOnly = false; // slept 0 or less: not again in the same pass
    bool turn = false;         // true while it may run
    bool ended = false;
    std::condition_variable wake;
};

struct ClockState {
    std::mutex mutex;
    std::condition_variable workerYielded;  // the main thread waits on this
    Clock::Mode mode = Clock::Mode::RealTime;
    double now = 0.0;
    uint64_t nextStartSeq = 1;
    uint64_t pass = 0;
    bool running = false;  // inside runDueWorkers
    size_t liveWorkers = 0;
    std::vector<std::shared_ptr<SteppedWorker>> stepped;
};

// Never destroyed: detached workers may still be blocked on it at exit.
ClockState& state() {
    static ClockState* s = new ClockState;
    return *s;
}

thread_local SteppedWorker* t_self = nullptr;  // the stepped thread worker on this thread
thread_local bool t_inStep = false;            // a step is running on this thread

// Runs fn; an exception escaping it is logged. False when one did.
template <class Fn>
bool runGuarded(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logError(kTag, std::string("worker ended by an exception: ") + e.what());
    } catch (...) {
        logError(kTag, "worker ended by an unknown exception");
    }
    return false;
}

// One call of a step; a throwing step has ended.
NextStep callStep(std::function<NextStep()>& step) {
    NextStep next;
    t_inStep = true;
    if (!runGuarded([&] { next = step(); })) next = NextStep::end();
    t_inStep = false;
    return next;
}

// A stepped worker's next deadline after a sleep (its own time is the
// deadline it was woken for, so its cadence does not depend on the frame
// rate). Under the clock's lock.
void sleepUntilNext(ClockState& s, SteppedWorker& w, std::chrono::microseconds duration) {
    if (duration.count() > 0) {
        w.deadline += static_cast<double>(duration.count()) / 1e6;
        w.nextPassOnly = false;
    } else {
        w.deadline = s.now;
        w.nextPassOnly = true;
    }
}

// Takes an ended stepped worker out of the table. Under the clock's lock.
void forgetStepped(ClockState& s, const std::shared_ptr<SteppedWorker>& w) {
    w->ended = true;
    w->turn = false;
    s.stepped.erase(std::find(s.stepped.begin(), s.stepped.end(), w));
    --s.liveWorkers;
}

void steppedWorkerBody(std::shared_ptr<SteppedWorker> self, std::function<void()> fn) {
    ClockState& s = state();
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        self->wake.wait(lock, [&] { return self->turn; });
    }
    t_self = self.get();
    runGuarded(fn);
    t_self = nullptr;
    std::lock_guard<std::mutex> lock(s.mutex);
    forgetStepped(s, self);
    s.workerYielded.notify_all();
}

// The due worker to wake next in this pass, or null.
std::shared_ptr<SteppedWorker> nextDue(ClockState& s) {
    std::shared_ptr<SteppedWorker> best;
    for (const auto& w : s.stepped) {
        if ((w->nextPassOnly && w->wokenInPass == s.pass) || w->deadline > s.now) continue;
        if (!best || w->deadline < best->deadline ||
            (w->deadline == best->deadline && w->startSeq < best->startSeq))
            best = w;
    }
    return best;
}

// Real-time workers run on pooled threads: a thread whose worker has ended
// waits a while for the next one before it ends itself, so a steady stream
// of short workers (one per bullet) does not pay for a new thread each.
// Each worker still has a thread to itself for as long as it runs.
struct ThreadPool {
    static constexpr auto kIdleWait = std::chrono::seconds(2);
    static constexpr size_t kMaxIdle = 64;

    std::mutex mutex;
    std::condition_variable jobReady;
    std::deque<std::function<void()>> jobs;  // each claimed by one waiting thread
    size_t idle = 0;                         // threads waiting for a job
};

// Never destroyed, like the clock's state: pooled threads wait on it at exit.
ThreadPool& pool() {
    static ThreadPool* p = new ThreadPool;
    return *p;
}

void endRealTimeWorker() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    --s.liveWorkers;
}

void pooledThreadBody(std::function<void()> fn) {
    ThreadPool& p = pool();
    for (;;) {
        runGuarded(fn);
        fn = nullptr;  // what the worker held goes before it counts as ended
        endRealTimeWorker();
        std::unique_lock<std::mutex> lock(p.mutex);
        if (p.idle >= ThreadPool::kMaxIdle) return;
        ++p.idle;
        const bool got = p.jobReady.wait_for(lock, ThreadPool::kIdleWait, [&] { return !p.jobs.empty(); });
        --p.idle;
        if (!got) return;
        fn = std::move(p.jobs.front());
        p.jobs.pop_front();
    }
}

// Hands fn to a waiting thread, or starts a new one. Throws what
// std::thread throws when no thread can be started.
void runOnPooledThread(std::function<void()> fn) {
    ThreadPool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.idle > p.jobs.size()) {
            p.jobs.push_back(std::move(fn));
            p.jobReady.notify_one();
            return;
        }
    }
    std::thread(pooledThreadBody, std::move(fn)).detach();
}

}  // namespace

bool Clock::setMode(Mode mode) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (mode == Mode::RealTime && !s.stepped.empty()) {
        logWarning(kTag, "cannot leave stepped mode while " + std::to_string(s.stepped.size()) +
                             " stepped workers are alive");
        return false;
    }
    s.mode = mode;
    return true;
}

Clock::Mode Clock::getMode() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.mode;
}

double Clock::now() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.now;
}

void Clock::advance(double seconds) {
    if (!(seconds >= 0.0)) {  // also refuses NaN
        logWarning(kTag, "refused to move the clock by " + std::to_string(seconds) + " s");
        return;
    }
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.now += seconds;
}

void Clock::runDueWorkers() {
    if (t_self || t_inStep) {
        logError(kTag, "runDueWorkers called from a stepped worker; refused");
        return;
    }
    ClockState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.mode != Mode::Stepped) return;
    if (s.running) {
        logError(kTag, "runDueWorkers called while it is already running; refused");
        return;
    }
    s.running = true;
    ++s.pass;
    while (std::shared_ptr<SteppedWorker> w = nextDue(s)) {
        w->wokenInPass = s.pass;
        if (w->step) {
            w->turn = true;
            lock.unlock();
            NextStep next = callStep(w->step);
            if (next.ended()) w->step = nullptr;  // what it held goes before it counts as ended
            lock.lock();
            if (next.ended())
                forgetStepped(s, w);
            else {
                w->turn = false;
                sleepUntilNext(s, *w, next.sleep());
            }
            continue;
        }
        w->turn = true;
        w->wake.notify_one();
        s.workerYielded.wait(lock, [&] { return !w->turn; });
    }
    s.running = false;
}

bool Clock::reset() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.stepped.empty()) {
        logWarning(kTag, "clock not reset: " + std::to_string(s.stepped.size()) + " stepped workers are alive");
        return false;
    }
    s.now = 0.0;
    return true;
}

size_t Clock::liveWorkers() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.liveWorkers;
}

size_t Clock::liveSteppedWorkers() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.stepped.size();
}

namespace {

// Real time: the steps on a pooled thread, with real sleeps between them.
void runStepsOnThisThread(std::function<NextStep()>& step) {
    for (;;) {
        const NextStep next = callStep(step);
        if (next.ended()) return;
        if (next.sleep().count() > 0) std::this_thread::sleep_for(next.sleep());
    }
}

// A new stepped worker of either form: due now, after every worker started
// before it. The clock's lock is held.
void enlistStepped(ClockState& s, std::shared_ptr<SteppedWorker> worker) {
    worker->startSeq = s.nextStartSeq++;
    worker->deadline = s.now;
    s.stepped.push_back(std::move(worker));
    ++s.liveWorkers;
}

}  // namespace

bool startWorker(std::function<void()> fn) {
    if (!fn) {
        logError(kTag, "startWorker without a function");
        return false;
    }
    ClockState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.mode == Clock::Mode::RealTime) {
        ++s.liveWorkers;
        lock.unlock();
        try {
            runOnPooledThread(std::move(fn));
        } catch (const std::system_error& e) {
            logError(kTag, std::string("cannot start a worker: ") + e.what());
            std::lock_guard<std::mutex> l(s.mutex);
            --s.liveWorkers;
            return false;
        }
        return true;
    }
    // Stepped: the record goes into the table only once the thread exists,
    // so a failed start leaves nothing behind. The new thread waits for its
    // turn, which cannot come before the record is in the table.
    auto worker = std::make_shared<SteppedWorker>();
    try {
        std::thread(steppedWorkerBody, worker, std::move(fn)).detach();
    } catch (const std::system_error& e) {
        logError(kTag, std::string("cannot start a worker: ") + e.what());
        return false;
    }
    enlistStepped(s, std::move(worker));
    return true;
}

bool startStepWorker(std::function<NextStep()> step) {
    if (!step) {
        logError(kTag, "startStepWorker without a step");
        return false;
    }
    ClockState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.mode == Clock::Mode::RealTime) {
        lock.unlock();
        return startWorker([step = std::move(step)]() mutable { runStepsOnThisThread(step); });
    }
    auto worker = std::make_shared<SteppedWorker>();
    worker->step = std::move(step);
    enlistStepped(s, std::move(worker));
    return true;
}

void workerSleep(std::chrono::microseconds duration) {
    if (t_inStep) {
        logError(kTag, "workerSleep called from a step; a step's sleep is what it returns");
        return;
    }
    SteppedWorker* self = t_self;
    if (!self) {
        if (duration.count() > 0) std::this_thread::sleep_for(duration);
        return;
    }
    ClockState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    sleepUntilNext(s, *self, duration);
    self->turn = false;
    s.workerYielded.notify_all();
    self->wake.wait(lock, [&] { return self->turn; });
}

}  // namespace engine
