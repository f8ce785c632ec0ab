/*
 * Runs a button as a small state machine over up to three child sprites. Loading an image or
 * changing a flag ends in updateLook, which shows one sprite at most. On entering the scene the
 * button registers a touch listener whose handlers update _tracking and _highlighted, refresh the
 * look and then call report. _tracking marks a touch accepted at its start; without it, later
 * events of a touch are ignored.
 */
#include "engine/UIButton.h"

#include <new>

#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"

namespace engine {
namespace ui {
namespace {
constexpr const char* kTag = "button";
}

Button* Button::create() {
    // A failed allocation gives null here, so init is called only on a real object.
    auto* b = new (std::nothrow) Button;
    return finishCreate(b, b && b->init());
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    auto* b = new (std::nothrow) Button;
    return finishCreate(b, b && b->init(normalImage, pressedImage, disabledImage, type));
}

bool Button::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normalImage, pressedImage, disabledImage, type);
    return true;
}

Button::~Button() {
    // The listener's handlers capture a plain this, so the dispatcher must not keep them once the
    // button is gone.
    if (_listener && _listener->isRegistered()) getEventDispatcher()->removeEventListener(_listener.get());
}

// Removes the old sprite before trying the new one, so an empty or unknown name leaves no look at
// all. The sprite fields do not own their sprites; callers must overwrite the field with the
// result, or it would still point at the removed child.
Sprite* Button::loadLook(Sprite* old, const std::string& name, TextureResType type) {
    if (old) removeChild(old, true);
    if (name.empty()) return nullptr;
    Sprite* s = type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (!s) {
        logWarning(kTag, "button image not found: " + name);
        return nullptr;
    }
    addChild(s);
    return s;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    _normal = loadLook(_normal, name, type);
    // Set before updateLook, which centres the sprites by this size. A 100 x 40 image puts them at
    // (50, 20).
    setContentSize(_normal ? _normal->getContentSize() : Size::ZERO);
    updateLook();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    _pressed = loadLook(_pressed, name, type);
    updateLook();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    _disabled = loadLook(_disabled, name, type);
    updateLook();
}

void Button::updateLook() {
    const Size& size = getContentSize();
    for (Sprite* s : {_normal, _pressed, _disabled}) {
        if (!s) continue;
        s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        s->setPosition(size.width * 0.5f, size.height * 0.5f);
        s->setVisible(false);
    }
    // The disabled look wins over the pressed one, and a look without an image falls through. A
    // button that is not bright and has no disabled image can therefore still show its pressed
    // look.
    Sprite* shown = _normal;
    if ((!_enabled || !_bright) && _disabled)
        shown = _disabled;
    else if (_highlighted && _pressed)
        shown = _pressed;
    if (shown) shown->setVisible(true);
}

void Button::setEnabled(bool enabled) {
    _enabled = enabled;
    // Otherwise enabling the button again could bring back the pressed look of an old touch.
    if (!enabled) _highlighted = false;
    updateLook();
}

void Button::setBright(bool bright) {
    _bright = bright;
    updateLook();
}

void Button::setSwallowTouches(bool swallow) {
    _swallow = swallow;
    // Before the first onEnter there is no listener yet; onEnter applies the stored flag when it
    // creates one.
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Button::hitTest(const Vec2& worldPoint) const { return contentContainsWorldPoint(this, worldPoint); }

bool Button::touchable() const { return _enabled && _touchEnabled && isShownWithAncestors(this); }

void Button::report(TouchEventType type) {
    if (!_callback) return;
    retain();  // the callback may remove the button; it goes at the end of the frame at the earliest
    // Called through a copy, because the callback may set another one, which would destroy the
    // function while it runs.
    TouchCallback callback = _callback;
    callback(this, type);
    autorelease();
}

void Button::onEnter() {
    Node::onEnter();
    // Created once and kept over later exits and entries; only the registration is repeated.
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->setSwallowTouches(_swallow);
        _listener->onTouchBegan = [this](Touch* touch, Event*) {
            // Returning false declines the touch and leaves _tracking as it was.
            if (!touchable() || !hitTest(touch->getLocation())) return false;
            _tracking = true;
            _highlighted = true;
            updateLook();
            report(TouchEventType::BEGAN);
            return true;
        };
        _listener->onTouchMoved = [this](Touch* touch, Event*) {
            if (!_tracking) return;
            // Dragging outside drops the highlight but not the tracking, so sliding back in
            // highlights the button again.
            _highlighted = _enabled && hitTest(touch->getLocation());
            updateLook();
            report(TouchEventType::MOVED);
        };
        _listener->onTouchEnded = [this](Touch* touch, Event*) {
            if (!_tracking) return;
            // The state is settled before the report, so the callback sees a button that is no
            // longer highlighted.
            _tracking = false;
            _highlighted = false;
            updateLook();
            report(hitTest(touch->getLocation()) ? TouchEventType::ENDED : TouchEventType::CANCELED);
        };
        _listener->onTouchCancelled = [this](Touch*, Event*) {
            if (!_tracking) return;
            _tracking = false;
            _highlighted = false;
            updateLook();
            report(TouchEventType::CANCELED);
        };
    }
    if (!_listener->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void Button::onExit() {
    if (_listener && _listener->isRegistered()) getEventDispatcher()->removeEventListener(_listener.get());
    // A touch held while the button leaves is not picked up again when it re-enters.
    _tracking = false;
    _highlighted = false;
    Node::onExit();
}

}  // namespace ui
}  // namespace engine
