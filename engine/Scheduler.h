#pragma once
// Calls callbacks every frame, at intervals, or once.
//
// Order within one Scheduler::update(dt):
//   1. per-frame updates, by priority (lower first); at equal priority in
//      the order they were scheduled;
//   2. interval and once timers, in the order they were scheduled.
// A callback scheduled while update runs starts in the next frame. A timer
// or update removed while update runs is not called again, not even later
// in the same frame. A paused target's callbacks do not run and their time
// does not advance.
//
// Timers: the first call comes when `delay` has passed (when delay is 0,
// when `interval` has passed; an interval of 0 calls every frame); then
// every `interval`, `repeat` more times (kRepeatForever: no end). An
// interval timer keeps its remainder, so a 1 s timer at 60 fps fires at
// frames 60, 120, ... Once (repeat 0) with delay 0 fires on the next frame.
// Scheduling a key that is already scheduled for the target replaces its
// interval, repeat and delay and restarts its time (a pending once-call is
// thus postponed, not doubled); the replaced timer counts as newly
// scheduled, so it moves to the end of the order.
//
// A timer whose interval has passed several times within one dt is called
// that many times in the frame; each call is passed the interval (the
// first call after a delay: the delay; a timer of interval 0: the frame's
// dt). Per-frame updates are passed dt. Time is summed in double and a
// deadline counts as reached within a microsecond, so float frame times
// such as 1/60 or 1/50 reach whole seconds on the expected frame.
//
// The paused argument of the schedule calls sets the target's paused state
// when the target has nothing scheduled yet; otherwise the target keeps its
// state. pauseTarget/resumeTarget act on targets that have something
// scheduled.
//
// Cost: a call finds the target's entries through the target, never by
// walking every entry, so removing and re-arming one target's callbacks
// costs the same among ten targets as among thousands. Removed entries are
// dropped from the lists once per update (and between updates only when
// they have grown to half of the lists); what they retained is released at
// once outside update, at the end of update inside it.

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

// True when `elapsed` seconds reach `deadline`, allowing for the rounding of
// float frame times (one microsecond per second of deadline, at least one).
inline bool timeReached(double elapsed, double deadline) {
    double slack = deadline > 1.0 ? deadline * 1e-6 : 1e-6;
    return elapsed >= deadline - slack;
}

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void update(float dt);

    // Closure timers keyed by (target, key). target is any address (usually
    // a Node); it is not retained.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    // Member timers keyed by (target, selector). The target is retained
    // while scheduled.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Per-frame update of a node: calls node->update(dt). The node is
    // retained while scheduled. Scheduling it again replaces the entry.
    void scheduleUpdate(Node* target, int priority, bool paused);
    // The same, but with retainTarget false the node is retained only
    // around each call (so its update may remove and release it), and it
    // must unschedule itself before it goes, as Node's destructor does.
    void scheduleUpdate(Node* target, int priority, bool paused, bool retainTarget);
    // Per-frame closure; keyed by target.
    void scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs fn on the main thread at the start of the next update. Any thread.
    void performFunctionInMainThread(std::function<void()> fn);

    // Scales every dt passed to callbacks (1 = real time).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Impl;
    Impl* _impl;
    float _timeScale = 1.f;
};

}  // namespace engine
