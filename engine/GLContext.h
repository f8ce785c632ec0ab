#pragma once
// A headless OpenGL ES 2 context through EGL on the surfaceless platform
// (Mesa's software rasteriser needs no display or window), drawing into an
// offscreen framebuffer of the frame size.
//
// create() returns null when EGL or the driver is missing; the caller then
// runs without drawing. The context is current on the thread that made it
// and is meant for the main thread only.
//
// While a host has set a WindowSurface (a desktop window), create() makes
// its contexts through the surface instead and the frame is drawn into the
// window's default framebuffer (0); the frame size is then the size the
// caller gives (the window's drawable, which the host keeps in the view),
// and resize() only takes the new size.

#include <memory>
#include <string>

namespace engine {

class GLContext {
public:
    // A window whose OpenGL ES 2 contexts are made by its host.
    class WindowSurface {
    public:
        virtual ~WindowSurface() = default;
        // A context drawing into the window, current on return; null when
        // none can be made, with the reason in *error.
        virtual void* createContext(std::string* error) = 0;
        virtual bool makeCurrent(void* context) = 0;
        virtual void destroyContext(void* context) = 0;
    };
    // The window of the contexts made from now on; null: headless again.
    // The surface must outlive every context made through it.
    static void setWindowSurface(WindowSurface* surface);
    static WindowSurface* windowSurface();
    // Opens the headless display without making a context (it then stays
    // open for the run, as after create()); false when there is none.
    static bool openHeadlessDisplay();

    // Null (and a logged reason) when no context can be made.
    static std::unique_ptr<GLContext> create(int width, int height);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool makeCurrent();
    // Recreates the framebuffer at a new size; its old contents are lost.
    // A size the driver cannot make keeps the old framebuffer (false).
    bool resize(int width, int height);
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The offscreen framebuffer the frame is drawn into.
    unsigned getFramebuffer() const { return _framebuffer; }

    // A number that changes with every context made: GL objects made under
    // another number are gone. 0 while no context lives.
    static unsigned liveGeneration();
    unsigned getGeneration() const { return _generation; }

    // Why the last create() or resize() failed.
    static const char* lastError();

private:
    GLContext() = default;
    bool sizeFits(int width, int height);
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;  // a small pbuffer when surfaceless contexts are not offered
    WindowSurface* _window = nullptr;  // set for a window's context (no display, no framebuffer of ours)
    unsigned _framebuffer = 0;
    unsigned _colorTexture = 0;
    int _width = 0, _height = 0;
    unsigned _generation = 0;
};

}  // namespace engine
