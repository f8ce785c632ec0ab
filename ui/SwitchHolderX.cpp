/*
 * Runs a row of slots linked into a ring, with one current slot and a window of visible neighbours
 * on each side. The current slot's x drives the layout: moveSlots shifts it, switchTo passes the
 * role to a neighbour once it is more than half a spacing off centre, and comfirmPosition places
 * the others around it. Dragging and releaseStep both feed moveSlots. Slots are added with
 * addSlot, then addFinish fills the windows and enables touches; a null _current marks an empty
 * carousel.
 */
#include "ui/SwitchHolderX.h"

#include <cmath>
#include <new>
#include <string>

#include "engine/Log.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {
const char* const kTag = "ui";
}  // namespace

SwitchHolderX* SwitchHolderX::create(float halfWidth, float halfHeight, int slotSpacing) {
    auto* carousel = new (std::nothrow) SwitchHolderX;
    return finishCreate(carousel,
                        carousel && carousel->init() && carousel->setUp(halfWidth, halfHeight, slotSpacing));
}

bool SwitchHolderX::init() {
    if (!Node::init()) return false;
    _clippingEnabled = true;
    _listener = listenTouches(this, false, this);
    _leftShown = _rightShown = kShownEachSide;
    _side_scale = _center_scale = 1.f;
    // Needs _listener, which it disables, so the carousel takes no touches until addFinish.
    clearSlots();
    _preselected_id = kNoPreselection;
    _lastPosition = Vec2::ZERO;
    _touch_margin_top = _touch_margin_bottom = 0.f;
    return true;
}

bool SwitchHolderX::setUp(float halfWidth, float halfHeight, int slotSpacing) {
    // comfirmPosition divides by half the spacing, so zero must not get through.
    if (slotSpacing <= 0) {
        logError(kTag, "carousel: the slot spacing must be above 0, not " + std::to_string(slotSpacing));
        return false;
    }
    _halfWidth = halfWidth;
    _halfHeight = halfHeight;
    _slotSpacing = float(slotSpacing);
    _halfSpacing = _slotSpacing * 0.5f;
    setClippingRegion(Rect(-halfWidth, -halfHeight, 2.f * halfWidth, 2.f * halfHeight));
    return true;
}

void SwitchHolderX::setSwitchedCallBack(const SwitchedCallback& callback) {
    _switchedCallback = callback ? callback : SwitchedCallback(&SwitchHolderX::emptySwitched);
}

void SwitchHolderX::setNormalHandlers() { handleTouches(_listener.get(), this); }

bool SwitchHolderX::isReleasing() const { return isScheduled(schedule_selector(SwitchHolderX::releaseStep)); }

// --- the ring ----------------------------------------------------------------------

void SwitchHolderX::clearSlots() {
    _listener->setEnabled(false);
    // The links are plain pointers, so they are cut before the children go; a slot held elsewhere
    // then keeps no pointer to a freed neighbour.
    for (Node* child : getChildren())
        if (auto* slot = dynamic_cast<SwitchSlot*>(child)) slot->_left = slot->_right = nullptr;
    removeAllChildrenWithCleanup(true);
    _first = _last = _current = nullptr;
    _leftWindow.clear();
    _rightWindow.clear();
    _tracked.reset();
    // The preselection is dropped as well, so an id has to be set after clearing and before its
    // slot is added.
    _preselected_id = kNoPreselection;
    _slotCount = 0;
    unschedule(schedule_selector(SwitchHolderX::speedListener));
    unschedule(schedule_selector(SwitchHolderX::releaseStep));
}

void SwitchHolderX::addSlot(SwitchSlot* slot) {
    if (!slot) {
        logError(kTag, "carousel: no slot to add");
        return;
    }
    if (slot->getParent()) {
        logError(kTag, "carousel: the slot already has a parent");
        return;
    }
    if (!_first) {
        _first = _last = _current = slot;
        slot->_left = slot->_right = slot;
    } else {
        // Inserts between the last and the first slot: adding C to A, B gives B - C - A and keeps
        // the ring closed. A single slot is its own neighbour on both sides.
        slot->_left = _last;
        slot->_right = _first;
        _last->_right = slot;
        _first->_left = slot;
        _last = slot;
    }
    // The first slot is current unless a later one has the preselected id; among equal ids the
    // last added wins.
    if (slot->getId() == _preselected_id) _current = slot;
    addChild(slot, -1);
    slot->setVisible(false);
    slot->setScale(_side_scale);
    ++_slotCount;
}

