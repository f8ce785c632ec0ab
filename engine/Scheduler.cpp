#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {
namespace {

struct TargetState;

struct UpdateEntry {
    void* target = nullptr;
    TargetState* state = nullptr;  // valid while the entry is not removed
    Node* node = nullptr;  // retained; null for closures
    SchedulerFunc callback;
    int priority = 0;
    bool removed = false;
};

struct Timer {
    void* target = nullptr;
    TargetState* state = nullptr;  // valid while the timer is not removed
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    Ref* ref = nullptr;  // retained; set for member timers
    SchedulerFunc callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned calls = 0;
    double elapsed = 0;
    bool delayPending = false;
    bool removed = false;
};

// A timer's timing; a negative or non-finite interval or delay counts as none.
std::unique_ptr<Timer> newTimer(void* target, float interval, unsigned repeat, float delay) {
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->interval = std::isfinite(interval) && interval > 0 ? interval : 0.0;
    t->delay = std::isfinite(delay) && delay > 0 ? delay : 0.0;
    t->delayPending = t->delay > 0;
    t->repeat = repeat;
    return t;
}

// What the scheduler knows of one target. The map holding these is
// node-based, so an entry's pointer to its target's state stays valid for
// as long as the entry is live (the state goes only with its last entry).
struct TargetState {
    bool paused = false;
    unsigned updates = 0;         // live update entries
    std::vector<Timer*> timers;   // live timers, in order of scheduling
};

}  // namespace

struct Scheduler::Impl {
    std::vector<UpdateEntry> updates;  // sorted by priority, then arrival
    std::vector<UpdateEntry> pendingUpdates;
    std::vector<std::unique_ptr<Timer>> timers;  // in order of scheduling
    std::vector<std::unique_ptr<Timer>> pendingTimers;
    std::unordered_map<const void*, TargetState> targets;
    std::vector<Ref*> releaseLater;
    bool updating = false;
    bool dirty = false;

    std::mutex functionsMutex;
    std::vector<std::function<void()>> functions;

    TargetState& stateFor(void* target, bool paused) {
        auto it = targets.find(target);
        if (it == targets.end()) it = targets.emplace(target, TargetState{paused, 0, {}}).first;
        return it->second;
    }

    TargetState* findState(const void* target) {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }

    void dropIfUnused(const void* target, const TargetState& state) {
        if (state.updates == 0 && state.timers.empty()) targets.erase(target);
    }

    void retire(UpdateEntry& e) {
        if (e.removed) return;
        e.removed = true;
        dirty = true;
        if (e.node) releaseLater.push_back(e.node);
        if (e.state->updates > 0) --e.state->updates;
        dropIfUnused(e.target, *e.state);
    }

    void retire(Timer& t) {
        if (t.removed) return;
        t.removed = true;
        dirty = true;
        if (t.ref) releaseLater.push_back(t.ref);
        std::vector<Timer*>& own = t.state->timers;
        auto at = std::find(own.begin(), own.end(), &t);
        if (at != own.end()) own.erase(at);
        dropIfUnused(t.target, *t.state);
    }

    template <class Fn>
    void forEachUpdate(Fn fn) {
        for (auto& e : updates)
            if (!e.removed) fn(e);
        for (auto& e : pendingUpdates)
            if (!e.removed) fn(e);
    }

    template <class Fn>
    void forEachTimer(Fn fn) {
        for (auto& t : timers)
            if (!t->removed) fn(*t);
        for (auto& t : pendingTimers)
            if (!t->removed) fn(*t);
    }

    Timer* findClosure(const std::string& key, const void* target) {
        TargetState* state = findState(target);
        if (!state) return nullptr;
        for (Timer* t : state->timers)
            if (!t->ref && t->key == key) return t;
        return nullptr;
    }

    Timer* findMember(SEL_SCHEDULE selector, const Ref* target) {
        TargetState* state = findState(target);
        if (!state) return nullptr;
        for (Timer* t : state->timers)
            if (t->ref && t->selector == selector) return t;
        return nullptr;
    }

    // Retires every live update entry of the state's target; the entries
    // are only looked for when the target has some. Retiring the last entry
    // of a target drops its state.
    void retireUpdatesOf(const void* target, const TargetState& state) {
        if (state.updates == 0) return;
        forEachUpdate([&](UpdateEntry& e) {
            if (e.target == target) retire(e);
        });
    }

