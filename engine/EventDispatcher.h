#pragma once
// Touch and custom event dispatch.
//
// Touch listeners are one-by-one: for each touch that begins, listeners are
// asked in priority order; one whose onTouchBegan returns true claims the
// touch and receives its moved/ended/cancelled calls; a claiming listener
// that swallows stops the touch from reaching the listeners after it.
// Priority: fixed-priority listeners below 0 first (lower first), then
// scene-graph listeners in front-to-back draw order of their nodes (the node
// drawn on top first: higher z first, at equal z the later child first, a
// child at negative z after its parent), then fixed-priority listeners
// above 0. A scene-graph listener is asked only while its node is running,
// visible along its ancestors is not required (the game hides nodes it
// still listens on), and not paused.
//
// A listener can be switched off and on (setEnabled) without removal;
// handlers can be replaced at any time; listeners added or removed while a
// touch is being dispatched take effect safely (removed ones are not called
// again, added ones see the next touch).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class Node;
class EventDispatcher;

class Event {
public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::Custom), _name(name) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    friend class EventDispatcher;
    EventListener() = default;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;  // scene-graph priority when set
    int _fixedPriority = 0;
    unsigned _order = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<Touch*> _claimed;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }

private:
    friend class EventDispatcher;
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained until removed; null or already-registered
    // listeners are refused with a warning.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority 0 is reserved for scene-graph listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    size_t getListenerCount() const;

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Touch entry points, design coordinates. The director calls these with
    // the touches the host queued.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Cancels every touch in progress (scene change, pause).
    void cancelAllTouches();

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
