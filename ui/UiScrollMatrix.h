#pragma once
// The game's clipped grid of cells scrolling along one axis. Cells are
// placed line by line on a fixed pitch from the first cell's origin; the
// content follows the finger with a hard stop at both ends (no rubber
// band), and after release coasts on, keeping 94 % of its speed per frame,
// until it is at or below 20 px/s or reaches an end.
//
// The view is the rectangle (0, 0, width, height) in the grid's own space.
// A horizontal grid's content moves left from 0 up to the scroll range, a
// vertical grid's moves up. The range is set by the cells beyond the far
// edge (the origin mirrored on the scroll axis). The grid swallows the
// touches it takes. A grid that has left the stage takes no more touches.
// Main thread only.

#include "engine/ClippingRectangleNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

// Any other value places no cells and never scrolls.
enum ScrollType : int {
    ScrollHorizontal = 0,  // the content moves in x
    ScrollVertical = 1,    // the content moves in y
};

class UiScrollMatrix : public engine::ClippingRectangleNode {
public:
    static constexpr float kStopSpeed = 20.f;
    static constexpr float kCoastDecay = 0.94f;

    // Null when init fails (fewer than 1 column, logged).
    static UiScrollMatrix* create(const engine::Size& viewSize, const engine::Vec2& origin, const engine::Vec2& step,
                                  int columns, ScrollType type);

    using engine::ClippingRectangleNode::init;
    virtual bool init(const engine::Size& viewSize, const engine::Vec2& origin, const engine::Vec2& step, int columns,
                      ScrollType type);

    // Adds the next cell at its place on the grid (null refused, logged).
    void insertUnits(engine::Node* node);
    // Removes every cell, stops all motion, range 0, content at (0, 0).
    void clearUnits();
    // Move the content by d with a hard stop at both ends; false when it
    // was stopped at an end.
    bool moveScrollByX(float d);
    bool moveScrollByY(float d);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void scrollSpeedListener(float dt);
    void autoScrollContinue(float dt);

    void onExit() override;

    // --- state, for owners and tests -----------------------------------------
    engine::Node* getContentNode() const { return _content; }
    float getScrollRange() const { return _scrollRange; }
    const engine::Vec2& getFarEdge() const { return _farEdge; }
    const engine::Vec2& getSpeed() const { return _speed; }
    ScrollType getScrollType() const { return _scrollType; }
    int getColumns() const { return _columns; }
    bool isCoasting() const;
    bool isListening() const { return _listener && _listener->isRegistered() && _listener->isEnabled(); }

protected:
    UiScrollMatrix() = default;
    ~UiScrollMatrix() override = default;

    bool inView(engine::Touch* touch) const;
    void endTouch();

    engine::Node* _content = nullptr;  // a child
    engine::Size _viewSize;
    int _columns = 0;
    engine::Vec2 _step;
    engine::Vec2 _origin;
    engine::Vec2 _farEdge;
    float _scrollRange = 0.f;
    ScrollType _scrollType = ScrollHorizontal;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::RefPtr<engine::Touch> _tracked;
    engine::Vec2 _lastTouch;
    engine::Vec2 _lastPosition;
    engine::Vec2 _speed;
};
