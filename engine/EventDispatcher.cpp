/*
 * Keeps the registered listeners and the touches in progress, and delivers custom events and
 * touches. Each custom event or new touch works on an ordered snapshot of retained listeners from
 * Impl::ordered, and askable is checked again before each call, so handlers may add, remove or
 * pause listeners meanwhile. Listeners that claim a touch in touchBegan are stored with it, and
 * only they are considered for its moves and its end. A claim is recorded twice, in the listener's
 * _claimed and in the touch's claimers, and unregister clears both.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

const char* const kTag = "events";

// The remaining elements keep their order, which the listener list needs because it stands for the
// order of registration.
template <class T>
void eraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// The new listener is autoreleased, so it must be registered or retained before the release pool
// drains.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    listener->_eventName = eventName;
    listener->_callback = std::move(callback);
    listener->autorelease();
    return listener;
}

struct EventDispatcher::Impl {
    // Registered listeners in order of registration; each holds one
    // reference taken at registration.
    std::vector<EventListener*> listeners;
    // Stamped on each registration to break ties between equal fixed priorities; a listener that
    // is removed and added again moves behind its equals.
    unsigned nextOrder = 1;
    // How many registered listeners each node has, so that the calls made
    // for every node entering, leaving or going (most have none) look the
    // node up instead of walking every listener.
    std::unordered_map<const Node*, size_t> perNode;

    // Tests only for an entry, so unregister has to erase a count that reaches 0; a zero left
    // behind would read as having listeners.
    bool hasListeners(const Node* node) const { return perNode.count(node) != 0; }

    struct ActiveTouch {
        Touch* touch;  // one reference, from began to ended/cancelled
        std::vector<EventListenerTouchOneByOne*> claimers;
    };
    std::unordered_map<int, ActiveTouch> touches;

    // Callers set _node and _fixedPriority first, because the node is counted here. Any pause left
    // from an earlier registration is lifted.
    void registerListener(EventListener* l) {
        l->retain();
        l->_registered = true;
        l->_paused = false;
        l->_order = nextOrder++;
        listeners.push_back(l);
        if (l->_node) ++perNode[l->_node];
    }

    // Undoes registerListener and takes the listener out of the touches in progress, without
    // calling its cancelled handler. It erases from listeners, so callers must not be iterating
    // over that vector.
    void unregister(EventListener* l) {
        // The count has to be lowered while _node is still set, since _node is the key.
        if (l->_node) {
            auto count = perNode.find(l->_node);
            if (count != perNode.end() && --count->second == 0) perNode.erase(count);
        }
        l->_registered = false;
        l->_node = nullptr;
        eraseValue(listeners, l);
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
            // Dropping the claims matters even if a handler registers the listener again at once:
            // askable would then pass, but the claim test in touchMoved and finishTouch still
            // skips it for the old touch.
            t->_claimed.clear();
            for (auto& entry : touches) eraseValue(entry.second.claimers, t);
        }
        // Comes last, because it may destroy the listener.
        l->release();
    }

    // Checked right before each call, not when the snapshot is taken, because an earlier handler
    // may have changed the answer. A fixed-priority listener has no node, so the running test does
    // not apply to it.
    static bool askable(const EventListener* l) {
        return l->_registered && l->_enabled && !l->_paused && (!l->_node || l->_node->isRunning());
    }

    // Scene-graph listeners, front-most node first; listeners of one node
    // in registration order. Trees of different roots follow each other in
    // the order their first listener registered. Only the listeners' own
    // branches are read (a battle field holds thousands of nodes and a few
    // buttons), and no node is changed.
    static void sortFrontFirst(std::vector<EventListener*>& graph) {
        // nodes, paths and rootIndex run in parallel: entry i of each describes the same node.
        // Paths are built once here so that the comparisons need not climb the tree again.
        std::vector<const Node*> nodes;  // each listener node once
        std::vector<std::vector<const Node*>> paths;  // root first, node last
        std::vector<const Node*> roots;
        std::vector<size_t> rootIndex;
        for (EventListener* l : graph) {
            if (std::find(nodes.begin(), nodes.end(), l->_node) != nodes.end()) continue;
            nodes.push_back(l->_node);
            std::vector<const Node*> path;
            for (const Node* n = l->_node; n; n = n->getParent()) path.push_back(n);
            std::reverse(path.begin(), path.end());
            auto root = std::find(roots.begin(), roots.end(), path.front());
            // insert returns the position of the new element, so the subtraction below gives the
            // right index for a known root and a new one alike.
            if (root == roots.end()) root = roots.insert(roots.end(), path.front());
            rootIndex.push_back(size_t(root - roots.begin()));
            paths.push_back(std::move(path));
        }
        auto slot = [&](const Node* node) { return size_t(std::find(nodes.begin(), nodes.end(), node) - nodes.begin()); };
        // Two listeners of one node compare as equal, and the stable sort then leaves them in the
        // registration order they came in.
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            const size_t sa = slot(a->_node), sb = slot(b->_node);
            if (rootIndex[sa] != rootIndex[sb]) return rootIndex[sa] > rootIndex[sb];
            // The arguments are swapped on purpose: a goes first when b is drawn before it, that
            // is, when a is in front.
            return drawnBefore(paths[sb], paths[sa]);
        });
    }

    // Whether the node at the end of path a is drawn before the one at the
    // end of path b (both paths from the same root): below the first node
    // where they part, siblings draw by (local z, order of arrival); a node
    // draws after its ancestor unless its branch has a negative z.
    static bool drawnBefore(const std::vector<const Node*>& a, const std::vector<const Node*>& b) {
        const size_t common = std::min(a.size(), b.size());
        // Starts at 1 because both paths share the root at index 0. For paths R-A-C and R-B the
        // walk stops at 1, so A is compared with B and the z of C plays no part.
        size_t i = 1;
        while (i < common && a[i] == b[i]) ++i;
        if (i < common) {
            if (a[i]->getLocalZOrder() != b[i]->getLocalZOrder()) return a[i]->getLocalZOrder() < b[i]->getLocalZOrder();
            return a[i]->getOrderOfArrival() < b[i]->getOrderOfArrival();
        }
        // One path is the start of the other, so i is the first node below the ancestor. A child
        // branch with z 0 draws after the ancestor, one with z -1 before it.
        if (a.size() < b.size()) return b[i]->getLocalZOrder() >= 0;  // a is b's ancestor
        if (b.size() < a.size()) return a[i]->getLocalZOrder() < 0;   // b is a's ancestor
        return false;  // the same node
    }

    // Listeners that pass the filter, in dispatch order, each kept alive for
    // the dispatch.
    template <class Filter>
    std::vector<RefPtr<EventListener>> ordered(Filter filter) const {
        // The groups run in this order: negative fixed priorities, scene-graph listeners, positive
        // fixed priorities. With priorities 5 and -1 and one node listener, the order is -1, the
        // node's, 5.
        std::vector<EventListener*> before, graph, after;
        for (EventListener* l : listeners) {
            if (!filter(l)) continue;
            if (l->_node)
                graph.push_back(l);
            else
                (l->_fixedPriority < 0 ? before : after).push_back(l);
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
            return a->_order < b->_order;
        };
        std::sort(before.begin(), before.end(), byPriority);
        std::sort(after.begin(), after.end(), byPriority);
        // graph is still in registration order at this point, which the stable sort inside relies
        // on.
        if (!graph.empty()) sortFrontFirst(graph);
        std::vector<RefPtr<EventListener>> out;
        out.reserve(before.size() + graph.size() + after.size());
        for (auto* group : {&before, &graph, &after})
            for (EventListener* l : *group) out.emplace_back(l);
        return out;
    }

    // Ends a touch (ended or cancelled): it leaves the table first, so a
    // handler that starts or cancels touches does not see it again.
    void finishTouch(int id, const Vec2& location, bool cancelled) {
        // An id that is not in the table, never begun or already finished, is ignored.
        auto it = touches.find(id);
        if (it == touches.end()) return;
        // Taken before the table's reference is released, so the touch stays alive while the
        // handlers run.
        RefPtr<Touch> touch(it->second.touch);
        it->second.touch->release();
        // Copied with references before the entry is erased, because handlers may unregister or
        // release listeners during the loop.
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers(it->second.claimers.begin(),
                                                                 it->second.claimers.end());
        touches.erase(it);
        touch->setTouchInfo(id, location, false);
        Event event(Event::Type::Touch);
        for (auto& l : claimers) {
            // An earlier handler in this loop may have unregistered this listener, which empties
            // its claims; it then gets no call.
            auto claim = std::find(l->_claimed.begin(), l->_claimed.end(), touch.get());
            if (claim == l->_claimed.end()) continue;
            // Removed before the askable test, so a paused or disabled listener gives up its claim
            // too, though it hears nothing.
            l->_claimed.erase(claim);
            if (!askable(l.get())) continue;
            // Works on a copy, so a handler may replace itself while it runs.
            auto handler = cancelled ? l->onTouchCancelled : l->onTouchEnded;
            if (!handler) continue;
            event.setCurrentTarget(l->_node);
            handler(touch.get(), &event);
            if (event.isStopped()) break;
        }
    }
};

EventDispatcher::EventDispatcher() : _impl(new Impl) {}

EventDispatcher::~EventDispatcher() {
    // Has to run while _impl still exists, as it gives back the references held on listeners and
    // touches.
    removeAllEventListeners();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logWarning(kTag, "scene-graph listener refused: null listener or node");
        return;
    }
    // A second registration would list and count the listener twice, so it must be removed before
    // it can move to another node or priority.
    if (listener->_registered) {
        logWarning(kTag, "listener refused: it is already registered");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    _impl->registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        logWarning(kTag, "fixed-priority listener refused: null listener");
        return;
    }
    if (fixedPriority == 0) {
        logWarning(kTag, "listener refused: fixed priority 0 is kept for scene-graph listeners");
        return;
    }
    if (listener->_registered) {
        logWarning(kTag, "listener refused: it is already registered");
        return;
    }
    // Clears any node, because a set _node would make ordered treat this as a scene-graph
    // listener.
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    _impl->registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places it after the scene-graph listeners. The registration keeps the listener
    // alive, so a caller that wants the returned pointer to last beyond removal has to retain it.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    _impl->unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (_impl->hasListeners(target)) {
        // Matches are collected first, because unregister erases from the vector being searched.
        std::vector<EventListener*> found;
        for (EventListener* l : _impl->listeners)
            if (l->_node == target) found.push_back(l);
        for (EventListener* l : found) _impl->unregister(l);
    }
    // Children are visited even when the target has no listeners of its own, since the counts are
    // kept per node and not per branch.
    if (recursive)
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> found;
    for (EventListener* l : _impl->listeners) {
        auto* c = dynamic_cast<EventListenerCustom*>(l);
        if (c && c->_eventName == eventName) found.push_back(l);
    }
    for (EventListener* l : found) _impl->unregister(l);
}

void EventDispatcher::removeAllEventListeners() {
    // Loops over a copy, as unregister shrinks the original.
    std::vector<EventListener*> all = _impl->listeners;
    for (EventListener* l : all) _impl->unregister(l);
    // unregister has already emptied the claimers, so only the table's reference on each touch is
    // left to give back. No cancelled handlers are called.
    for (auto& entry : _impl->touches) entry.second.touch->release();
    _impl->touches.clear();
}

// Affects only listeners registered now; one added to the node later starts unpaused. Touches
// already claimed stay claimed, but their handlers are not called while the pause lasts.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (_impl->hasListeners(target))
        for (EventListener* l : _impl->listeners)
            if (l->_node == target) l->_paused = true;
    if (recursive)
        for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (_impl->hasListeners(target))
        for (EventListener* l : _impl->listeners)
            if (l->_node == target) l->_paused = false;
    if (recursive)
        for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
}

size_t EventDispatcher::getListenerCount() const { return _impl->listeners.size(); }

// Callbacks run before this returns, so userData need only live that long unless a callback keeps
// the pointer.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    // The snapshot is fixed here: a listener added by one of the callbacks first hears the next
    // event.
    auto listeners = _impl->ordered([&](const EventListener* l) {
        auto* c = dynamic_cast<const EventListenerCustom*>(l);
        return c && c->_eventName == eventName;
    });
    for (auto& l : listeners) {
        if (!Impl::askable(l.get())) continue;
        // A copy: the callback may replace itself or drop its listener.
        auto callback = static_cast<EventListenerCustom*>(l.get())->_callback;
        if (!callback) continue;
        event.setCurrentTarget(l->_node);
        callback(&event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (_impl->touches.count(id)) {
        logWarning(kTag, "touch " + std::to_string(id) + " began again before it ended; the old one is cancelled");
        _impl->finishTouch(id, location, true);
    }
    // The reference count runs 1 from new, 2 with the RefPtr, 1 after the release and 2 again with
    // the table's reference, which finishTouch or removeAllEventListeners gives back.
    RefPtr<Touch> touch(new Touch());
    touch->release();  // the RefPtr now holds the only reference
    touch->setTouchInfo(id, location, true);
    touch->retain();  // the table's reference
    // Entered before any handler runs, so that a handler can already end or cancel this touch.
    _impl->touches[id] = Impl::ActiveTouch{touch.get(), {}};

    auto listeners = _impl->ordered(
        [](const EventListener* l) { return dynamic_cast<const EventListenerTouchOneByOne*>(l) != nullptr; });
    Event event(Event::Type::Touch);
    for (auto& entry : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(entry.get());
        if (!Impl::askable(l)) continue;
        auto handler = l->onTouchBegan;  // a copy: the handler may replace itself
        if (!handler) continue;
        event.setCurrentTarget(l->_node);
        bool claimed = handler(touch.get(), &event);
        // Looked up afresh after each handler, which may have changed the table. Comparing the
        // pointer as well catches a new touch that was begun under the same id.
        auto active = _impl->touches.find(id);
        if (active == _impl->touches.end() || active->second.touch != touch.get()) break;  // ended meanwhile
        // A handler may have removed its own listener. Recording the claim then would leave
        // pointers that unregister, already done, would not clear.
        if (claimed && l->_registered) {
            l->_claimed.push_back(touch.get());
            active->second.claimers.push_back(l);
            // Swallowing works only together with a claim; a listener that returns false lets the
            // touch go on to the next one.
            if (l->_swallow) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    auto it = _impl->touches.find(id);
    if (it == _impl->touches.end()) return;  // not begun here (or already over)
    // Keeps the touch alive if a handler ends it during the loop.
    RefPtr<Touch> touch(it->second.touch);
    touch->setTouchInfo(id, location, false);
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers(it->second.claimers.begin(), it->second.claimers.end());
    Event event(Event::Type::Touch);
    for (auto& l : claimers) {
        if (!Impl::askable(l.get())) continue;
        // Skips a listener whose claim went during this loop, for instance because an earlier
        // handler ended the touch.
        if (std::find(l->_claimed.begin(), l->_claimed.end(), touch.get()) == l->_claimed.end()) continue;
        auto handler = l->onTouchMoved;
        if (!handler) continue;
        event.setCurrentTarget(l->_node);
        handler(touch.get(), &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchEnded(int id, const Vec2& location) { _impl->finishTouch(id, location, false); }

void EventDispatcher::touchCancelled(int id, const Vec2& location) { _impl->finishTouch(id, location, true); }

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied out because finishTouch erases from the table, and handlers may
    // change it too.
    std::vector<std::pair<int, Vec2>> active;
    for (auto& entry : _impl->touches) active.emplace_back(entry.first, entry.second.touch->getLocation());
    // The table is unordered, so sorting by id gives the cancellations a repeatable order.
    std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A touch that a handler has finished in the meantime is no longer found by finishTouch and is
    // passed over.
    for (auto& t : active) _impl->finishTouch(t.first, t.second, true);
}

}  // namespace engine
