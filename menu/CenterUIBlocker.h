#pragma once
// The menu's touch shield: an invisible node in front of the page container
// that swallows every touch starting on the bottom bar (y below 98) or the
// top bar (y above the visible height - 90), so a touch on a bar that
// misses the bar's buttons never reaches the page underneath. The bars'
// buttons lie in front of the shield and still get their touches.

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Touch.h"

class CenterUIBlocker : public engine::Node {
public:
    static constexpr float kBottomLimit = 98.f;
    static constexpr float kTopBarHeight = 90.f;

    static CenterUIBlocker* create();
    bool init() override;
    // Whether the shield claims (and so swallows) the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onExit() override;

    float getTopLimit() const { return _top_limit; }

protected:
    CenterUIBlocker() = default;
    ~CenterUIBlocker() override = default;

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_listener;
    float _top_limit = 0.f;
};
