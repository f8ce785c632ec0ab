/*
 * Moves a content node along one axis in answer to touches and to calls that scroll it. While a
 * finger is down, onTouchMoved places the content and _loopSpeedCheck samples its speed;
 * onTouchEnded then hands over to a spring-back action or to _touch_end_motion, which uses up that
 * speed. Range decisions compare the content's offset from _rest with _scrollArea. setUp and
 * setOrginLocation belong before the first item, since placeNext reads the axis, the spacing and
 * the visible extent they set.
 */
#include "ui/ScrollHolder.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClampToInt.h"
#include "engine/Log.h"
#include "ui/ClickButton.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {

const char* const kTag = "ui";

}  // namespace

ScrollHolder* ScrollHolder::create(float halfWidth, float halfHeight, bool horizontal, int spacing) {
    auto* list = new (std::nothrow) ScrollHolder;
    list = finishCreate(list, list && list->init());
    // Runs after init has succeeded; finishCreate gets false when the allocation failed, so a null
    // list never reaches this call.
    if (list) list->setUp(halfWidth, halfHeight, horizontal, spacing);
    return list;
}

ScrollHolder::ScrollHolder() : _self(std::make_shared<ScrollHolder*>(this)) { _clippingEnabled = true; }

ScrollHolder::~ScrollHolder() { *_self = nullptr; }

bool ScrollHolder::init() {
    if (!Node::init()) return false;
    _listener = listenTouches(this, false, this);
    _content = Node::create();
    addChild(_content, -1);
    _visibleExtent = 0;
    _itemCount = 0;
    _locked = false;
    _buttons.clear();
    _rest = Vec2::ZERO;
    return true;
}

void ScrollHolder::setUp(float halfWidth, float halfHeight, bool horizontal, int spacing) {
    _halfWidth = halfWidth;
    _halfHeight = halfHeight;
    _horizontal = horizontal;
    _spacing = spacing;
    setClippingRegion(Rect(-halfWidth, -halfHeight, 2.f * halfWidth, 2.f * halfHeight));
}

void ScrollHolder::setOrginLocation(int x, int y) {
    _rest = Vec2(float(x), float(y));
    _content->setPosition(_rest);
    // A horizontal list resting at x = -150 has a visible extent of 300. The doubling is done in
    // long long so that it cannot overflow before the clamp. The scroll area does not follow until
    // the next placeNext.
    _visibleExtent = clampToInt(2LL * std::llabs(_horizontal ? x : y));
}

// --- items -----------------------------------------------------------------------

Vec2 ScrollHolder::placeNext(Node* node) {
    // The item's distance from the first one. With spacing 100 and extent 300, items 0 to 3 (p up
    // to 300) leave the area at 0, and item 4 (p = 400) makes it -100 in a horizontal list or 100
    // in a vertical one. long long keeps the product from overflowing.
    long long p = (long long)_itemCount * _spacing;
    if (p < _visibleExtent)
        _scrollArea = 0;
    else
        _scrollArea = clampToInt(_horizontal ? _visibleExtent - p : p - _visibleExtent);
    ++_itemCount;
    _content->addChild(node);
    return _horizontal ? Vec2(float(p), 0.f) : Vec2(0.f, -float(p));
}

void ScrollHolder::addObject(Node* node) {
    if (!node) {
        logError(kTag, "scroll list: no item to add");
        return;
    }
    // Just the axis coordinate is taken from the slot; the caller's value on the other axis stays.
    // addObjectWithMotion, in contrast, sets both.
    Vec2 slot = placeNext(node);
    if (_horizontal)
        node->setPositionX(slot.x);
    else
        node->setPositionY(slot.y);
}

void ScrollHolder::addObjectWithMotion(Node* node, float duration, const Vec2& offset) {
    if (!node) {
        logError(kTag, "scroll list: no item to add");
        return;
    }
    Vec2 slot = placeNext(node);
    // Written as a negated comparison so that NaN is caught as well; isfinite adds infinity. The
    // item is already a counted child here, so both branches only have to place it.
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        logWarning(kTag, "scroll list: a slide-in time that is negative or not a number; the item is placed at once");
        node->setPosition(slot);
        return;
    }
    node->setPosition(slot + offset);
    node->runAction(EaseSineOut::create(MoveTo::create(duration, slot)));
}

void ScrollHolder::manageButton(ClickButton* button) {
    if (!button) {
        logError(kTag, "scroll list: no button to manage");
        return;
    }
    _buttons.emplace_back(button);
    std::shared_ptr<ScrollHolder*> self = _self;
    // The blocker captures the shared cell instead of the list itself. The destructor nulls the
    // pointer in that cell, after which the blocker answers false and the button works on its own.
    button->pushNewBlocker([self](Touch* touch) { return *self && (*self)->isTouchBlocked(touch); });
}

