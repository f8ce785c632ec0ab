/*
 * Registers a one-by-one touch listener that has only a began handler, at the target's scene-graph
 * priority, and returns it so the caller can keep, disable or remove it.
 */
#include "ui/TouchListener.h"

#include <utility>

engine::RefPtr<engine::EventListenerTouchOneByOne> listenTouches(engine::Node* target, bool swallow,
                                                                 TouchBegan began) {
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = std::move(began);
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), target);
    return listener;
}
