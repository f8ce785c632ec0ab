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

// What the frame loop reads comes first. `paused` mirrors the target's
// state, so the loop does not look the state up for every entry.
struct UpdateEntry {
    bool removed = false;
    bool paused = false;
    bool retained = false;  // node retained while scheduled, else only around a call
    Node* node = nullptr;   // null for closures
    SchedulerFunc callback;
    void* target = nullptr;
    TargetState* state = nullptr;  // valid while the entry is not removed
    int priority = 0;
};

struct Timer {
    bool removed = false;
    bool paused = false;  // mirrors the target's state, as for UpdateEntry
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
// The state leads to the target's entries, so no call walks the lists.
struct TargetState {
    bool paused = false;
    UpdateEntry* update = nullptr;  // the live per-frame update, if any
    std::vector<Timer*> timers;     // live timers, in order of scheduling
};

// Below this many retired entries the lists wait for the next update to be
// compacted, whatever calls come meanwhile.
constexpr size_t kCompactAtLeast = 64;

}  // namespace

// Entries live on the heap and the lists hold their owners, so the targets'
// states point at them across inserts and compaction. A retired entry stays
// in its list, marked removed, until the lists are compacted: at the end of
// every update, or between updates once retired entries are at least half
// of all stored (so calls between frames stay cheap and the lists bounded).
// New per-frame updates wait in pendingUpdates, in arrival order, and join
// the sorted list at the start of the next update.
struct Scheduler::Impl {
    std::vector<std::unique_ptr<UpdateEntry>> updates;  // sorted by priority, then arrival
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates;  // in arrival order
    std::vector<std::unique_ptr<Timer>> timers;  // in order of scheduling
    std::vector<std::unique_ptr<Timer>> pendingTimers;  // scheduled while update runs
    std::unordered_map<const void*, TargetState> targets;
    std::vector<Ref*> releaseLater;
    size_t retired = 0;  // retired entries still in the lists
    bool updating = false;

    std::mutex functionsMutex;
    std::vector<std::function<void()>> functions;

    TargetState& stateFor(void* target, bool paused) {
        auto it = targets.find(target);
        if (it == targets.end()) it = targets.emplace(target, TargetState{paused, nullptr, {}}).first;
        return it->second;
    }

    TargetState* findState(const void* target) {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }

    void setPaused(TargetState& state, bool paused) {
        state.paused = paused;
        if (state.update) state.update->paused = paused;
        for (Timer* t : state.timers) t->paused = paused;
    }

    void dropIfUnused(const void* target, const TargetState& state) {
        if (!state.update && state.timers.empty()) targets.erase(target);
    }

    void retire(UpdateEntry& e) {
        if (e.removed) return;
        e.removed = true;
        ++retired;
        if (e.node && e.retained) releaseLater.push_back(e.node);
        if (e.state->update == &e) e.state->update = nullptr;
        dropIfUnused(e.target, *e.state);
    }

    void retire(Timer& t) {
        if (t.removed) return;
        t.removed = true;
        ++retired;
        if (t.ref) releaseLater.push_back(t.ref);
        std::vector<Timer*>& own = t.state->timers;
        auto at = std::find(own.begin(), own.end(), &t);
        if (at != own.end()) own.erase(at);
        dropIfUnused(t.target, *t.state);
    }

