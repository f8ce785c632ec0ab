/*
 * Turns the touch events of a button into presses. onTouchBegan starts one through switchPressed;
 * moving away, lifting the finger, the hold timer, locking and a rival button's press all lead to
 * endPress, which acts only while _pressed is set, so a press reports at most one outcome. The
 * buttons share the badge frame and _lastPressed, which holds no reference and is therefore
 * cleared in endPress, onExit and the destructor. onExit also drops the listener that init made.
 */
#include "ui/ClickButton.h"

#include <new>

#include "app/SoundFunctions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {

const char* const kTag = "ui";

// The result is a plain pointer; the button takes its own reference when initLooks stores it.
SpriteFrame* lookUpFrame(const std::string& name, const char* what) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) logError(kTag, std::string("button: no ") + what + " frame '" + name + "'");
    return frame;
}

// Runs a callback through a copy, so a callback that replaces itself (or
// the button's other callbacks) does not destroy what is running.
void runCallback(const ClickButton::Callback& callback) {
    ClickButton::Callback copy = callback;
    // The setters accept an empty function, and calling one would throw std::bad_function_call.
    if (copy) copy();
}

}  // namespace

ClickButton* ClickButton::_lastPressed = nullptr;
SpriteFrame* ClickButton::_red_point_frame = nullptr;

ClickButton* ClickButton::create(const std::string& normal, const std::string& pressed, const std::string& locked) {
    // All three names are looked up before the test, so each missing frame gets its own log line.
    SpriteFrame* n = lookUpFrame(normal, "normal");
    SpriteFrame* p = lookUpFrame(pressed, "pressed");
    SpriteFrame* l = lookUpFrame(locked, "locked");
    if (!n || !p || !l) return nullptr;
    return create(n, p, l);
}

ClickButton* ClickButton::create(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* locked) {
    auto* button = new (std::nothrow) ClickButton;
    return engine::finishCreate(button, button && button->init(normal, pressed, locked));
}

ClickButton::ClickButton() = default;

ClickButton::~ClickButton() {
    // Without this, the next button pressed would call forceRelease on a destroyed object.
    if (_lastPressed == this) _lastPressed = nullptr;
}

bool ClickButton::init(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* locked) {
    if (!normal || !pressed || !locked) {
        logError(kTag, "button: all three frames are needed");
        return false;
    }
    if (!initLooks(normal, pressed, locked)) return false;

    // A second init would otherwise leave the earlier listener registered beside the new one.
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    _listener = listenTouches(this, true, this);
    _blockers.clear();
    return true;
}

bool ClickButton::initLooks(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* locked) {
    // The frames are stored only after the sprite has accepted the normal one, so a failure here
    // leaves the old looks in place.
    if (!initWithSpriteFrame(normal)) return false;
    _frameNormal = normal;
    _framePressed = pressed;
    _frameLocked = locked;
    return true;
}

// --- looks ----------------------------------------------------------------

void ClickButton::effectPress() { setSpriteFrame(_framePressed.get()); }
void ClickButton::effectRelease() { setSpriteFrame(_frameNormal.get()); }
void ClickButton::effectLock() { setSpriteFrame(_frameLocked.get()); }

void ClickButton::copyViewType(ClickButton* target) {
    if (!target || target == this) return;
    // The badge goes first, through its own method: removing it along with the other children
    // would leave _badgeShown set and _badge dangling, and showRedPoint below would then return
    // early.
    target->removeRedPoint();
    target->removeAllChildrenWithCleanup(true);
    target->setFrameNormal(_frameNormal.get());
    target->setFramePressed(_framePressed.get());
    target->setFrameLocked(_frameLocked.get());
    copyViewPosition(target);
    target->setSpriteFrame(_frameNormal.get());
    if (_badgeShown) target->showRedPoint();
}

void ClickButton::copyViewPosition(ClickButton* target) {
    if (!target) return;
    // A position is given in the parent's space, so it is the parent that converts it. Without a
    // parent it is passed on as it is.
    target->setPosition(_parent ? _parent->convertToWorldSpace(getPosition()) : getPosition());
}

// --- callbacks and sound ----------------------------------------------------

void ClickButton::setPressedCallBack(const Callback& callback) {
    _pressedCallback = callback;
    _clickSound = "sfx_tab_click";
}
void ClickButton::setReleasedCallBack(const Callback& callback) { _releasedCallback = callback; }
void ClickButton::setCanceledCallBack(const Callback& callback) { _canceledCallback = callback; }
void ClickButton::setClickEffect(const std::string& soundName) { _clickSound = soundName; }

// --- frames ---------------------------------------------------------------

