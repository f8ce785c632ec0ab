#pragma once

#include <functional>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Ref.h"

// The one way a widget listens to touches: a fresh one-by-one listener,
// registered at `target`'s scene-graph priority (and so removed with it).

using TouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;

// Only a began handler: for blockers and masks that claim or pass a touch.
engine::RefPtr<engine::EventListenerTouchOneByOne> listenTouches(engine::Node* target, bool swallow,
                                                                 TouchBegan began);

// Points the listener's four handlers at `owner`'s own; also for a widget
// that swaps its handlers and later puts its own back.
template <class T>
void handleTouches(engine::EventListenerTouchOneByOne* listener, T* owner) {
    using engine::Event;
    using engine::Touch;
    listener->onTouchBegan = [owner](Touch* t, Event* e) { return owner->onTouchBegan(t, e); };
    listener->onTouchMoved = [owner](Touch* t, Event* e) { owner->onTouchMoved(t, e); };
    listener->onTouchEnded = [owner](Touch* t, Event* e) { owner->onTouchEnded(t, e); };
    listener->onTouchCancelled = [owner](Touch* t, Event* e) { owner->onTouchCancelled(t, e); };
}

// All four of `owner`'s touch handlers.
template <class T>
engine::RefPtr<engine::EventListenerTouchOneByOne> listenTouches(engine::Node* target, bool swallow, T* owner) {
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    handleTouches(listener.get(), owner);
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), target);
    return listener;
}