    template <class Fn>
    void forEachUpdate(Fn fn) {
        for (auto& e : updates)
            if (!e->removed) fn(*e);
        for (auto& e : pendingUpdates)
            if (!e->removed) fn(*e);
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

    void addUpdate(std::unique_ptr<UpdateEntry> e, bool paused) {
        TargetState& state = stateFor(e->target, paused);
        if (e->node && e->retained) e->node->retain();  // before the old entry lets go of the same node
        UpdateEntry* old = state.update;
        state.update = e.get();  // before the old entry may empty the state
        e->state = &state;
        e->paused = state.paused;
        if (old) retire(*old);
        pendingUpdates.push_back(std::move(e));
        settle();
    }

    void addTimer(std::unique_ptr<Timer> t, bool paused) {
        Timer* old = t->ref ? findMember(t->selector, t->ref) : findClosure(t->key, t->target);
        TargetState& state = stateFor(t->target, paused);
        state.timers.push_back(t.get());  // before the old entry may empty the state
        t->state = &state;
        t->paused = state.paused;
        if (t->ref) t->ref->retain();  // before the old entry lets go of the same object
        if (old) retire(*old);
        if (updating)
            pendingTimers.push_back(std::move(t));
        else
            timers.push_back(std::move(t));
        settle();
    }

    // The per-frame updates scheduled since the last update join the
    // sorted list: by priority, after those already there at equal
    // priority, among themselves in arrival order. Not while updating.
    void takePendingUpdates() {
        if (pendingUpdates.empty()) return;
        std::vector<std::unique_ptr<UpdateEntry>> arriving;
        arriving.reserve(pendingUpdates.size());
        for (auto& e : pendingUpdates) {
            if (e->removed)
                --retired;
            else
                arriving.push_back(std::move(e));
        }
        pendingUpdates.clear();
        auto byPriority = [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
            return a->priority < b->priority;
        };
        std::stable_sort(arriving.begin(), arriving.end(), byPriority);
        std::vector<std::unique_ptr<UpdateEntry>> merged;
        merged.reserve(updates.size() + arriving.size());
        std::merge(std::make_move_iterator(updates.begin()), std::make_move_iterator(updates.end()),
                   std::make_move_iterator(arriving.begin()), std::make_move_iterator(arriving.end()),
                   std::back_inserter(merged), byPriority);
        updates.swap(merged);
    }

    // Drops the retired entries from every list. Not while updating.
    void compact() {
        auto gone = [](const auto& entry) { return entry->removed; };
        updates.erase(std::remove_if(updates.begin(), updates.end(), gone), updates.end());
        pendingUpdates.erase(std::remove_if(pendingUpdates.begin(), pendingUpdates.end(), gone),
                             pendingUpdates.end());
        timers.erase(std::remove_if(timers.begin(), timers.end(), gone), timers.end());
        pendingTimers.erase(std::remove_if(pendingTimers.begin(), pendingTimers.end(), gone), pendingTimers.end());
        retired = 0;
    }

    // The end of every call between updates: compacts when retired entries
    // have grown to half of the lists, then releases what the retired
    // entries held. Releasing may run destructors that call back into the
    // scheduler; the lists and states are consistent by then.
    void settle() {
        if (updating) return;
        const size_t stored = updates.size() + pendingUpdates.size() + timers.size() + pendingTimers.size();
        if (retired >= kCompactAtLeast && retired * 2 >= stored) compact();
        releaseHeld();
    }

    void releaseHeld() {
        if (releaseLater.empty()) return;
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

    s.takePendingUpdates();
    s.updating = true;
    // The lists do not change while updating (new entries wait in the
    // pending lists, retired ones stay until compacted), so indices stay
    // valid across callbacks.
    for (size_t i = 0; i < s.updates.size(); ++i) {
        UpdateEntry& e = *s.updates[i];
        if (e.removed || e.paused) continue;
        if (e.node && e.retained) {
            e.node->update(dt);
        } else if (e.node) {
            RefPtr<Node> keep(e.node);
            e.node->update(dt);
        } else {
            e.callback(dt);
        }
    }
    for (size_t i = 0; i < s.timers.size(); ++i) {
        Timer& t = *s.timers[i];
        if (t.removed || t.paused) continue;
        s.advance(t, dt);
    }
    s.updating = false;

    for (auto& t : s.pendingTimers) s.timers.push_back(std::move(t));
    s.pendingTimers.clear();
    if (s.retired > 0) s.compact();
    s.releaseHeld();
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
    scheduleUpdate(target, priority, paused, true);
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused, bool retainTarget) {
    if (!target) {
        logError("scheduler", "scheduleUpdate of a null node; ignored");
        return;
    }
    auto e = std::make_unique<UpdateEntry>();
    e->target = target;
    e->node = target;
    e->retained = retainTarget;
    e->priority = priority;
    _impl->addUpdate(std::move(e), paused);
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!callback || !target) {
        logError("scheduler", "scheduleUpdate needs a callback and a target; ignored");
        return;
    }
    auto e = std::make_unique<UpdateEntry>();
    e->target = target;
    e->callback = callback;
    e->priority = priority;
    _impl->addUpdate(std::move(e), paused);
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetState* state = _impl->findState(target);
    if (state && state->update) _impl->retire(*state->update);
    _impl->settle();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetState* state = _impl->findState(target);
    if (!state) return;
    // Retiring the last entry drops the state, so the entries are taken first.
    UpdateEntry* update = state->update;
    const std::vector<Timer*> timers = state->timers;
    if (update) _impl->retire(*update);
    for (Timer* t : timers) _impl->retire(*t);
    _impl->settle();
}

void Scheduler::unscheduleAll() {
    _impl->forEachUpdate([&](UpdateEntry& e) { _impl->retire(e); });
    _impl->forEachTimer([&](Timer& t) { _impl->retire(t); });
    _impl->settle();
}

void Scheduler::pauseTarget(void* target) {
    if (TargetState* state = _impl->findState(target)) _impl->setPaused(*state, true);
}

void Scheduler::resumeTarget(void* target) {
    if (TargetState* state = _impl->findState(target)) _impl->setPaused(*state, false);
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
