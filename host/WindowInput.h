#pragma once
// A window's pointer input as the director's touches, the way a phone's
// host forwards fingers: the left mouse button is finger 0 (down, moves
// while held, up); touch-screen fingers get the ids 1 to kMaxFingers by
// their SDL ids, for as long as they touch. Positions go from window
// coordinates to frame pixels (the drawable may be larger on a high
// density screen) and then through the director's own conversion to
// design coordinates.
//
// Mouse events SDL makes up from touches, and touches it makes up from
// the mouse, are dropped: each finger arrives once. A finger past
// kMaxFingers is ignored until it lifts.
//
// cancelAll ends every touch in progress, the held button's and each
// finger's, as cancelled where it last was (the window is minimised,
// hidden or closed); a finger cancelled so is forgotten, and its later
// moves and lift are ignored.

#include <SDL.h>

#include <map>
#include <utility>

#include "engine/Director.h"
#include "engine/Geometry.h"

namespace host {

class WindowInput {
public:
    static constexpr int kMaxFingers = 10;

    // windowSize in window coordinates, frameSize in drawable pixels.
    void handle(const SDL_Event& event, const engine::Size& windowSize, const engine::Size& frameSize);
    // Ends a held mouse button's touch as cancelled (the pointer left the
    // window, or the window went away).
    void cancelMouse();
    void cancelAll();
    bool mouseHeld() const { return _mouseHeld; }

private:
    void mouse(engine::Director::TouchPhase phase, int x, int y, const engine::Size& windowSize,
               const engine::Size& frameSize);
    void finger(const SDL_TouchFingerEvent& event, const engine::Size& frameSize);

    struct Finger {
        int id;
        engine::Vec2 point;  // frame pixels of its last event
    };

    bool _mouseHeld = false;
    engine::Vec2 _mousePoint;  // frame pixels of the held button's last event
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> _fingers;
};

}  // namespace host
