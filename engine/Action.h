#pragma once
// Base classes of actions. An action is given a target with
// startWithTarget, then stepped by the action manager with step(dt) until
// isDone(). Interval actions map elapsed time to update(t) with t in [0,1];
// the last step always calls update(1), so an action ends exactly at its
// target value. Every step, the first included, advances the elapsed time
// by dt: a 1 s action stepped with dt = 1/60 ends on its 60th step. Instant
// actions do their work in update(1) on their first step.
//
// stop() ends the action's run and clears its target; the action manager
// calls it once, when the action is done or when it is removed early.
// Composite actions (sequence, repeat, ...) stop their running parts, and
// check their target after each part, so a part that stops its own
// composite (a call-function that stops all actions) ends the run at once.

#include "engine/Ref.h"

namespace engine {

class Node;

// Actions start on a cache line: a running action's step reads its first
// line (and a small action is no more than that).
class alignas(64) Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;  // null where an action has no reverse

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target) { _target = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float _duration = 0.f;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(_elapsed); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    friend class RepeatForever;
    double _elapsed = 0.0;  // summed in double so float frame times add up
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    bool _done = false;
};

}  // namespace engine
