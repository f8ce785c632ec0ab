#pragma once
// Easing: runs an inner interval action over the same duration with its
// time bent by a curve. Eases nest (an ease of an ease bends twice). The
// curves go from exactly 0 at the start to exactly 1 at the end.

#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> _inner;
};

// 1 - cos(t * pi / 2): starts slowly.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseSineOut of the reversed action

protected:
    float ease(float t) const override;
};

// sin(t * pi / 2): ends slowly.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseSineIn of the reversed action

protected:
    float ease(float t) const override;
};

// (1 - cos(t * pi)) / 2: slow at both ends.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
