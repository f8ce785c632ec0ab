/*
 * Implements the actions whose whole effect happens in one update. Each update first tests
 * _target, which is null before the start and after stop, so a stopped action does nothing. The
 * two call actions run code that may release the action itself, so they hold what the call needs
 * in locals.
 */
#include "engine/ActionInstant.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& func) {
    if (!func) {
        logError("actions", "CallFunc: the function is empty");
        return nullptr;
    }
    auto* a = new CallFunc();
    a->_func = func;
    return finishCreate(a, true);
}

CallFunc* CallFunc::create(Ref* target, SEL_CALLFUNC selector) {
    if (!target || !selector) {
        logError("actions", "CallFunc: the target or member function is null");
        return nullptr;
    }
    auto* a = new CallFunc();
    a->_selectorTarget = target;
    a->_selector = selector;
    // Paired with the release in the destructor; _selectorTarget is a plain pointer and holds
    // nothing by itself.
    target->retain();
    return finishCreate(a, true);
}

CallFunc::~CallFunc() {
    if (_selectorTarget) _selectorTarget->release();
}

CallFunc* CallFunc::clone() const {
    // A set _selectorTarget marks the member function form; otherwise the action holds a closure.
    return _selectorTarget ? create(_selectorTarget, _selector) : create(_func);
}

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
    if (!_target) return;
    if (_selectorTarget) {
        // The call may release this action, whose destructor drops its hold on the object; this
        // reference keeps the object alive until the member function returns.
        RefPtr<Ref> keep(_selectorTarget);
        (_selectorTarget->*_selector)();
    } else {
        // A copy: the call may stop and release this action.
        std::function<void()> func = _func;
        func();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    if (!func) {
        logError("actions", "CallFuncN: the function is empty");
        return nullptr;
    }
    auto* a = new CallFuncN();
    a->_func = func;
    return finishCreate(a, true);
}

CallFuncN* CallFuncN::clone() const { return create(_func); }

CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::update(float) {
    if (!_target) return;
    // Copied for the same reason as in CallFunc: the closure must outlive an action released
    // during its own call.
    std::function<void(Node*)> func = _func;
    func(_target);
}

RemoveSelf* RemoveSelf::create() { return finishCreate(new RemoveSelf(), true); }

RemoveSelf* RemoveSelf::clone() const { return create(); }

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(true);
}

Show* Show::create() { return finishCreate(new Show(), true); }

Show* Show::clone() const { return create(); }

// Show and Hide create each other here, so reversing twice gives the first kind again.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return finishCreate(new Hide(), true); }

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

}  // namespace engine
