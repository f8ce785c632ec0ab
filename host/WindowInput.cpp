/*
 * Turns SDL mouse and finger events into touches queued at the director, and remembers the open
 * ones so that they can be ended without an event. handle drops what does not count and passes the
 * rest to mouse or finger, which scale the position to frame pixels, update the record and queue
 * the touch. The mouse needs one flag and a point, while fingers sit in a map from SDL's ids to
 * the small ids the director gets. The cancel methods work from those stored points.
 */
#include "host/WindowInput.h"

#include "engine/Director.h"

namespace host {
namespace {

using Phase = engine::Director::TouchPhase;

engine::Vec2 toFrame(float x, float y, const engine::Size& windowSize, const engine::Size& frameSize) {
    // In a window 800 wide with a frame of 1600 the factor is 2, so x = 100 becomes 200. A window
    // without width or height gets the factor 1 instead of a division by zero.
    const float sx = windowSize.width > 0.f ? frameSize.width / windowSize.width : 1.f;
    const float sy = windowSize.height > 0.f ? frameSize.height / windowSize.height : 1.f;
    return engine::Vec2(x * sx, y * sy);
}

}  // namespace

void WindowInput::handle(const SDL_Event& event, const engine::Size& windowSize, const engine::Size& frameSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            // Finger 0 must end before it can begin again, so the old touch is cancelled where it
            // last was.
            if (_mouseHeld) cancelMouse();  // a down we never saw the end of
            mouse(Phase::Began, event.button.x, event.button.y, windowSize, frameSize);
            return;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseHeld) return;
            const int x = event.motion.x, y = event.motion.y;
            // The mouse is captured while held, so a drag past the edge is
            // still reported: that is where the finger leaves the screen.
            if (x < 0 || y < 0 || x >= int(windowSize.width) || y >= int(windowSize.height)) {
                // This clears _mouseHeld, so later motion and the button's release are ignored
                // until the next press, even if the pointer comes back. In a window 800 wide, x =
                // 799 is still inside and 800 is out.
                cancelMouse();
                return;
            }
            mouse(Phase::Moved, x, y, windowSize, frameSize);
            return;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseHeld)
                return;
            mouse(Phase::Ended, event.button.x, event.button.y, windowSize, frameSize);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            finger(event.tfinger, frameSize);
            return;
        default:
            return;
    }
}

void WindowInput::mouse(Phase phase, int x, int y, const engine::Size& windowSize, const engine::Size& frameSize) {
    _mousePoint = toFrame(float(x), float(y), windowSize, frameSize);
    // A release clears the flag, after which plain pointer movement no longer counts as a touch.
    _mouseHeld = phase == Phase::Began || phase == Phase::Moved;
    engine::Director::getInstance()->queueTouch(phase, 0, _mousePoint);
}

void WindowInput::cancelMouse() {
    // With no button held there is nothing to end, so cancelAll can call this without asking
    // first.
    if (!_mouseHeld) return;
    _mouseHeld = false;
    engine::Director::getInstance()->queueTouch(Phase::Cancelled, 0, _mousePoint);
}

void WindowInput::cancelAll() {
    cancelMouse();
    engine::Director* director = engine::Director::getInstance();
    // The cancels are queued before the map is cleared because the ids and last points come from
    // its entries.
    for (const auto& entry : _fingers) director->queueTouch(Phase::Cancelled, entry.second.id, entry.second.point);
    _fingers.clear();
}

void WindowInput::finger(const SDL_TouchFingerEvent& event, const engine::Size& frameSize) {
    // SDL gives finger positions from 0 to 1 across the window.
    const engine::Vec2 point(event.x * frameSize.width, event.y * frameSize.height);
    // Finger ids are told apart per touch device, so the device's id is part of the key.
    const auto key = std::make_pair(event.touchId, event.fingerId);
    auto found = _fingers.find(key);
    engine::Director* director = engine::Director::getInstance();
    if (event.type == SDL_FINGERDOWN) {
        if (found != _fingers.end()) {  // its up was lost: end that touch first
            director->queueTouch(Phase::Cancelled, found->second.id, point);
            _fingers.erase(found);
        }
        // The lowest free id is taken: with 1 and 3 in use, a new finger becomes 2. Ids are looked
        // up in the map itself, so erasing an entry is all it takes to free one.
        for (int id = 1; id <= kMaxFingers; ++id) {
            bool taken = false;
            for (const auto& entry : _fingers) taken = taken || entry.second.id == id;
            if (taken) continue;
            _fingers.emplace(key, Finger{id, point});
            director->queueTouch(Phase::Began, id, point);
            return;
        }
        // The finger is not recorded, so its later motion and lift find no entry and stop at the
        // test below.
        return;  // more fingers than a phone reports
    }
    if (found == _fingers.end()) return;
    if (event.type == SDL_FINGERMOTION) {
        found->second.point = point;
        director->queueTouch(Phase::Moved, found->second.id, point);
    } else {
        // The id is read from the entry, so the touch is queued before the entry is erased.
        director->queueTouch(Phase::Ended, found->second.id, point);
        _fingers.erase(found);
    }
}

}  // namespace host