    void insertUpdate(UpdateEntry&& e) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), e.priority,
                                    [](int p, const UpdateEntry& x) { return p < x.priority; });
        updates.insert(pos, std::move(e));
    }

    void addUpdate(UpdateEntry&& e, bool paused) {
        TargetState& state = stateFor(e.target, paused);
        if (e.node) e.node->retain();  // before the old entry lets go of the same node
        state.updates++;               // before the old entry may empty the state
        if (state.updates > 1) {
            forEachUpdate([&](UpdateEntry& old) {
                if (old.target == e.target) retire(old);
            });
        }
        e.state = &state;
        if (updating)
            pendingUpdates.push_back(std::move(e));
        else
            insertUpdate(std::move(e));
        settle();
    }

    void addTimer(std::unique_ptr<Timer> t, bool paused) {
        Timer* old = t->ref ? findMember(t->selector, t->ref) : findClosure(t->key, t->target);
        TargetState& state = stateFor(t->target, paused);
        state.timers.push_back(t.get());  // before the old entry may empty the state
        t->state = &state;
        if (t->ref) t->ref->retain();  // before the old entry lets go of the same object
        if (old) retire(*old);
        if (updating)
            pendingTimers.push_back(std::move(t));
        else
            timers.push_back(std::move(t));
        settle();
    }

    // Drops retired entries and releases what they held, unless update is
    // running (it settles when it ends). Releasing may run destructors that
    // call back into the scheduler, so the lists are consistent first.
    void settle() {
        if (updating || !dirty) return;
        dirty = false;
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                      updates.end());
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                     timers.end());
        std::vector<Ref*> release;
        release.swap(releaseLater);
        for (Ref* r : release) r->release();
    }

    // Calls the timer once; false when it has ended or was removed.
    bool fire(Timer& t, float dt) {
        t.calls++;
        if (t.ref)
            (t.ref->*t.selector)(dt);
        else
            t.callback(dt);
        if (t.removed) return false;
        if (t.repeat != kRepeatForever && t.calls > t.repeat) {
            retire(t);
            return false;
        }
        return true;
    }

    void advance(Timer& t, float dt) {
        t.elapsed += dt;
        if (t.delayPending) {
            if (!timeReached(t.elapsed, t.delay)) return;
            t.elapsed = std::max(0.0, t.elapsed - t.delay);
            t.delayPending = false;
            if (!fire(t, static_cast<float>(t.delay))) return;
            if (t.interval <= 0) return;  // every-frame timers: once per frame
        } else if (t.interval <= 0) {
            t.elapsed = 0;
            fire(t, dt);
            return;
        }
        while (timeReached(t.elapsed, t.interval)) {
            t.elapsed = std::max(0.0, t.elapsed - t.interval);
            if (!fire(t, static_cast<float>(t.interval))) return;
        }
    }
};

Scheduler::Scheduler() : _impl(new Impl) {}

Scheduler::~Scheduler() {
    unscheduleAll();
    delete _impl;
}

void Scheduler::update(float dt) {
    Impl& s = *_impl;
    if (s.updating) {
        logError("scheduler", "update called from inside a scheduled callback; ignored");
        return;
    }
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(s.functionsMutex);
        functions.swap(s.functions);
    }
    for (auto& fn : functions) fn();

    if (!(dt >= 0.f) || std::isinf(dt)) {
        logWarning("scheduler", "frame time " + std::to_string(dt) + " treated as 0");
        dt = 0.f;
    }
    dt *= _timeScale;

    s.updating = true;
    // The lists do not grow while updating (new entries wait in the pending
    // lists), so indices stay valid across callbacks.
    for (size_t i = 0; i < s.updates.size(); ++i) {
        UpdateEntry& e = s.updates[i];
        if (e.removed || e.state->paused) continue;
        if (e.node)
            e.node->update(dt);
        else
            e.callback(dt);
    }
    for (size_t i = 0; i < s.timers.size(); ++i) {
        Timer& t = *s.timers[i];
        if (t.removed || t.state->paused) continue;
        s.advance(t, dt);
    }
    s.updating = false;

    for (auto& e : s.pendingUpdates)
        if (!e.removed) s.insertUpdate(std::move(e));
    s.pendingUpdates.clear();
    for (auto& t : s.pendingTimers)
        if (!t->removed) s.timers.push_back(std::move(t));
    s.pendingTimers.clear();
    s.settle();
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target || key.empty()) {
        logError("scheduler", "schedule needs a callback, a target and a key; ignored");
        return;
    }
    auto t = newTimer(target, interval, repeat, delay);
    t->key = key;
    t->callback = callback;
    _impl->addTimer(std::move(t), paused);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!selector || !target) {
        logError("scheduler", "schedule needs a member function and a target; ignored");
        return;
    }
    auto t = newTimer(target, interval, repeat, delay);
    t->selector = selector;
    t->ref = target;
    _impl->addTimer(std::move(t), paused);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = _impl->findClosure(key, target)) _impl->retire(*t);
    _impl->settle();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* t = _impl->findMember(selector, target)) _impl->retire(*t);
    _impl->settle();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _impl->findClosure(key, target) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return _impl->findMember(selector, target) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) {
        logError("scheduler", "scheduleUpdate of a null node; ignored");
        return;
    }
    UpdateEntry e;
    e.target = target;
    e.node = target;
    e.priority = priority;
    _impl->addUpdate(std::move(e), paused);
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!callback || !target) {
        logError("scheduler", "scheduleUpdate needs a callback and a target; ignored");
        return;
    }
    UpdateEntry e;
    e.target = target;
    e.callback = callback;
    e.priority = priority;
    _impl->addUpdate(std::move(e), paused);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (TargetState* state = _impl->findState(target)) _impl->retireUpdatesOf(target, *state);
    _impl->settle();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetState* state = _impl->findState(target);
    if (!state) return;
    // Retiring the last entry drops the state, so the timers are taken first.
    const std::vector<Timer*> timers = state->timers;
    _impl->retireUpdatesOf(target, *state);
    for (Timer* t : timers) _impl->retire(*t);
    _impl->settle();
}

void Scheduler::unscheduleAll() {
    _impl->forEachUpdate([&](UpdateEntry& e) { _impl->retire(e); });
    _impl->forEachTimer([&](Timer& t) { _impl->retire(t); });
    _impl->settle();
}

void Scheduler::pauseTarget(void* target) {
    if (TargetState* state = _impl->findState(target)) state->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetState* state = _impl->findState(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    const TargetState* state = _impl->findState(target);
    return state && state->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_impl->functionsMutex);
    _impl->functions.push_back(std::move(fn));
}

}  // namespace engine
