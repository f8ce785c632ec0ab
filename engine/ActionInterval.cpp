/*
 * Implements the timed actions and the composites built from them. A simple action reads the
 * node's state in startWithTarget, and its update(t) computes the value from that start, not from
 * the last frame's value, so rounding does not pile up. Sequence, Spawn and Repeat turn t back
 * into seconds and drive their parts with startWithTarget, update and stop, without using the
 * parts' step. RepeatForever has no total length, so it steps its inner action directly. A
 * composite that finds _target null after a part's update has been stopped by that part and must
 * leave at once.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

const char* const kTag = "actions";

// At t = 1 rounding may leave this slightly off b, so the updates that use it set their end value
// directly on the last step.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds, then limits to 0..255 before the cast, which would otherwise wrap: 300 becomes 255, not
// 44. The bounds are long to match the result of lround, as std::clamp needs a single type.
uint8_t toChannel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Rounding in the composites' time sums can put a part's fraction slightly outside 0..1; this
// brings it back.
float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// The short way from `from` to `to`: a start equal to `from` modulo 360 and
// a turn of at most 180 degrees either way.
void shortTurn(float from, float to, float* start, float* diff) {
    *start = std::fmod(from, 360.f);
    // From 350 to 10 the difference is -340, which becomes +20 below, so the turn runs from 350 up
    // to 370. A difference of exactly 180 or -180 keeps its sign.
    float d = std::fmod(to - *start, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    *diff = d;
}

// Parts of a composite must be finite: a RepeatForever never ends.
bool validParts(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    // An empty list passes, so a composite without parts can be made; its duration is 0.
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logError(kTag, std::string(what) + ": a part is null");
            return false;
        }
        if (dynamic_cast<RepeatForever*>(a)) {
            logError(kTag, std::string(what) + ": a RepeatForever cannot be a part (it never ends)");
            return false;
        }
    }
    return true;
}

// Clones every part, so that the copy and the original share no target or elapsed time and can run
// at once.
template <class T>
std::vector<FiniteTimeAction*> clonedParts(const std::vector<RefPtr<T>>& parts) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& p : parts) out.push_back(p->clone());
    return out;
}

}  // namespace

// --- MoveBy / MoveTo ---------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->_delta = delta;
    return finishCreate(a, a->initWithDuration(duration));
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

// The target must not be null, since its position is read here. This holds for the other actions
// that read their start from the node.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever the node moved since the last update shifts the start. If this action left x at 100
    // and it is now 105, _start.x grows by 5. Two MoveBy actions on one node therefore add up
    // instead of overwriting each other.
    _start += _target->getPosition() - _previous;  // moves made by others meanwhile
    Vec2 p = t >= 1.f ? _start + _delta : _start + _delta * t;
    _target->setPosition(p);
    _previous = p;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->_end = position;
    return finishCreate(a, a->initWithDuration(duration));
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // Sets positions on a fixed line from the start, so moves made by others during the run are
    // overwritten, unlike in MoveBy.
    _target->setPosition(t >= 1.f ? _end : Vec2(lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t)));
}

// --- ScaleTo / ScaleBy ---------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->_endX = scaleX;
    a->_endY = scaleY;
    return finishCreate(a, a->initWithDuration(duration));
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    if (t >= 1.f)
        _target->setScale(_endX, _endY);
    else
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->_factorX = factorX;
    a->_factorY = factorY;
    return finishCreate(a, a->initWithDuration(duration));
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of zero cannot be undone by any other factor, and dividing by it would give
    // infinity.
    if (_factorX == 0.f || _factorY == 0.f) return nullptr;
    return create(_duration, 1.f / _factorX, 1.f / _factorY);
}

// The end is known only now: a node at scale 2 with factor 3 gets the end 6. The base call must
// come first because it reads the start scales, and ScaleTo's fields then hold an ordinary run.
// Each new start computes the end again.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// --- fades -------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->_end = opacity;
    return finishCreate(a, a->initWithDuration(duration));
}

FadeTo* FadeTo::clone() const { return create(_duration, _end); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fades start from the opacity the node has now. A FadeIn on a node at 100 runs from 100 to
    // 255 and does not jump to 0 first.
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    _target->setOpacity(t >= 1.f ? _end : toChannel(lerp(_start, _end, t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->_end = 255;
    return finishCreate(a, a->initWithDuration(duration));
}

FadeIn* FadeIn::clone() const { return create(_duration); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->_end = 0;
    return finishCreate(a, a->initWithDuration(duration));
}

FadeOut* FadeOut::clone() const { return create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- rotations -----------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->_end = degrees;
    // An infinite or NaN angle is refused because fmod in shortTurn would turn it into a NaN
    // rotation.
    return finishCreate(a, a->initWithDuration(duration) && std::isfinite(degrees));
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shortTurn(target->getRotation(), _end, &_start, &_diff);
}

void RotateTo::update(float t) {
    if (!_target) return;
    // The last step sets _end itself, not _start + _diff, which may differ from it by whole turns:
    // 370 in the example of 350 to 10.
    _target->setRotation(t >= 1.f ? _end : _start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* a = new RotateBy();
    a->_delta = deltaDegrees;
    return finishCreate(a, a->initWithDuration(duration) && std::isfinite(deltaDegrees));
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

// The delta is used as given and is not shortened, so 720 makes two full turns where RotateTo
// would take the short way.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (!_target) return;
    _target->setRotation(t >= 1.f ? _start + _delta : _start + _delta * t);
}

RotateTo3D* RotateTo3D::create(float duration, const Vec3& degrees) {
    auto* a = new RotateTo3D();
    a->_end = degrees;
    bool finite = std::isfinite(degrees.x) && std::isfinite(degrees.y) && std::isfinite(degrees.z);
    return finishCreate(a, a->initWithDuration(duration) && finite);
}

RotateTo3D* RotateTo3D::clone() const { return create(_duration, _end); }

void RotateTo3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis takes its own short way, independently of the other two.
    Vec3 from = target->getRotation3D();
    shortTurn(from.x, _end.x, &_start.x, &_diff.x);
    shortTurn(from.y, _end.y, &_start.y, &_diff.y);
    shortTurn(from.z, _end.z, &_start.z, &_diff.z);
}

void RotateTo3D::update(float t) {
    if (!_target) return;
    _target->setRotation3D(t >= 1.f ? _end : _start + _diff * t);
}

// --- tints ---------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->_end = color;
    return finishCreate(a, a->initWithDuration(duration));
}

TintTo* TintTo::clone() const { return create(_duration, _end); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    if (t >= 1.f) {
        _target->setColor(_end);
        return;
    }
    _target->setColor(Color3B(toChannel(lerp(_start.r, _end.r, t)), toChannel(lerp(_start.g, _end.g, t)),
                              toChannel(lerp(_start.b, _end.b, t))));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new TintBy();
    a->_dr = deltaRed;
    a->_dg = deltaGreen;
    a->_db = deltaBlue;
    return finishCreate(a, a->initWithDuration(duration));
}

TintBy* TintBy::clone() const { return create(_duration, _dr, _dg, _db); }

TintBy* TintBy::reverse() const {
    return create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg), static_cast<int16_t>(-_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintBy::update(float t) {
    if (!_target) return;
    // Computed from _start each time, so a channel held at a limit on one step loses nothing for
    // the next. The last step needs no case of its own, since a whole-number delta times 1 is
    // exact.
    _target->setColor(Color3B(toChannel(_start.r + _dr * t), toChannel(_start.g + _dg * t),
                              toChannel(_start.b + _db * t)));
}

// --- DelayTime -----------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    return finishCreate(a, a->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const { return create(_duration); }

// A pause is the same in both directions; having a reverse lets a Sequence that contains one be
// reversed.
DelayTime* DelayTime::reverse() const { return create(_duration); }

// --- Sequence ------------------------------------------------------------------

std::vector<FiniteTimeAction*> Sequence::listUntilNull(std::initializer_list<FiniteTimeAction*> list) {
    // Takes the parts up to the first null, so a list may end with a null marker; anything after
    // it is ignored.
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : list) {
        if (!a) break;
        out.push_back(a);
    }
    return out;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    bool ok = validParts(actions, "Sequence");
    double total = 0;
    if (ok) {
        s->_parts.reserve(actions.size());
        for (FiniteTimeAction* a : actions) {
            total += a->getDuration();
            // Each part stores the time at which it ends, summed in double. Parts of 0.5 s and 1.5
            // s get the ends 0.5 and 2.0, and a zero-length part gets the same end as the part
            // before it.
            s->_parts.push_back(Part{a, total});
        }
    }
    return finishCreate(s, ok && s->initWithDuration(static_cast<float>(total)));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (const Part& p : _parts) parts.push_back(p.action->clone());
    return create(parts);
}

// Reverses the order as well as each part. One part without a reverse, such as RemoveSelf, makes
// the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return create(parts);
}

// Starts no part yet. Each part starts when its turn comes in update, so it reads the state that
// the parts before it left on the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    ActionInterval::stop();
    // Only the part under way needs a stop: earlier ones were stopped as they ended, and later
    // ones never started.
    if (_currentStarted && _current < _parts.size()) {
        _currentStarted = false;
        _parts[_current].action->stop();
    }
}

void Sequence::update(float t) {
    const double now = t >= 1.f ? _duration : static_cast<double>(t) * _duration;
    // One update may finish several parts, so a long frame skips none: each passed part is
    // started, given its final update(1) and stopped in order. An instant part runs in the same
    // update in which the part before it ends.
    while (_target && _current < _parts.size()) {
        FiniteTimeAction* part = _parts[_current].action.get();
        if (!_currentStarted) {
            part->startWithTarget(_target);
            _currentStarted = true;
        }
        const double end = _parts[_current].end;
        // The test on t finishes all remaining parts on the last step, even if the float duration
        // rounds to less than the double sum in end.
        if (t >= 1.f || timeReached(now, end)) {
            part->update(1.f);
            if (!_target) return;  // the part stopped this sequence
            // The position moves on before part->stop(), so a stop of the sequence made from
            // inside that call does not stop the part again.
            _currentStarted = false;
            ++_current;
            part->stop();
            continue;
        }
        const double length = part->getDuration();
        // end - length is the part's start. With parts of 0.5 s and 1.5 s at 1.0 s, the second
        // gets (1.0 - 0.5) / 1.5, about 0.33.
        part->update(clamp01((now - (end - length)) / length));
        return;
    }
}

// --- Spawn ---------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    bool ok = validParts(actions, "Spawn");
    float longest = 0.f;
    if (ok)
        for (FiniteTimeAction* a : actions) {
            s->_actions.emplace_back(a);
            longest = std::max(longest, a->getDuration());
        }
    // Must have one entry per action, since stop and update index both lists together.
    s->_finished.assign(s->_actions.size(), false);
    return finishCreate(s, ok && s->initWithDuration(longest));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

Spawn* Spawn::clone() const { return create(clonedParts(_actions)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (const auto& a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return create(parts);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // All parts start together, before any of them is updated, so they all read the node as it was
    // before the spawn changed it.
    for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    ActionInterval::stop();
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) {
            // Marked before the call, so a nested stop skips this part.
            _finished[i] = true;
            _actions[i]->stop();
        }
}

void Spawn::update(float t) {
    const double now = t >= 1.f ? _duration : static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* part = _actions[i].get();
        const double length = part->getDuration();
        // Shorter parts end early. With lengths of 1 s and 2 s at 1.5 s, the first gets its final
        // update(1) and is stopped, while the second gets 0.75.
        if (t >= 1.f || timeReached(now, length)) {
            part->update(1.f);
            // The mark is still unset at this point, so the spawn's own stop has already stopped
            // this part.
            if (!_target) return;  // the part stopped this spawn
            _finished[i] = true;
            part->stop();
        } else {
            part->update(clamp01(now / length));
        }
    }
}

// --- Repeat --------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    bool ok = validParts({action}, "Repeat");
    if (ok) {
        r->_inner = action;
        r->_times = times;
    }
    // Multiplied in double and rounded to float once.
    return finishCreate(r, ok && r->initWithDuration(static_cast<float>(double(action->getDuration()) * times)));
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    // With zero rounds the inner action is never started, and stop and update leave it alone too.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    ActionInterval::stop();
    if (_completed < _times) {
        // Counting all rounds as done marks the inner action as stopped, so a second stop does
        // nothing.
        _completed = _times;
        _inner->stop();
    }
}

void Repeat::update(float t) {
    if (!_target || _completed >= _times) return;
    const double length = _inner->getDuration();
    const double now = static_cast<double>(t) * _duration;
    unsigned due = _times;  // rounds that have ended by now
    // On the last step, or with zero-length rounds, all rounds are due; skipping the block also
    // avoids a division by zero.
    if (t < 1.f && length > 0) {
        double whole = std::floor(now / length);
        // Limited to _times before the cast, so a large quotient cannot overflow unsigned.
        due = whole >= _times ? _times : static_cast<unsigned>(whole);
        // The division may round to just under a whole number; this counts a round whose end
        // timeReached already accepts.
        if (due < _times && timeReached(now, (due + 1.0) * length)) ++due;
    }
    // Catches up on every round that is due, each with its own final update(1), stop and restart.
    // A new round reads the node afresh, so repeated MoveBy rounds continue from where the last
    // one ended.
    while (_completed < due) {
        _inner->update(1.f);
        if (!_target) return;  // the round stopped this repeat
        ++_completed;
        _inner->stop();
        if (_completed < _times) _inner->startWithTarget(_target);
    }
    // Reached only when a round is still open, which means length is above zero. With four rounds
    // of 0.5 s at 1.2 s, two are complete and the third gets (1.2 - 1.0) / 0.5 = 0.4.
    if (_completed < _times) _inner->update(clamp01((now - _completed * length) / length));
}

// --- RepeatForever ---------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    bool ok = action != nullptr;
    if (!ok) logError(kTag, "RepeatForever: the action is null");
    r->_inner = action;
    return finishCreate(r, ok);
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // Read before the base clears _target, so the inner action is stopped once per run.
    bool running = _target != nullptr;
    ActionInterval::stop();
    if (running) _inner->stop();
}

// Replaces the inherited step and never sets _done, so isDone stays false and the action runs
// until it is stopped from outside or by its own inner action.
void RepeatForever::step(float dt) {
    if (!_target) return;
    if (dt > 0.f) _elapsed += dt;
    _inner->step(dt);
    while (_target && _inner->isDone()) {
        // Time past the end of a round goes into the next one, so the rhythm does not drift with
        // the frame rate. With 0.5 s rounds and a step of 1.25 s, 0.75 s is left after the first
        // round and 0.25 s after the second. It must be read before the restart, which sets
        // _elapsed to zero.
        double over = std::max(0.0, _inner->_elapsed - _inner->_duration);
        _inner->stop();
        _inner->startWithTarget(_target);
        // Without this exit a zero-length round would be done again at once and the loop would
        // never end.
        if (timeReached(0.0, _inner->getDuration())) break;  // zero-length rounds: one a frame
        _inner->step(static_cast<float>(over));
    }
}

}  // namespace engine
