#pragma once
// A headless OpenGL ES 2 context through EGL on the surfaceless platform
// (Mesa's software rasteriser needs no display or window), drawing into an
// offscreen framebuffer of the frame size.
//
// create() returns null when EGL or the driver is missing; the caller then
// runs without drawing. The context is current on the thread that made it
// and is meant for the main thread only.

#include <memory>

namespace engine {

class GLContext {
public:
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
    unsigned _framebuffer = 0;
    unsigned _colorTexture = 0;
    int _width = 0, _height = 0;
    unsigned _generation = 0;
};

}  // namespace engine