void SwitchHolderX::addFinish() {
    if (_slotCount == 0 || !_current) {
        _switchedCallback(nullptr);
        return;
    }
    _current->setScale(_center_scale);
    // A ring shorter than both windows plus the current slot would show one slot in two places.
    // With 2 shown on each side, fewer than 5 slots bring in the fillers, which addSlot also
    // counts.
    if (_slotCount < _leftShown + _rightShown + 1)
        for (int i = 0; i < kFillerSlots; ++i) addSlot(SwitchSlot::createEmpty());
    _leftWindow.clear();
    _rightWindow.clear();
    // The windows are filled outwards, nearest first: in a ring A B C D E with A current and 2 per
    // side, left holds E, D and right holds B, C. switchTo relies on back() being the outermost.
    SwitchSlot* s = _current;
    for (int i = 0; i < _leftShown; ++i) _leftWindow.push_back(s = s->_left);
    s = _current;
    for (int i = 0; i < _rightShown; ++i) _rightWindow.push_back(s = s->_right);
    for (SwitchSlot* shown : _leftWindow) shown->setVisible(true);
    for (SwitchSlot* shown : _rightWindow) shown->setVisible(true);
    _current->setVisible(true);
    _current->setPosition(Vec2::ZERO);
    comfirmPosition();
    _current->scheduleOnce(schedule_selector(SwitchSlot::tryLoadTexture), 0.f);
    _listener->setEnabled(true);
    // Called last, so nothing here overrides what the callback does, such as emptying the
    // carousel.
    _switchedCallback(_current);
}

// --- layout and motion ---------------------------------------------------------------

void SwitchHolderX::comfirmPosition() {
    if (!_current) return;
    double a = _current->getPositionX();
    double h = _halfSpacing, sn = _side_scale, sc = _center_scale;
    // The scale falls linearly from the centre value at a = 0 to the side value at half a spacing:
    // with 0.8 and 1 and h = 100, a = 50 gives 0.9.
    _current->setScale(float(sn + (sc - sn) * (h - std::fabs(a)) / h));
    // With spacing 200 and factor 0.5, reach is 150 and pitch 100, so the neighbours of a centred
    // slot stand at -150, -250 and 150, 250. When the current slot is at 100, its left neighbour
    // is at 50 - 150 = -100, the mirrored place, so a switch there causes no jump.
    float f = _neighbour_factor, fa = f * float(a), reach = f * _halfSpacing + _halfSpacing, pitch = f * _slotSpacing;
    float x = fa - reach;
    for (SwitchSlot* slot : _leftWindow) {
        slot->setPosition(x, 0.f);
        x -= pitch;
    }
    x = fa + reach;
    for (SwitchSlot* slot : _rightWindow) {
        slot->setPosition(x, 0.f);
        x += pitch;
    }
}

void SwitchHolderX::switchTo(bool towardsLeft) {
    SwitchSlot* next = towardsLeft ? _current->_left : _current->_right;
    std::vector<SwitchSlot*>& ahead = towardsLeft ? _leftWindow : _rightWindow;
    std::vector<SwitchSlot*>& behind = towardsLeft ? _rightWindow : _leftWindow;
    auto step = [towardsLeft](SwitchSlot* s) { return towardsLeft ? s->_left : s->_right; };
    _current->setScale(_side_scale);
    for (SwitchSlot*& s : ahead) s = step(s);
    // Hiding comes before showing because in a ring with no spare slots both are the same slot:
    // with A B C D E, C current and 2 per side, a switch to the left hides E on the right and
    // shows it on the left.
    if (!behind.empty()) behind.back()->setVisible(false);
    if (!ahead.empty()) ahead.back()->setVisible(true);
    for (SwitchSlot*& s : behind) s = step(s);
    _current = next;
    _switchedCallback(_current);
    if (!_current) return;  // the callback emptied the carousel
    // Without this, speedListener would take the distance between the old and the new current slot
    // for movement.
    _lastPosition = _current->getPosition();
    comfirmPosition();
}

void SwitchHolderX::moveSlots(const Vec2& step) {
    if (!_current) return;
    // Negated so that NaN is refused too; the factor is a divisor below.
    if (!(_neighbour_factor > 0.f)) {
        if (!_warnedFactor) {
            logWarning(kTag, "carousel: the spacing factor is not above 0; the row does not move");
            _warnedFactor = true;
        }
        comfirmPosition();
        return;
    }
    // Neighbours move by the factor times the current slot's shift, so dividing makes them follow
    // the finger: with factor 0.5 a step of 10 moves the current slot by 20 and the others by 10.
    float x = _current->getPositionX() + step.x / _neighbour_factor;
    _current->setPositionX(x);
    if (x > _halfSpacing) {
        // A filler ends the row: the current slot is held at the limit, and the zeroed speed lets
        // releaseStep bring it back to the centre.
        if (_current->_left->isFiller()) {
            _current->setPositionX(_halfSpacing);
            _speed.x = 0.f;
            comfirmPosition();
        } else {
            switchTo(true);
        }
    } else if (x < -_halfSpacing) {
        if (_current->_right->isFiller()) {
            _current->setPositionX(-_halfSpacing);
            _speed.x = 0.f;
            comfirmPosition();
        } else {
            switchTo(false);
        }
    } else {
        comfirmPosition();
    }
}

