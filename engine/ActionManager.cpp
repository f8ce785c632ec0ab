#include "engine/ActionManager.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// A target's actions in the order they were added; null where an action
// left. The first few sit in the element itself, so stepping a target with
// one or two actions reads no separate list.
class ActionList {
public:
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Action*& operator[](size_t i) { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }
    Action* operator[](size_t i) const { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }

    void push_back(Action* a) {
        if (_size < kInPlace)
            _inPlace[_size] = a;
        else
            _more.push_back(a);
        ++_size;
    }

    // Drops the null slots, keeping the order of the rest.
    void removeNulls() {
        size_t kept = 0;
        for (size_t i = 0; i < _size; ++i)
            if (Action* a = (*this)[i]) (*this)[kept++] = a;
        _size = kept;
        _more.resize(kept > kInPlace ? kept - kInPlace : 0);
    }

private:
    static constexpr size_t kInPlace = 2;
    Action* _inPlace[kInPlace] = {};
    std::vector<Action*> _more;
    size_t _size = 0;
};

struct Element {
    Node* target = nullptr;  // retained while the element exists
    bool paused = false;
    bool changed = false;    // an action left; listed in Impl::changed
    ActionList actions;      // retained
};

}  // namespace

struct ActionManager::Impl {
    std::vector<Element*> elements;  // in order of first action
    std::unordered_map<const Node*, Element*> byTarget;
    std::unordered_set<const Action*> running;
    std::vector<Element*> changed;  // elements with a null slot
    std::vector<Ref*> releaseLater;
    bool updating = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Takes the action out of slot i and stops it. The slot is cleared
    // first, so whatever stop() does cannot find the action again.
    void removeAt(Element* e, size_t i) {
        Action* a = e->actions[i];
        if (!a) return;
        e->actions[i] = nullptr;
        running.erase(a);
        releaseLater.push_back(a);
        if (!e->changed) {
            e->changed = true;
            changed.push_back(e);
        }
        a->stop();
    }

    template <class Pred>
    void removeFrom(Element* e, Pred pred, bool firstOnly) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            Action* a = e->actions[i];
            if (a && pred(a)) {
                removeAt(e, i);
                if (firstOnly) break;
            }
        }
        settle();
    }

    // Compacts the lists of the elements an action left, drops targets
    // without actions, then releases what left. Not while update runs (it
    // settles when it ends).
    void settle() {
        if (updating || changed.empty()) return;
        std::vector<Element*> emptied;
        for (Element* e : changed) {
            e->changed = false;
            e->actions.removeNulls();
            if (e->actions.empty()) {
                byTarget.erase(e->target);
                releaseLater.push_back(e->target);
                emptied.push_back(e);
            }
        }
        changed.clear();
        if (!emptied.empty()) {
            // By address, so the other elements are not read.
            std::sort(emptied.begin(), emptied.end(), std::less<Element*>());
            auto gone = [&](Element* e) {
                return std::binary_search(emptied.begin(), emptied.end(), e, std::less<Element*>());
            };
            elements.erase(std::remove_if(elements.begin(), elements.end(), gone), elements.end());
            for (Element* e : emptied) delete e;
        }
        std::vector<Ref*> release;
        release.swap(releaseLater);
        for (Ref* r : release) r->release();
    }
};

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("actions", "addAction needs an action and a target; ignored");
        return;
    }
    Impl& m = *_impl;
    if (m.running.count(action)) {
        logError("actions", "the action is already running; run a clone instead");
        return;
    }
    Element* e = m.find(target);
    if (!e) {
        e = new Element;
        e->target = target;
        e->paused = paused;
        target->retain();
        m.elements.push_back(e);
        m.byTarget.emplace(target, e);
    }
    action->retain();
    m.running.insert(action);
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    Impl& m = *_impl;
    for (size_t i = 0; i < m.elements.size(); ++i) {
        Element* e = m.elements[i];
        for (size_t j = 0; j < e->actions.size(); ++j) m.removeAt(e, j);
    }
    m.settle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = _impl->find(target)) _impl->removeFrom(e, [](Action*) { return true; }, false);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !_impl->running.count(action)) return;
    if (Element* e = _impl->find(action->getOriginalTarget()))
        _impl->removeFrom(e, [action](Action* a) { return a == action; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* e = _impl->find(target)) _impl->removeFrom(e, [tag](Action* a) { return a->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Element* e = _impl->find(target)) _impl->removeFrom(e, [tag](Action* a) { return a->getTag() == tag; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* e = _impl->find(target))
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (Action* a = e->actions[i]; a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = _impl->find(target);
    size_t n = 0;
    if (e)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i]) ++n;
    return n;
}

size_t ActionManager::getNumberOfTargets() const {
    size_t n = 0;
    for (const Element* e : _impl->elements)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i]) {
                ++n;
                break;
            }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = _impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = _impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = _impl->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    Impl& m = *_impl;
    if (m.updating) {
        logError("actions", "update called from inside an action; ignored");
        return;
    }
    if (!(dt >= 0.f) || dt > 1e30f) dt = 0.f;
    m.updating = true;
    // Elements and actions added while stepping are appended and not
    // stepped before the next frame; removed ones leave a null slot and are
    // released when the step is over, so nothing is freed under a callback.
    const size_t elementCount = m.elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = m.elements[i];
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            if (e->actions[j] == a && a->isDone()) m.removeAt(e, j);
        }
    }
    m.updating = false;
    m.settle();
}

}  // namespace engine
