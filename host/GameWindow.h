#pragma once
// The desktop host's window (holdline --window): an SDL2 window with an
// OpenGL ES 2 context, which the renderer draws into through its usual
// path (engine::GLContext::WindowSurface), and the window's events.
//
// open() starts SDL's video, asks for the surface attributes the
// application set (engine::GLView::getContextAttributes) and makes a hidden,
// resizable window of the design's portrait shape: scale F gives exactly
// 640F x 1136F pixels, no scale the largest that fits the screen's usable
// area. Views made while it is open (engine::GLView::create) start at its
// drawable size, so the launch picks the resolution policy of that shape.
// The offscreen and dummy video drivers show nothing, so they are only used
// when SDL_VIDEODRIVER names them (the tests do).
//
// Each frame pollEvents() reads the events: the left mouse button and
// touch-screen fingers become touches (host/WindowInput.h); minimising or
// hiding the window ends the held button's and every finger's touch as
// cancelled and asks for the background, restoring it for the foreground
// (host::requestEnterBackground/Foreground; the host delivers the cancels
// before the game goes to the background); a size change sets
// the view's frame size to the new drawable size; closing it ends the run.
// present() shows the frame drawn (after screenshots were read from it).
//
// The offscreen driver draws into a surface of the window's first size and
// keeps it when the window is resized; there the window is made anew at the
// new size and the context moves over to it, as a real window's surface
// follows its size.
//
// In a real-time run the swap waits for the display's refresh when the
// driver offers it and the display runs at the frame rate (pacesFrames());
// otherwise, and in stepped runs, swaps do not wait.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/GLContext.h"
#include "engine/Geometry.h"
#include "host/WindowInput.h"

namespace host {

class GameWindow : public engine::GLContext::WindowSurface {
public:
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 8.0;

    // Starts SDL's video on a driver that shows windows (see above); false
    // with a one-line reason when there is none. open() does it too; the
    // host asks first, so a run without a display stops before anything.
    static bool startDisplay(std::string* error);
    // scale 0: fit the screen. frameInterval is the real-time run's frame
    // length in seconds, 0 for a stepped run. Null with a one-line reason
    // when no window with an OpenGL ES 2 context can be made.
    static std::unique_ptr<GameWindow> open(float scale, double frameInterval, std::string* error);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Sets the title and shows the window (after the launch made the view).
    void show(const std::string& title);
    // Handles the events waiting; false once the window was closed.
    bool pollEvents();
    // Shows the frame drawn; nothing while the window is minimised or hidden.
    void present();
    bool pacesFrames() const { return _vsync && !_hidden; }
    bool isHidden() const { return _hidden; }
    // The window's size in pixels of its drawable.
    engine::Size drawableSize() const;
    SDL_Window* sdlWindow() const { return _window; }

    // --- engine::GLContext::WindowSurface ------------------------------
    void* createContext(std::string* error) override;
    bool makeCurrent(void* context) override;
    void destroyContext(void* context) override;

private:
    GameWindow() = default;
    void handleWindowEvent(const SDL_WindowEvent& event);
    void syncFrameSize();
    bool remakeAtSize(const engine::Size& size);
    void setHidden(bool hidden);
    engine::Size windowSize() const;

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _contextTaken = false;  // handed to a GLContext
    bool _vsync = false;
    bool _hidden = true;  // until show()
    bool _closed = false;
    bool _surfaceFollowsSize = true;
    engine::Size _surfaceSize;  // where the surface does not follow
    WindowInput _input;
};

}  // namespace host
