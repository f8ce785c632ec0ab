/*
 * Bends the time of an inner action. The inherited step counts the time, and update passes the
 * curved fraction straight to the inner action's update, so the inner action's own step and
 * elapsed time play no part. Starting and stopping are passed on to the inner action as well.
 */
#include "engine/ActionEase.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The curves are exact at the ends, whatever the rounding of cos and sin.
float bent(float t, double (*curve)(double)) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return static_cast<float>(curve(t));
}

double sineIn(double t) { return 1.0 - std::cos(t * kPi / 2); }
double sineOut(double t) { return std::sin(t * kPi / 2); }
double sineInOut(double t) { return 0.5 * (1.0 - std::cos(t * kPi)); }

// An `Ease` of the reversed inner action; null when the inner one has no reverse.
template <class Ease>
Ease* easeOfReverse(const ActionInterval& inner) {
    ActionInterval* r = inner.reverse();
    return r ? Ease::create(r) : nullptr;
}

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logError("actions", "ease of a null action");
        return false;
    }
    // The duration is copied here once; a later change to the inner action's duration is not
    // followed.
    if (!initWithDuration(action->getDuration())) return false;
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Read before the base clears _target, so a second stop does not reach the inner action.
    bool running = _target != nullptr;
    ActionInterval::stop();
    if (running) _inner->stop();
}

void ActionEase::update(float t) {
    if (_target) _inner->update(ease(t));
}

// Defines create and clone for one curve. clone copies the inner action too, so the two eases
// share no running state.
#define HOLDLINE_EASE_CREATE(Class)                                       \
    Class* Class::create(ActionInterval* action) {                       \
        auto* e = new (std::nothrow) Class();                            \
        return finishCreate(e, e && e->initWithAction(action));          \
    }                                                                    \
    Class* Class::clone() const { return create(_inner->clone()); }

HOLDLINE_EASE_CREATE(EaseSineIn)
HOLDLINE_EASE_CREATE(EaseSineOut)
HOLDLINE_EASE_CREATE(EaseSineInOut)
#undef HOLDLINE_EASE_CREATE

float EaseSineIn::ease(float t) const { return bent(t, sineIn); }
float EaseSineOut::ease(float t) const { return bent(t, sineOut); }
float EaseSineInOut::ease(float t) const { return bent(t, sineInOut); }

// Played backwards, one curve is the other: sineOut(t) = 1 - sineIn(1 - t). At t = 2/3 both sides
// are about 0.866.
ActionEase* EaseSineIn::reverse() const { return easeOfReverse<EaseSineOut>(*_inner); }
ActionEase* EaseSineOut::reverse() const { return easeOfReverse<EaseSineIn>(*_inner); }
EaseSineInOut* EaseSineInOut::reverse() const { return easeOfReverse<EaseSineInOut>(*_inner); }

}  // namespace engine
