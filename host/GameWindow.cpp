#include "host/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "host/DesktopHost.h"

namespace host {
namespace {

const char* const kTag = "window";
const engine::Size kDesignShape(640.f, 1136.f);
// Of the usable screen, what the window may take (room for its frame).
constexpr float kScreenShare = 0.9f;

std::string sdlError() {
    const char* text = SDL_GetError();
    return text && text[0] ? text : "no reason given";
}

// Drivers that show nothing: only used when asked for by name.
bool showsNothing(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// SDL's video, once started, stays up with its GL library loaded for the
// rest of the process, as the headless EGL display does: the driver does
// not free all of itself when SDL unloads it with the last window. The next
// window of the process uses them again.
bool g_videoUp = false;
bool g_glLoaded = false;

void stopVideo() {
    if (g_glLoaded) SDL_GL_UnloadLibrary();
    if (g_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_glLoaded = g_videoUp = false;
}

// Starts SDL's video on the driver SDL_VIDEODRIVER names, or else on the
// first driver that shows a window.
bool startVideo(std::string* error) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (g_videoUp) {
        const char* running = SDL_GetCurrentVideoDriver();
        const std::string current = running ? running : "";
        if (asked && asked[0] ? current == asked : !showsNothing(current)) return true;
        stopVideo();  // another driver is asked for
    }
    if (asked && asked[0]) {
        g_videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (g_videoUp) return true;
        *error = "--window: SDL video driver '" + std::string(asked) + "' cannot start: " + sdlError();
        return false;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (showsNothing(driver)) continue;
        std::string why;
        // Without a runtime folder the Wayland client library only prints
        // its own complaint; there is no compositor to find.
        if (driver == "wayland" && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR")) {
            why = "wayland not available";
        } else {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
            g_videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (g_videoUp) return true;
            why = sdlError();
        }
        tried += (tried.empty() ? "" : "; ") + why;
    }
    *error = "--window needs a display, and no SDL video driver could open one (" +
             (tried.empty() ? std::string("SDL has no video driver") : tried) + ")";
    return false;
}

void requestSurface() {
    const engine::GLView::ContextAttributes a = engine::GLView::getContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

// The window's size: the design's shape at the scale, or the largest that
// fits the screen. A fitted width is rounded up, so the shape is never
// taller than the design's (the launch's policy of the design's shape).
void windowSizeFor(float scale, int* width, int* height) {
    if (scale > 0.f) {
        *width = int(std::lround(kDesignShape.width * scale));
        *height = int(std::lround(kDesignShape.height * scale));
        return;
    }
    SDL_Rect usable{0, 0, 0, 0};
    float fit = 1.f;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        fit = std::min(usable.w / kDesignShape.width, usable.h / kDesignShape.height) * kScreenShare;
    *height = std::max(1, int(std::floor(kDesignShape.height * fit)));
    *width = std::max(1, int(std::ceil(*height * kDesignShape.width / kDesignShape.height)));
}

// Whether swaps wait for a display refresh of the frame interval.
bool useVsync(SDL_Window* window, double frameInterval) {
    if (frameInterval <= 0.0) return false;
    if (SDL_GL_SetSwapInterval(1) != 0 || SDL_GL_GetSwapInterval() != 1) return false;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return false;
    return std::fabs(mode.refresh_rate * frameInterval - 1.0) < 0.05;
}

}  // namespace

bool GameWindow::startDisplay(std::string* error) {
    // The host's own signal handlers stay; SDL's would turn SIGINT into a
    // close in stepped runs, which end on SIGINT without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // OpenGL ES through EGL on X11 too, the way the renderer links it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // A click that focuses the window is a touch like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The driver is loaded and set up by the renderer's own display first,
    // as in a headless run, and SDL's display then shares it: set up by
    // SDL's first, Mesa's thread-local data has been seen to confuse the
    // leak checker's scan at exit.
    engine::GLContext::openHeadlessDisplay();
    return startVideo(error);
}

std::unique_ptr<GameWindow> GameWindow::open(float scale, double frameInterval, std::string* error) {
    std::unique_ptr<GameWindow> self(new GameWindow);
    if (!startDisplay(error)) return nullptr;
    requestSurface();
    if (!g_glLoaded) {
        g_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        if (!g_glLoaded) {
            *error = "--window: cannot open an OpenGL ES 2 window: " + sdlError();
            return nullptr;
        }
    }
    // Nothing of an earlier window of this process is read as this one's.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    int width = 0, height = 0;
    windowSizeFor(scale, &width, &height);
    self->_window = SDL_CreateWindow("holdline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!self->_window) {
        *error = "--window: cannot open an OpenGL ES 2 window: " + sdlError();
        return nullptr;
    }
    // Made now, so a driver without OpenGL ES fails before the game starts;
    // the renderer takes this context (createContext).
    self->_context = SDL_GL_CreateContext(self->_window);
    if (!self->_context) {
        *error = "--window: no OpenGL ES 2 context for the window: " + sdlError();
        return nullptr;
    }
    self->_surfaceFollowsSize = std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
    self->_surfaceSize = self->drawableSize();
    self->_vsync = useVsync(self->_window, frameInterval);
    if (!self->_vsync) SDL_GL_SetSwapInterval(0);
    const engine::Size drawable = self->drawableSize();
    engine::log(kTag, "window " + std::to_string(width) + "x" + std::to_string(height) + " on SDL driver " +
                          SDL_GetCurrentVideoDriver() + (self->_vsync ? ", vsync" : ""));
    engine::GLView::setDefaultFrameSize(drawable);
    engine::GLContext::setWindowSurface(self.get());
    return self;
}

GameWindow::~GameWindow() {
    if (engine::GLContext::windowSurface() == this) engine::GLContext::setWindowSurface(nullptr);
    if (_window) engine::GLView::setDefaultFrameSize(engine::Size());
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
}

void GameWindow::show(const std::string& title) {
    SDL_SetWindowTitle(_window, title.empty() ? "holdline" : title.c_str());
    _hidden = false;  // before the event, which then asks for nothing
    SDL_ShowWindow(_window);
}

engine::Size GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return engine::Size(float(w), float(h));
}

engine::Size GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return engine::Size(float(w), float(h));
}

void GameWindow::syncFrameSize() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size drawable = drawableSize();
    if (drawable.width <= 0.f || drawable.height <= 0.f) return;
    if (!_surfaceFollowsSize && (drawable.width != _surfaceSize.width || drawable.height != _surfaceSize.height)) {
        if (!remakeAtSize(drawable)) {
            SDL_SetWindowSize(_window, int(_surfaceSize.width), int(_surfaceSize.height));
            drawable = _surfaceSize;
        }
    }
    if (!view) return;
    const engine::Size& frame = view->getFrameSize();
    if (frame.width != drawable.width || frame.height != drawable.height) view->setFrameSize(drawable);
}

