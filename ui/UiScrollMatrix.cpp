/*
 * Lays out cells in a clipped content node and scrolls that node by touch. While a finger is down,
 * its moves shift the content and a scheduled step samples the content's speed; on release that
 * sampler is swapped for a coasting step, which slows down until it stops. Finger and coast both
 * go through moveScrollByX or moveScrollByY, so the limits are kept in one place.
 */
#include "ui/UiScrollMatrix.h"

#include <new>
#include <string>

#include "engine/Log.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {
const char* const kTag = "ui";
}  // namespace

UiScrollMatrix* UiScrollMatrix::create(const Size& viewSize, const Vec2& origin, const Vec2& step, int columns,
                                       ScrollType type) {
    auto* grid = new (std::nothrow) UiScrollMatrix;
    return finishCreate(grid, grid && grid->init(viewSize, origin, step, columns, type));
}

bool UiScrollMatrix::init(const Size& viewSize, const Vec2& origin, const Vec2& step, int columns, ScrollType type) {
    if (columns < 1) {
        logError(kTag, "scroll grid: needs at least 1 column, not " + std::to_string(columns));
        return false;
    }
    if (!Node::init()) return false;
    _columns = columns;
    _viewSize = viewSize;
    _scrollType = type;
    _step = step;
    _origin = origin;
    _scrollRange = 0.f;
    setClippingRegion(Rect(0.f, 0.f, viewSize.width, viewSize.height));
    // A cell beyond this edge makes the grid scroll. A horizontal view 400 wide with origin x 50
    // has its far edge at 350.
    _farEdge = type == ScrollVertical ? Vec2(origin.x, viewSize.height - origin.y)
                                      : Vec2(viewSize.width - origin.x, origin.y);
    _content = Node::create();
    addChild(_content, 1);
    _listener = listenTouches(this, true, this);
    return true;
}

// --- cells -------------------------------------------------------------------------

void UiScrollMatrix::insertUnits(Node* node) {
    if (!node) {
        logError(kTag, "scroll grid: no cell to add");
        return;
    }
    if (node->getParent()) {
        logError(kTag, "scroll grid: the cell already has a parent");
        return;
    }
    size_t n = _content->getChildrenCount();
    _content->addChild(node);
    float line = float(n / size_t(_columns)), place = float(n % size_t(_columns));
    if (_scrollType == ScrollHorizontal) {
        Vec2 p(_origin.x + _step.x * line, _origin.y + _step.y * place);
        node->setPosition(p);
        // The newest cell sets the range, which relies on each line lying farther out than the one
        // before. With the far edge at 350, a cell at x 450 gives a range of 100.
        if (p.x > _farEdge.x) _scrollRange = p.x - _farEdge.x;
    } else if (_scrollType == ScrollVertical) {
        Vec2 p(_origin.x + _step.x * place, _origin.y + _step.y * line);
        node->setPosition(p);
        // Rows have to run downwards, with a negative step y, to get past this edge and make the
        // grid scroll.
        if (p.y < _farEdge.y) _scrollRange = _farEdge.y - p.y;
    }
}

void UiScrollMatrix::clearUnits() {
    _content->stopAllActions();
    _content->removeAllChildrenWithCleanup(true);
    unschedule(schedule_selector(UiScrollMatrix::autoScrollContinue));
    unschedule(schedule_selector(UiScrollMatrix::scrollSpeedListener));
    _scrollRange = 0.f;
    _content->setPosition(Vec2::ZERO);
}

// --- motion --------------------------------------------------------------------------

bool UiScrollMatrix::moveScrollByX(float d) {
    float p = _content->getPositionX() + d;
    // With a range of 100 and the content at -90, a move of -30 would reach -120; it is cut to
    // -100 and reported as stopped, which also ends a coast.
    if (p < -_scrollRange) {
        _content->setPositionX(-_scrollRange);
        return false;
    }
    if (p > 0.f) {
        _content->setPositionX(0.f);
        return false;
    }
    _content->setPositionX(p);
    return true;
}

bool UiScrollMatrix::moveScrollByY(float d) {
    float p = _content->getPositionY() + d;
    if (p > _scrollRange) {
        _content->setPositionY(_scrollRange);
        return false;
    }
    if (p < 0.f) {
        _content->setPositionY(0.f);
        return false;
    }
    _content->setPositionY(p);
    return true;
}

bool UiScrollMatrix::isCoasting() const { return isScheduled(schedule_selector(UiScrollMatrix::autoScrollContinue)); }

void UiScrollMatrix::scrollSpeedListener(float dt) {
    // A very short frame would turn a small move into a huge speed: 10 px in 0.001 s would count
    // as 10000 px/s. Taken as a 60 Hz frame it is about 600.
    if (dt < 0.015f) dt = 0.016667f;
    // Measured on the content and not on the finger, so pushing against an end gives speed 0 and
    // no coast.
    _speed = (_content->getPosition() - _lastPosition) / dt;
    _lastPosition = _content->getPosition();
}

void UiScrollMatrix::autoScrollContinue(float dt) {
    float v = _scrollType == ScrollHorizontal ? _speed.x : _speed.y;
    bool moved = false;
    if (v * v > kStopSpeed * kStopSpeed) {
        if (_scrollType == ScrollHorizontal)
            moved = moveScrollByX(v * dt);
        else if (_scrollType == ScrollVertical)
            moved = moveScrollByY(v * dt);
    }
    // Reached at an end, at low speed and for a type that does not scroll, so a plain tap ends its
    // coast on the first step.
    if (!moved) {
        unschedule(schedule_selector(UiScrollMatrix::autoScrollContinue));
        return;
    }
    // Applied per call, whatever dt is. From 600 px/s it takes 55 steps to fall below the stop
    // speed.
    _speed *= kCoastDecay;
}

// --- touches -----------------------------------------------------------------------

bool UiScrollMatrix::inView(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return p.x >= 0.f && p.x <= _viewSize.width && p.y >= 0.f && p.y <= _viewSize.height;
}

bool UiScrollMatrix::onTouchBegan(Touch* touch, Event*) {
    if (!inView(touch)) return false;
    // A second finger in the view takes over; the first one's moves and release are then ignored.
    _tracked = touch;
    _lastTouch = touch->getLocation();
    _lastPosition = _content->getPosition();
    _speed = Vec2::ZERO;
    unschedule(schedule_selector(UiScrollMatrix::scrollSpeedListener));
    unschedule(schedule_selector(UiScrollMatrix::autoScrollContinue));
    schedule(schedule_selector(UiScrollMatrix::scrollSpeedListener));
    return true;
}

void UiScrollMatrix::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != _tracked.get()) return;
    if (!inView(touch)) {
        // Leaving the view counts as a release. With the tracked touch cleared, its later events
        // do nothing, even if it comes back in.
        endTouch();
        return;
    }
    Vec2 moved = touch->getLocation() - _lastTouch;
    if (_scrollType == ScrollHorizontal)
        moveScrollByX(moved.x);
    else if (_scrollType == ScrollVertical)
        moveScrollByY(moved.y);
    _lastTouch = touch->getLocation();
}

void UiScrollMatrix::endTouch() {
    _tracked.reset();
    unschedule(schedule_selector(UiScrollMatrix::scrollSpeedListener));
    schedule(schedule_selector(UiScrollMatrix::autoScrollContinue));
}

void UiScrollMatrix::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != _tracked.get()) return;
    endTouch();
}

void UiScrollMatrix::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void UiScrollMatrix::onExit() {
    // The listener is made only in init, so a grid put back on stage does not get it again.
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    ClippingRectangleNode::onExit();
}