bool ScrollHolder::isOutside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return p.x > _halfWidth || p.x < -_halfWidth || p.y > _halfHeight || p.y < -_halfHeight;
}

// Without a touch the answer is the lock flag alone.
bool ScrollHolder::isTouchBlocked(Touch* touch) const { return _locked || (touch && isOutside(touch)); }

void ScrollHolder::forceReleaseButtons() {
    // A copy: a cancelled callback may add or drop buttons.
    std::vector<RefPtr<ClickButton>> buttons = _buttons;
    // The copied references also keep each button alive through its own forceRelease if _buttons
    // is emptied meanwhile.
    for (const RefPtr<ClickButton>& b : buttons) b->forceRelease();
}

// --- lock ------------------------------------------------------------------------

void ScrollHolder::lockControl() {
    _listener->setEnabled(false);
    // Set before the presses are cancelled, so a callback run by the cancelling already finds the
    // list blocked. Coasting is not stopped here.
    _locked = true;
    forceReleaseButtons();
}

void ScrollHolder::unlockControl() {
    _listener->setEnabled(true);
    _locked = false;
    // Must come before the next call: onTouchEnded acts when its touch equals _tracked, so null
    // has to meet null.
    _tracked.reset();
    onTouchEnded(nullptr, nullptr);
}

void ScrollHolder::unlockButtons() {
    // The listener's enabled state tells the two locks apart: lockControl disables it, a drag does
    // not. A coast that ends during lockControl therefore leaves the flag set.
    if (_listener->isEnabled()) _locked = false;
}

// --- motion ----------------------------------------------------------------------

void ScrollHolder::setAxis(float value) {
    if (_horizontal)
        _content->setPositionX(value);
    else
        _content->setPositionY(value);
}

Vec2 ScrollHolder::farEnd() const {
    Vec2 target = _rest;
    if (_horizontal)
        target.x += float(_scrollArea);
    else
        target.y += float(_scrollArea);
    return target;
}

void ScrollHolder::springTo(const Vec2& target, bool thenUnlockButtons) {
    // The unlock is part of the action sequence, so stopping the content's actions midway drops it
    // too, and the flag then waits for a later stop.
    FiniteTimeAction* move = EaseSineIn::create(MoveTo::create(kSpringBack, target));
    if (thenUnlockButtons)
        _content->runAction(Sequence::create(move, CallFunc::create([this] { unlockButtons(); }), nullptr));
    else
        _content->runAction(move);
}

void ScrollHolder::stopMotion() {
    // With no tracked touch, further moves and the release of a finger still down are ignored and
    // cannot restart the motion.
    _tracked.reset();
    unschedule(schedule_selector(ScrollHolder::_touch_end_motion));
    unschedule(schedule_selector(ScrollHolder::_loopSpeedCheck));
    _content->stopAllActions();
}

bool ScrollHolder::isCoasting() const { return isScheduled(schedule_selector(ScrollHolder::_touch_end_motion)); }

void ScrollHolder::clearAllObjects() {
    unschedule(schedule_selector(ScrollHolder::_touch_end_motion));
    // A spring-back or a scroll to an item would carry the content off
    // its rest position again.
    _content->stopAllActions();
    _content->setPosition(_rest);
    _content->removeAllChildrenWithCleanup(true);
    _itemCount = 0;
    _locked = false;
    _buttons.clear();
}

// Taken as given, so the sign must fit the axis as pastFarEnd expects; the next item added
// overwrites it.
void ScrollHolder::forceSetScrollArea(int area) { _scrollArea = area; }

void ScrollHolder::confirmObject(int index) {
    stopMotion();
    if (index < 0) index = 0;
    // In an empty list the index becomes -1 and the target lies one spacing on the wrong side of
    // rest; the range limits below bring it back to rest.
    if (index >= _itemCount) index = _itemCount - 1;
    float d = float(index) * float(_spacing);
    Vec2 target = _rest;
    if (_horizontal)
        target.x -= d;
    else
        target.y += d;
    // stopMotion has just cancelled whatever would have cleared a drag's lock, so it is cleared
    // here.
    unlockButtons();
    // With rest -150, area -100 and spacing 100, item 3 asks for -450 and is held at -250. The
    // rest limit is applied last.
    float area = float(_scrollArea);
    if (_horizontal) {
        if (target.x < _rest.x + area) target.x = _rest.x + area;
        if (target.x > _rest.x) target.x = _rest.x;
    } else {
        if (target.y > _rest.y + area) target.y = _rest.y + area;
        if (target.y < _rest.y) target.y = _rest.y;
    }
    _content->runAction(EaseSineIn::create(MoveTo::create(kScrollToItem, target)));
}

void ScrollHolder::confirmBottom() { confirmObject(_itemCount - 1); }

void ScrollHolder::confirmPosition(float axisPosition) {
    stopMotion();
    // This is the content's own coordinate, rest included, and it is not limited to the scroll
    // range.
    setAxis(axisPosition);
}

