/*
 * Builds the shield and decides touch by touch which ones stop at it: init fixes the upper limit
 * once and registers the swallowing listener, and onTouchBegan answers it.
 */
#include "menu/CenterUIBlocker.h"

#include <new>

#include "engine/Director.h"
#include "ui/TouchListener.h"

CenterUIBlocker* CenterUIBlocker::create() {
    auto* shield = new (std::nothrow) CenterUIBlocker;
    return engine::finishCreate(shield, shield && shield->init());
}

bool CenterUIBlocker::init() {
    if (!engine::Node::init()) return false;
    _top_limit = engine::Director::getInstance()->getVisibleSize().height - kTopBarHeight;
    _touch_listener =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); });
    return true;
}

bool CenterUIBlocker::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const float y = touch->getLocation().y;
    // Both limits are exclusive: at a visible height of 1136 the upper one is 1046, so y 97 and
    // 1047 are claimed while 98 and 1046 pass through.
    return y < kBottomLimit || y > _top_limit;
}

void CenterUIBlocker::onExit() {
    if (_touch_listener) {
        getEventDispatcher()->removeEventListener(_touch_listener.get());
        _touch_listener.reset();
    }
    engine::Node::onExit();
}
