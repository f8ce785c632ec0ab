#pragma once
// The battle's clock. The battle scene ticks it once per frame; battle
// objects read its statics instead of the engine's frame delta.
//
// Two time bases: logic time = frame time x logicScale (0 freezes the
// battle), game time = logic time x timeScale (slow motion is 0.2). Guns run
// on logic time, movement and animation on game time. The clock also picks
// which kill list the next kill goes into, so slow-motion kills count apart.
//
// Threads: written on the main thread only; worker threads (bullets,
// gunners) read the values. Each value is a relaxed atomic, so a reader
// sees the old or the new value of each one, never a torn one.

#include <atomic>
#include <cstdint>
#include <vector>

// A value read and written like a plain variable, race-free across threads.
template <typename T>
class RelaxedValue {
public:
    constexpr RelaxedValue(T value) : _value(value) {}
    RelaxedValue(const RelaxedValue&) = delete;
    RelaxedValue& operator=(const RelaxedValue&) = delete;

    operator T() const { return _value.load(std::memory_order_relaxed); }
    T load() const { return _value.load(std::memory_order_relaxed); }
    // For pointer values: LogicTimer::_selected_kill->push_back(id).
    T operator->() const { return load(); }
    RelaxedValue& operator=(T value) {
        _value.store(value, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<T> _value;
};

class LogicTimer {
public:
    using KillList = std::vector<int32_t>;

    static RelaxedValue<float> timeScale;
    static RelaxedValue<float> logicScale;
    static RelaxedValue<float> currentPassLogic;
    static RelaxedValue<float> currentPassS;
    static RelaxedValue<float> currentPassSanim;
    static RelaxedValue<float> currentLogic;
    static RelaxedValue<float> currentS;
    static RelaxedValue<bool> timerAvailable;

    // Main thread only: filled by the kill bookkeeping, read at battle end.
    static KillList _kill_in_normal;
    static KillList _kill_in_slow;
    // The list the next kill goes into: one of the two above.
    static RelaxedValue<KillList*> _selected_kill;

    // One tick of frameSeconds. A frame longer than 0.05 s (compared in
    // double precision) counts as 0.01667 s.
    static void timerUpdate(float frameSeconds);
    // Negative or NaN scales are not stored, but the kill list is still
    // chosen from the value: above 0.96 (in double precision) the normal
    // list, otherwise the slow one.
    static void setTimeScale(float scale);
    static float getTimeScale() { return timeScale; }
    static void setLogicScale(float scale) { logicScale = scale; }
    static void setTimerAvailable(bool available) { timerAvailable = available; }
    // Zeroes the accumulated and last-tick game values and the accumulated
    // logic time; the last tick's logic seconds, the scales, the flag and
    // the kill lists stay.
    static void clearTimer();
    static float getCurrentS() { return currentS; }
    static float getCurrentPassS() { return currentPassS; }
};
