#pragma once
// Actions that act at once, on their first step: call a function, remove
// the target, show or hide it.

#include <functional>

#include "engine/Action.h"

namespace engine {

class Node;

// Member functions for CallFunc, as in
//   CallFunc::create(this, callfunc_selector(MyNode::done))
using SEL_CALLFUNC = void (Ref::*)();
#define callfunc_selector(_SELECTOR) static_cast<::engine::SEL_CALLFUNC>(&_SELECTOR)

// Calls a closure, or a member function of a Ref (which the action retains
// for as long as it lives). Its reverse is a copy.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    static CallFunc* create(Ref* target, SEL_CALLFUNC selector);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    ~CallFunc() override;
    std::function<void()> _func;
    Ref* _selectorTarget = nullptr;
    SEL_CALLFUNC _selector = nullptr;
};

// Calls a closure with the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    std::function<void(Node*)> _func;
};

// removeFromParentAndCleanup(true) on the target.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float t) override;
};

}  // namespace engine
