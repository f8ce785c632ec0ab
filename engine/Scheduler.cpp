#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {
namespace {

struct UpdateEntry {
    void* target = nullptr;
    Node* node = nullptr;  // retained; null for closures
    SchedulerFunc callback;
    int priority = 0;
    bool removed = false;
};

struct Timer {
    void* target = nullptr;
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

struct TargetState {
    bool paused = false;
    unsigned updates = 0;  // live entries of each kind
    unsigned timers = 0;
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
        if (it == targets.end()) it = targets.emplace(target, TargetState{paused, 0, 0}).first;
        return it->second;
    }

    bool isPaused(const void* target) const {
        auto it = targets.find(target);
        return it != targets.end() && it->second.paused;
    }

    void forget(void* target, bool update) {
        auto it = targets.find(target);
        if (it == targets.end()) return;
        unsigned& count = update ? it->second.updates : it->second.timers;
        if (count > 0) --count;
        if (it->second.updates == 0 && it->second.timers == 0) targets.erase(it);
    }

    void retire(UpdateEntry& e) {
        if (e.removed) return;
        e.removed = true;
        dirty = true;
        if (e.node) releaseLater.push_back(e.node);
        forget(e.target, true);
    }

    void retire(Timer& t) {
        if (t.removed) return;
        t.removed = true;
        dirty = true;
        if (t.ref) releaseLater.push_back(t.ref);
        forget(t.target, false);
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
        Timer* found = nullptr;
        forEachTimer([&](Timer& t) {
            if (!found && !t.ref && t.target == target && t.key == key) found = &t;
        });
        return found;
    }

    Timer* findMember(SEL_SCHEDULE selector, const Ref* target) {
        Timer* found = nullptr;
        forEachTimer([&](Timer& t) {
            if (!found && t.ref && t.ref == target && t.selector == selector) found = &t;
        });
        return found;
    }

    void insertUpdate(UpdateEntry&& e) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), e.priority,
                                    [](int p, const UpdateEntry& x) { return p < x.priority; });
        updates.insert(pos, std::move(e));
    }

    void addUpdate(UpdateEntry&& e, bool paused) {
        stateFor(e.target, paused).updates++;  // before the old entry may empty the state
        if (e.node) e.node->retain();          // before the old entry lets go of the same node
        forEachUpdate([&](UpdateEntry& old) {
            if (old.target == e.target) retire(old);
        });
        if (updating)
            pendingUpdates.push_back(std::move(e));
        else
            insertUpdate(std::move(e));
        settle();
    }

    void addTimer(std::unique_ptr<Timer> t, bool paused) {
        Timer* old = t->ref ? findMember(t->selector, t->ref) : findClosure(t->key, t->target);
        stateFor(t->target, paused).timers++;  // before the old entry may empty the state
        if (t->ref) t->ref->retain();          // before the old entry lets go of the same object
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
        if (e.removed || s.isPaused(e.target)) continue;
        if (e.node)
            e.node->update(dt);
        else
            e.callback(dt);
    }
    for (size_t i = 0; i < s.timers.size(); ++i) {
        Timer& t = *s.timers[i];
        if (t.removed || s.isPaused(t.target)) continue;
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
    _impl->forEachUpdate([&](UpdateEntry& e) {
        if (e.target == target) _impl->retire(e);
    });
    _impl->settle();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!_impl->targets.count(target)) return;
    _impl->forEachUpdate([&](UpdateEntry& e) {
        if (e.target == target) _impl->retire(e);
    });
    _impl->forEachTimer([&](Timer& t) {
        if (t.target == target) _impl->retire(t);
    });
    _impl->settle();
}

void Scheduler::unscheduleAll() {
    _impl->forEachUpdate([&](UpdateEntry& e) { _impl->retire(e); });
    _impl->forEachTimer([&](Timer& t) { _impl->retire(t); });
    _impl->settle();
}

void Scheduler::pauseTarget(void* target) {
    auto it = _impl->targets.find(target);
    if (it != _impl->targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = _impl->targets.find(target);
    if (it != _impl->targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const { return _impl->isPaused(target); }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_impl->functionsMutex);
    _impl->functions.push_back(std::move(fn));
}

}  // namespace engine
