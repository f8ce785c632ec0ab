#pragma once
// Actions that take time: move, scale, fade, rotate, tint, delay, and the
// composites sequence, spawn, repeat and repeat-forever.
//
// The "To" actions read their start value from the target when they start
// and end exactly at the given value; the "By" actions end at start + delta
// (start * factor for ScaleBy). A MoveBy adds its offset to position
// changes made by others while it runs, so two MoveBys on one node add up.
// create() yields null (with a logged error) for a negative or non-finite
// duration and for missing parts.

#include <cstdint>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _previous;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _end, _start;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // null when a factor is 0
    void startWithTarget(Node* target) override;

protected:
    float _factorX = 1.f, _factorY = 1.f;
};

// From the target's opacity when it starts to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _end = 255, _start = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn
};

// Turns to an angle in degrees the short way: from the current angle taken
// modulo 360, through at most 180 degrees (from 350 to 10 it turns +20, not
// -340). At the end the rotation is exactly the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _end = 0.f, _start = 0.f, _diff = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _delta = 0.f, _start = 0.f;
};

// Turns to the x, y, z angles of Node::setRotation3D, each the short way as
// RotateTo does; ends exactly at the given angles.
class RotateTo3D : public ActionInterval {
public:
    static RotateTo3D* create(float duration, const Vec3& degrees);
    RotateTo3D* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec3 _end, _start, _diff;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _end, _start;
};

// Adds to each colour channel; the result is kept within 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t _dr = 0, _dg = 0, _db = 0;
    Color3B _start;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}
};

// Runs its actions one after the other; its duration is their sum. All the
// parts that end within one step run in that step, in order, so a sequence
// of instant actions runs completely in one frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c, nullptr): the list ends at the first null.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(listUntilNull({first, static_cast<FiniteTimeAction*>(more)...}));
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    Sequence* clone() const override;
    Sequence* reverse() const override;  // null when a part has no reverse
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    static std::vector<FiniteTimeAction*> listUntilNull(std::initializer_list<FiniteTimeAction*> list);

protected:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        double end;  // the sequence's time at which the part ends
    };
    std::vector<Part> _parts;
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions side by side; its duration is the longest of theirs.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(Sequence::listUntilNull({first, static_cast<FiniteTimeAction*>(more)...}));
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

// Runs its action `times` times in a row (0: not at all).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _completed = 0;
};

// Runs its action again and again until stopped; time left over when a
// round ends goes to the next round. A round of zero duration runs once a
// frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