void ClickButton::setFrameNormal(SpriteFrame* frame) {
    if (!frame) {
        logWarning(kTag, "button: setFrameNormal without a frame; kept the old one");
        return;
    }
    _frameNormal = frame;
    if (!_locked) setSpriteFrame(frame);
}

void ClickButton::setFramePressed(SpriteFrame* frame) {
    if (!frame) {
        logWarning(kTag, "button: setFramePressed without a frame; kept the old one");
        return;
    }
    _framePressed = frame;
}

void ClickButton::setFrameLocked(SpriteFrame* frame) {
    if (!frame) {
        logWarning(kTag, "button: setFrameLocked without a frame; kept the old one");
        return;
    }
    _frameLocked = frame;
}

// A name that cannot be found is logged and the present frame stays; the same holds for the
// pressed and locked names below.
void ClickButton::setFrameNormal(const std::string& name) {
    if (SpriteFrame* f = lookUpFrame(name, "normal")) setFrameNormal(f);
}
void ClickButton::setFramePressed(const std::string& name) {
    if (SpriteFrame* f = lookUpFrame(name, "pressed")) setFramePressed(f);
}
void ClickButton::setFrameLocked(const std::string& name) {
    if (SpriteFrame* f = lookUpFrame(name, "locked")) setFrameLocked(f);
}

// --- badge ------------------------------------------------------------------

void ClickButton::setRedPointFrame(SpriteFrame* frame) {
    if (frame == _red_point_frame) return;
    // The new frame is retained before the old one is released. A null frame is allowed: it clears
    // the shared picture, and showRedPoint then warns and adds nothing.
    if (frame) frame->retain();
    if (_red_point_frame) _red_point_frame->release();
    _red_point_frame = frame;
}

void ClickButton::setRedPointOffset(float x, float y) {
    _badgeOffsetX = x;
    _badgeOffsetY = y;
}

void ClickButton::showRedPoint() {
    if (_badgeShown) return;
    if (!_red_point_frame) {
        logWarning(kTag, "button: no red-point frame set; badge not shown");
        return;
    }
    Sprite* badge = Sprite::createWithSpriteFrame(_red_point_frame);
    if (!badge) return;
    _badgeShown = true;
    _badge = badge;
    addChild(badge);
    const Size& size = getContentSize();
    // For a 100 x 50 button with no offset the badge stands at (88, 38). The place is worked out
    // only here, so a later change of offset or content size does not move a badge already shown.
    badge->setPosition(size.width - 12.f + _badgeOffsetX, size.height - 12.f + _badgeOffsetY);
}

void ClickButton::removeRedPoint() {
    if (!_badgeShown) return;
    // Both fields are cleared before the child is removed, as the removal may free the sprite they
    // describe.
    _badgeShown = false;
    Sprite* badge = _badge;
    _badge = nullptr;
    if (badge && badge->getParent() == this) removeChild(badge, true);
}

// --- locking and release ----------------------------------------------------

void ClickButton::lockButton() {
    if (_locked) return;
    RefPtr<ClickButton> keep(this);
    // _locked is set before the press ends, so a cancelled callback that calls lockButton again
    // returns at once. switchCanceled is called directly because forceRelease does nothing on a
    // locked button. The locked look comes last, since ending a press puts the normal one back.
    _locked = true;
    switchCanceled();
    if (_listener) _listener->setEnabled(false);
    effectLock();
    // Only hidden: _badgeShown stays set, which is how unlockButton knows to bring the badge back.
    if (_badgeShown && _badge) _badge->setVisible(false);
}

void ClickButton::unlockButton() {
    if (!_locked) return;
    _locked = false;
    _pressed = false;
    if (_listener) _listener->setEnabled(true);
    effectRelease();
    if (_badgeShown && _badge) _badge->setVisible(true);
}

void ClickButton::forceRelease() {
    if (!_locked) switchCanceled();
}

void ClickButton::swallowTouches(bool swallow) {
    if (_listener) _listener->setSwallowTouches(swallow);
}

void ClickButton::pushNewBlocker(const Blocker& blocker) {
    if (!blocker) {
        logWarning(kTag, "button: empty blocker ignored");
        return;
    }
    _blockers.push_back(blocker);
}

// --- touches ----------------------------------------------------------------

bool ClickButton::isTouchInside(Touch* touch) const {
    // Compared in the button's own space, so the unscaled content size is the right limit even
    // when the button or a parent is scaled.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    return p.x >= 0.f && p.x <= size.width && p.y >= 0.f && p.y <= size.height;
}

bool ClickButton::isBlocked(Touch* touch) const {
    // A copy: a blocker may add blockers.
    std::vector<Blocker> blockers = _blockers;
    // The first blocker that objects settles it; those pushed after it are not asked.
    for (const Blocker& blocker : blockers)
        if (blocker(touch)) return true;
    return false;
}