bool GameWindow::remakeAtSize(const engine::Size& size) {
    const Uint32 flags = SDL_GetWindowFlags(_window) &
                         (SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN);
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_Window* next =
        SDL_CreateWindow(SDL_GetWindowTitle(_window), x, y, int(size.width), int(size.height), flags);
    if (!next || (_context && SDL_GL_MakeCurrent(next, _context) != 0)) {
        engine::logError(kTag, "the window cannot take the size " + std::to_string(int(size.width)) + "x" +
                                   std::to_string(int(size.height)) + ": " + sdlError());
        if (next) SDL_DestroyWindow(next);
        if (_context) SDL_GL_MakeCurrent(_window, _context);
        return false;
    }
    SDL_DestroyWindow(_window);
    _window = next;
    _surfaceSize = size;
    return true;
}

bool GameWindow::pollEvents() {
    syncFrameSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _closed = true;
                break;
            case SDL_WINDOWEVENT:
                // Not those of a window made anew and gone (remakeAtSize).
                if (event.window.windowID == SDL_GetWindowID(_window)) handleWindowEvent(event.window);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setHidden(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setHidden(false);
                break;
            default:
                _input.handle(event, windowSize(), drawableSize());
                break;
        }
    }
    if (_closed) _input.cancelAll();
    return !_closed;
}

void GameWindow::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _closed = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setHidden(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            setHidden(false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            _input.cancelMouse();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            syncFrameSize();  // before the touches that follow it
            break;
        default:
            break;
    }
}

void GameWindow::setHidden(bool hidden) {
    if (hidden == _hidden) return;
    _hidden = hidden;
    if (hidden) {
        // Queued first: the host delivers them before the game stops.
        _input.cancelAll();
        requestEnterBackground();
    } else {
        requestEnterForeground();
    }
}

void GameWindow::present() {
    if (!_hidden) SDL_GL_SwapWindow(_window);
}

void* GameWindow::createContext(std::string* error) {
    if (_context && _contextTaken) {
        *error = "the window's OpenGL ES context is already in use";
        return nullptr;
    }
    if (!_context) {
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            *error = "no OpenGL ES 2 context for the window: " + sdlError();
            return nullptr;
        }
    }
    if (SDL_GL_MakeCurrent(_window, _context) != 0) {
        *error = "the window's OpenGL ES context cannot be made current: " + sdlError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(_vsync ? 1 : 0);
    _contextTaken = true;
    return _context;
}

bool GameWindow::makeCurrent(void* context) {
    if (!context || context != _context) return false;
    if (SDL_GL_GetCurrentContext() == context) return true;
    return SDL_GL_MakeCurrent(_window, context) == 0;
}

void GameWindow::destroyContext(void* context) {
    if (!context || context != _context) return;
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    _context = nullptr;
    _contextTaken = false;
}

}  // namespace host