void ScrollHolder::resetScrollNode(Node* content) {
    if (!content) {
        logError(kTag, "scroll list: no content node to put in place");
        return;
    }
    if (content != _content) {
        if (content->getParent()) {
            logError(kTag, "scroll list: the new content node already has a parent");
            return;
        }
        // Has to act on the old content, before it is removed. Children the new node brings along
        // are removed by clearAllObjects below.
        stopMotion();
        removeChild(_content, true);
        _content = content;
        addChild(_content, -1);
    }
    clearAllObjects();
}

// --- touches ---------------------------------------------------------------------

bool ScrollHolder::onTouchBegan(Touch* touch, Event*) {
    if (isOutside(touch)) return false;
    _tracked = touch;
    // Catches a spring-back or scroll where it is, so the drag starts from the content's present
    // place.
    _content->stopAllActions();
    _dragStart = _content->getPosition();
    _lastSample = _dragStart;
    _speed = 0.f;
    schedule(schedule_selector(ScrollHolder::_loopSpeedCheck));
    unschedule(schedule_selector(ScrollHolder::_touch_end_motion));
    return true;
}

void ScrollHolder::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != _tracked.get()) return;
    if (isOutside(touch)) {
        // The touch is forgotten after this call, not before, because onTouchEnded would otherwise
        // not recognise it.
        onTouchEnded(touch, nullptr);
        _tracked.reset();
    }
    float d = axisOf(touch->getLocation()) - axisOf(touch->getStartLocation());
    float rest = axisOf(_rest), area = float(_scrollArea);
    // Measured from the start of the drag, so the band is worked out afresh on each move. With
    // rest -150 and area -100, a raw p of -350 is 100 past the far end and is shown at -250 - 10 =
    // -260.
    float p = axisOf(_dragStart) + d;
    float rel = p - rest;
    if (_horizontal) {
        if (rel < area)
            p = rest + area - std::sqrt(area - rel);
        else if (rel > 0.f)
            p = rest + std::sqrt(rel);
    } else {
        if (rel > area)
            p = rest + area + std::sqrt(rel - area);
        else if (rel < 0.f)
            p = rest - std::sqrt(-rel);
    }
    setAxis(p);
    // The flag makes this happen once per drag; exactly 24 px does not lock yet.
    if (!_locked && (d > kButtonDragLimit || d < -kButtonDragLimit)) {
        _locked = true;
        forceReleaseButtons();
    }
}

void ScrollHolder::onTouchEnded(Touch* touch, Event*) {
    if (touch != _tracked.get()) return;
    unschedule(schedule_selector(ScrollHolder::_loopSpeedCheck));
    _content->stopAllActions();
    // Content in range is handed to _touch_end_motion even at zero speed, because the stop found
    // there is what clears the lock flag.
    float rel = relative();
    if (pastFarEnd(rel))
        springTo(farEnd(), true);
    else if (pastNearEnd(rel))
        springTo(_rest, true);
    else
        schedule(schedule_selector(ScrollHolder::_touch_end_motion));
}

void ScrollHolder::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void ScrollHolder::_loopSpeedCheck(float dt) {
    float now = axisOf(_content->getPosition());
    // Moving from 100 to 110 in 0.02 s gives 500 px/s. Very short frames keep the former speed, as
    // dividing by them would exaggerate small moves.
    if (dt > 0.01f) _speed = (now - axisOf(_lastSample)) / dt;
    _lastSample = _content->getPosition();
}

void ScrollHolder::_touch_end_motion(float dt) {
    // Raising short frames keeps 0.0156 / dt below 1; with a smaller dt the content would gain
    // speed instead of losing it.
    if (dt < 0.016f) dt = 0.016667f;
    float p = axisOf(_content->getPosition()) + _speed * dt;
    float rel = p - axisOf(_rest);
    // At dt = 0.016667 the factor is 0.36, and the general one below about 0.936, so 500 px/s
    // falls to about 168 out of range and 468 within it.
    if (pastFarEnd(rel) || pastNearEnd(rel)) _speed = float(double(_speed) * (0.006 / double(dt)));
    setAxis(p);
    _speed = float(double(_speed) * (0.0156 / double(dt)));
    if (_speed * _speed < kStopSpeed * kStopSpeed) {
        unschedule(schedule_selector(ScrollHolder::_touch_end_motion));
        unlockButtons();
        // Looks one step ahead with the speed that is left. The buttons are already unlocked, so
        // the spring-back need not do it.
        float after = axisOf(_content->getPosition()) + _speed * dt - axisOf(_rest);
        if (pastFarEnd(after))
            springTo(farEnd(), false);
        else if (pastNearEnd(after))
            springTo(_rest, false);
    }
}

void ScrollHolder::onExit() {
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener.get());
    }
    ClippingRectangleNode::onExit();
}