bool ClickButton::onTouchBegan(Touch* touch, Event*) {
    if (isBlocked(touch)) return false;
    if (!isTouchInside(touch)) return false;
    return switchPressed();
}

void ClickButton::onTouchMoved(Touch* touch, Event*) {
    // The distance is measured from where the touch went down, not from the last move: from (10,
    // 10), a move to (34, 10) is exactly 24 and keeps the press, (35, 10) cancels it. Later moves
    // of a cancelled touch also come here, but endPress ignores them.
    if (isBlocked(touch))
        switchCanceled();
    else if (touch->getLocation().distance(touch->getStartLocation()) > kDragLimit)
        switchCanceled();
    else if (!isTouchInside(touch))
        switchCanceled();
}

void ClickButton::onTouchEnded(Touch* touch, Event*) {
    if (isBlocked(touch))
        switchCanceled();
    else if (isTouchInside(touch))
        switchReleased();
    else
        switchCanceled();
}

void ClickButton::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

bool ClickButton::switchPressed() {
    // A second touch during a press is refused; onTouchBegan hands this false on, so that touch is
    // not claimed.
    if (_pressed) return false;
    // A callback may remove the button from its parent; keep it alive
    // until this step is done.
    RefPtr<ClickButton> keep(this);
    _pressed = true;
    // The other button's cancelled callback runs here, before this button's sound, look and
    // callback. Its endPress clears _lastPressed, so this button is entered only afterwards.
    if (_lastPressed && _lastPressed != this) _lastPressed->forceRelease();
    _lastPressed = this;
    PLAY_EFFECT(_clickSound);
    effectPress();
    runCallback(_pressedCallback);
    // Restarts the hold time from zero. The callback above may already have ended the press; the
    // timer then finds _pressed false and does nothing.
    unschedule(schedule_selector(ClickButton::autoCancel));
    scheduleOnce(schedule_selector(ClickButton::autoCancel), kHoldLimit);
    return true;
}

void ClickButton::endPress(const Callback& callback) {
    if (!_pressed) return;
    RefPtr<ClickButton> keep(this);
    unschedule(schedule_selector(ClickButton::autoCancel));
    // Cleared before the callback runs, so a callback that locks or force-releases the button does
    // not end the same press twice.
    _pressed = false;
    effectRelease();
    runCallback(callback);
    // The callback may have started a press on another button, which is then the one recorded and
    // must stay.
    if (_lastPressed == this) _lastPressed = nullptr;
}

void ClickButton::switchReleased() { endPress(_releasedCallback); }
void ClickButton::switchCanceled() { endPress(_canceledCallback); }
void ClickButton::autoCancel(float) { switchCanceled(); }

void ClickButton::onExit() {
    if (_lastPressed == this) _lastPressed = nullptr;
    // After this _listener is empty, which is why lockButton, unlockButton and swallowTouches test
    // it first.
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener.get());
        _listener.reset();
    }
    Sprite::onExit();
}

// --- ClickButtonBoard ---------------------------------------------------------

ClickButtonBoard* ClickButtonBoard::create(SpriteFrame* frame) {
    auto* board = new (std::nothrow) ClickButtonBoard;
    // The same frame fills all three roles, so it passes init's null checks and the looks differ
    // by scale alone.
    return engine::finishCreate(board, board && board->init(frame, frame, frame));
}

ClickButtonBoard* ClickButtonBoard::create(const std::string& frameName) {
    SpriteFrame* frame = lookUpFrame(frameName, "board");
    return frame ? create(frame) : nullptr;
}

// The scale is set outright, not multiplied, so a scale given to the board from outside is lost at
// its first press.
void ClickButtonBoard::effectPress() { setScale(kPressedScale); }
void ClickButtonBoard::effectRelease() { setScale(1.f); }
void ClickButtonBoard::effectLock() { setScale(1.f); }

// --- node trees -----------------------------------------------------------------

namespace {

// Goes down recursively, one call per level of the tree. Only the top call can be given a null
// node by a caller, and that is logged and ignored.
void forTree(Node* node, void (Node::*apply)()) {
    if (!node) {
        logWarning(kTag, "pause/resume of a tree without a node");
        return;
    }
    (node->*apply)();
    // A copy, holding each child: pausing runs no game code, but be safe.
    std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const RefPtr<Node>& child : children) forTree(child.get(), apply);
}

}  // namespace

void loopPauseNode(Node* node) { forTree(node, &Node::pause); }
// Nothing records which nodes were paused before loopPauseNode, so resume is also called on those
// that had been paused on their own.
void loopResumeNode(Node* node) { forTree(node, &Node::resume); }
