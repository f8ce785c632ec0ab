/*
 * Keeps the clock of actions. startWithTarget resets a run, step turns elapsed time into a
 * fraction and passes it to the subclass's update, and isDone reports the flag that step set. The
 * base reverse methods return null, so a subclass without its own cannot be reversed.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(duration >= 0.f) || std::isinf(duration)) {
        logError("actions", "action duration " + std::to_string(duration) + " is not a time");
        return false;
    }
    _duration = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    if (dt > 0.f) _elapsed += dt;
    _done = timeReached(_elapsed, _duration);
    // A finished action takes 1 without dividing, which also covers a zero duration.
    float t = _done ? 1.f : static_cast<float>(std::min(1.0, _elapsed / _duration));
    update(t);
}

bool ActionInterval::isDone() const { return _done; }

ActionInterval* ActionInterval::reverse() const { return nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    // Set before update, so a step made from inside the call does not run the action twice.
    _done = true;
    update(1.f);
}

bool ActionInstant::isDone() const { return _done; }

ActionInstant* ActionInstant::reverse() const { return nullptr; }

}  // namespace engine
