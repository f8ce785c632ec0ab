#include "engine/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

struct Element {
    Node* target = nullptr;        // retained while the element exists
    std::vector<Action*> actions;  // retained; null where an action left
    bool paused = false;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<Element*> elements;  // in order of first action
    std::unordered_map<const Node*, Element*> byTarget;
    std::unordered_set<const Action*> running;
    std::vector<Ref*> releaseLater;
    bool updating = false;
    bool dirty = false;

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
        dirty = true;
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

    // Compacts the lists, drops targets without actions, then releases
    // what left. Not while update runs (it settles when it ends).
    void settle() {
        if (updating || !dirty) return;
        dirty = false;
        size_t kept = 0;
        for (Element* e : elements) {
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            if (e->actions.empty()) {
                byTarget.erase(e->target);
                releaseLater.push_back(e->target);
                delete e;
            } else {
                elements[kept++] = e;
            }
        }
        elements.resize(kept);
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
    if (Element* e = _impl->find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = _impl->find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfTargets() const {
    size_t n = 0;
    for (Element* e : _impl->elements)
        if (std::any_of(e->actions.begin(), e->actions.end(), [](Action* a) { return a; })) ++n;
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
