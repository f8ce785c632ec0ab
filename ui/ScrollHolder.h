#pragma once
// The game's clipped one-axis scrolling list. Items stand one spacing apart
// along the axis (to the right in a horizontal list, downwards in a
// vertical one) inside a content node that the finger drags; past either
// end the content follows the finger on a rubber band (the square root of
// the overshoot); after release it springs back in 0.2 s when out of range,
// or coasts on, keeping 0.0156 / dt of its speed per frame (a further
// 0.006 / dt while out of range), until it is below 5 px/s, and then
// springs back if it would stop out of range.
//
// The clip rectangle is centred on the list's origin. The content node
// rests at the rest position (setOrginLocation); the scroll area is how far
// it may move from there: 0 or negative for horizontal lists (the content
// moves left), 0 or positive for vertical ones (it moves up). Adding an
// item sets the area from that item's place and the visible extent (twice
// the rest coordinate on the axis).
//
// The list's listener never swallows and is asked before the items'
// buttons (the content sits at z -1 under the list). Buttons registered
// with manageButton refuse touches outside the clip rectangle and while the
// lock flag is set: by lockControl, or by a drag that passes 24 px (which
// also cancels their presses); the flag clears when the list stops. The
// list holds a reference to each managed button until clearAllObjects,
// resetScrollNode or its own end, so a row removed by its page is never
// reached after it was freed.
//
// A list that has left the stage takes no more touches. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/ClippingRectangleNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

class ClickButton;

class ScrollHolder : public engine::ClippingRectangleNode {
public:
    static constexpr float kButtonDragLimit = 24.f;
    static constexpr float kSpringBack = 0.2f;
    static constexpr float kScrollToItem = 0.4f;
    static constexpr float kStopSpeed = 5.f;

    // Null when init fails.
    static ScrollHolder* create(float halfWidth, float halfHeight, bool horizontal, int spacing);

    bool init() override;
    void setUp(float halfWidth, float halfHeight, bool horizontal, int spacing);
    void setOrginLocation(int x, int y);

    // Null nodes are refused with a log line.
    void addObject(engine::Node* node);
    // Puts the node at its slot plus `offset` and slides it to the slot with
    // sine-out easing; a duration that is negative or not a number puts it
    // on the slot at once (logged).
    void addObjectWithMotion(engine::Node* node, float duration, const engine::Vec2& offset);
    void manageButton(ClickButton* button);
    // True while the lock flag is set or when the touch lies outside the
    // clip rectangle (the edges count as inside).
    bool isTouchBlocked(engine::Touch* touch) const;

    void lockControl();
    // Listens again and runs the release step, so content left out of range
    // springs back and content in range coasts on.
    void unlockControl();
    // Clears the lock flag unless the list is locked.
    void unlockButtons();
    // Stops all motion, puts the content at rest and removes the items; the
    // scroll area and visible extent stay until the next item is added.
    void clearAllObjects();
    void forceSetScrollArea(int area);
    // Scrolls (0.4 s) to item `index`, clamped to the items and to the range.
    void confirmObject(int index);
    void confirmBottom();
    // Stops all motion and puts the content's axis coordinate there.
    void confirmPosition(float axisPosition);
    // Puts `content` in place of the content node (null refused, logged),
    // then clears as clearAllObjects.
    void resetScrollNode(engine::Node* content);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    // The release step; it acts only on the tracked touch (null when none
    // is tracked).
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void _loopSpeedCheck(float dt);
    void _touch_end_motion(float dt);

    void onExit() override;

    // --- state, for owners and tests -----------------------------------------
    bool isHorizontal() const { return _horizontal; }
    int getScrollArea() const { return _scrollArea; }
    int getVisibleExtent() const { return _visibleExtent; }
    int getItemCount() const { return _itemCount; }
    int getSpacing() const { return _spacing; }
    const engine::Vec2& getRestPosition() const { return _rest; }
    engine::Node* getContentNode() const { return _content; }
    float getSpeed() const { return _speed; }
    bool isButtonsLocked() const { return _locked; }
    bool isListening() const { return _listener->isRegistered() && _listener->isEnabled(); }
    bool isCoasting() const;
    engine::Touch* getTrackedTouch() const { return _tracked.get(); }
    size_t getManagedButtonCount() const { return _buttons.size(); }

protected:
    ScrollHolder();
    ~ScrollHolder() override;

    bool isOutside(engine::Touch* touch) const;
    float axisOf(const engine::Vec2& v) const { return _horizontal ? v.x : v.y; }
    void setAxis(float value);
    float relative() const { return axisOf(_content->getPosition()) - axisOf(_rest); }
    bool pastFarEnd(float rel) const { return _horizontal ? rel < float(_scrollArea) : rel > float(_scrollArea); }
    bool pastNearEnd(float rel) const { return _horizontal ? rel > 0.f : rel < 0.f; }
    // The rest position moved to the far end on the axis.
    engine::Vec2 farEnd() const;
    void springTo(const engine::Vec2& target, bool thenUnlockButtons);
    // Adds the node as the next item and sets the scroll area from its
    // place; returns the place ((p, 0) or (0, -p)).
    engine::Vec2 placeNext(engine::Node* node);
    void stopMotion();
    void forceReleaseButtons();

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::RefPtr<engine::Touch> _tracked;
    bool _horizontal = false;
    float _halfWidth = 0.f, _halfHeight = 0.f;
    int _spacing = 0;
    int _scrollArea = 0;
    engine::Node* _content = nullptr;  // a child
    engine::Vec2 _rest;
    engine::Vec2 _dragStart;
    int _itemCount = 0;
    std::vector<engine::RefPtr<ClickButton>> _buttons;
    bool _locked = false;
    int _visibleExtent = 0;
    float _speed = 0.f;
    engine::Vec2 _lastSample;
    // Cleared when the list goes, so blockers left on a button that outlives
    // the list stop asking it.
    std::shared_ptr<ScrollHolder*> _self;
};