// --- touches -----------------------------------------------------------------------

bool SwitchHolderX::inTouchArea(Touch* touch) const {
    // The margins widen the area above and below the clip rectangle, not sideways; the edges count
    // as inside.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return p.x >= -_halfWidth && p.x <= _halfWidth && p.y >= -_halfHeight - _touch_margin_bottom &&
           p.y <= _halfHeight + _touch_margin_top;
}

bool SwitchHolderX::onTouchBegan(Touch* touch, Event*) {
    if (!_current || !inTouchArea(touch)) return false;
    _tracked = touch;
    _lastPosition = _current->getPosition();
    // Drops the old speed, so a touch that does not move the row cannot resume an earlier coast.
    _speed = Vec2::ZERO;
    unschedule(schedule_selector(SwitchHolderX::releaseStep));
    schedule(schedule_selector(SwitchHolderX::speedListener));
    comfirmPosition();
    return true;
}

void SwitchHolderX::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != _tracked.get()) return;
    if (!inTouchArea(touch)) {
        // Leaving the area counts as a release. Once the touch is forgotten, its further moves are
        // ignored, though this last step is still applied.
        onTouchEnded(touch, nullptr);
        _tracked.reset();
    }
    moveSlots(touch->getLocation() - touch->getPreviousLocation());
}

void SwitchHolderX::onTouchEnded(Touch*, Event*) {
    // Sampling stops here, so the last measured speed is what releaseStep coasts with.
    unschedule(schedule_selector(SwitchHolderX::speedListener));
    schedule(schedule_selector(SwitchHolderX::releaseStep));
}

void SwitchHolderX::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

bool SwitchHolderX::onTouchBeganBlocked(Touch*, Event*) { return false; }
void SwitchHolderX::onTouchMovedBlocked(Touch*, Event*) {}
void SwitchHolderX::onTouchEndedBlocked(Touch*, Event*) {}

void SwitchHolderX::blockMotion() {
    _tracked.reset();
    _speed = Vec2::ZERO;
    unschedule(schedule_selector(SwitchHolderX::speedListener));
    // The handlers are swapped while the listener stays enabled: new touches are refused, and a
    // touch in progress no longer moves the row.
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBeganBlocked(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMovedBlocked(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEndedBlocked(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _blocked = true;
    // A row caught between two slots still has to settle on the current one; with the speed at
    // zero this step goes straight to centring.
    schedule(schedule_selector(SwitchHolderX::releaseStep));
}

void SwitchHolderX::resetMotion() {
    setNormalHandlers();
    _blocked = false;
}

void SwitchHolderX::speedListener(float dt) {
    if (!_current) return;
    // Short frames keep the former speed, but the sample position below advances all the same.
    if (dt > 0.01f) _speed = (_current->getPosition() - _lastPosition) / dt;
    _lastPosition = _current->getPosition();
}

void SwitchHolderX::releaseStep(float dt) {
    // The decay is applied once per frame whatever dt is. Above kCoastSpeed the row coasts; below
    // it the current slot is drawn to the centre.
    _speed = _speed * kCoastDecay;
    if (_speed.length() >= kCoastSpeed) {
        moveSlots(Vec2(_speed.x * dt, _speed.y * dt));
        return;
    }
    if (!_current) {
        unschedule(schedule_selector(SwitchHolderX::releaseStep));
        return;
    }
    float x = _current->getPositionX();
    if (x * x < 1.f) {
        unschedule(schedule_selector(SwitchHolderX::releaseStep));
        _current->setPositionX(0.f);
    } else if (dt > 0.01f) {
        // At 60 frames a second dt * 1200 is 20, so each frame covers a twentieth of the distance:
        // 100 becomes 95. As dt is above 0.01 the divisor exceeds 12 and the centre is not
        // overshot; within 1 px the branch above snaps to 0.
        _current->setPositionX(x + (0.f - x) / (dt * 1200.f));
    }
    comfirmPosition();
}

void SwitchHolderX::onExit() {
    getEventDispatcher()->removeEventListener(_listener.get());
    ClippingRectangleNode::onExit();
}
