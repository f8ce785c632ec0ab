/*
 * Makes the OpenGL ES 2 context the frame is drawn with, either through a host's window surface or
 * headless through EGL with an offscreen framebuffer. create() goes step by step and returns null
 * at the first failure with the reason in g_lastError, while the half-made object's destructor
 * undoes the earlier steps. Each finished context takes the next generation number, which owners
 * of GL objects compare with liveGeneration() to learn whether those objects still exist. Error
 * text, generation numbers and window surface are process-wide state without locks.
 */
#include "engine/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

std::string g_lastError;
unsigned g_generationCounter = 0;
unsigned g_liveGeneration = 0;
GLContext::WindowSurface* g_windowSurface = nullptr;

// eglGetError reports on the latest EGL call and resets the code, so this must run straight after
// the call that failed.
std::string eglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// The platform call is an extension, so it is looked up at run time. Calling this again for a
// display that is already initialised is allowed by EGL and does no harm.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        g_lastError = "eglGetPlatformDisplayEXT is not available";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        g_lastError = eglErrorText("opening the surfaceless display");
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        g_lastError = eglErrorText("eglInitialize");
        return EGL_NO_DISPLAY;
    }
    return display;
}

// The list is separated by spaces. Padding both it and the name makes the search match whole
// names, not the start of a longer one.
bool hasExtension(EGLDisplay display, const char* name) {
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (!list) return false;
    std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

// The pointer goes stale when g_lastError next changes, so copy the text to keep it.
const char* GLContext::lastError() { return g_lastError.c_str(); }
void GLContext::setWindowSurface(WindowSurface* surface) { g_windowSurface = surface; }
GLContext::WindowSurface* GLContext::windowSurface() { return g_windowSurface; }
bool GLContext::openHeadlessDisplay() { return openDisplay() != EGL_NO_DISPLAY; }
unsigned GLContext::liveGeneration() { return g_liveGeneration; }

std::unique_ptr<GLContext> GLContext::create(int width, int height) {
    g_lastError.clear();
    if (width <= 0 || height <= 0) {
        g_lastError = "framebuffer size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
        return nullptr;
    }
    // With a window no framebuffer is made: _framebuffer stays 0, which is the window's default
    // one. The size is taken as given, without asking the driver for its limit.
    if (g_windowSurface) {
        std::unique_ptr<GLContext> ctx(new GLContext);
        ctx->_window = g_windowSurface;
        ctx->_context = g_windowSurface->createContext(&g_lastError);
        if (!ctx->_context) return nullptr;
        ctx->_width = width;
        ctx->_height = height;
        ctx->_generation = ++g_generationCounter;
        g_liveGeneration = ctx->_generation;
        return ctx;
    }
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;

    // The object exists before the remaining EGL calls so that each early return below cleans up
    // through the destructor. Its _generation is still 0 then, which leaves the live generation
    // alone.
    std::unique_ptr<GLContext> ctx(new GLContext);
    ctx->_display = display;

    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        g_lastError = eglErrorText("eglBindAPI(OpenGL ES)");
        return nullptr;
    }
    // Without this extension a context cannot be made current without a surface, so a pbuffer is
    // made further down. With it, a surface type mask of 0 asks for nothing and _surface stays
    // null.
    const bool surfaceless = hasExtension(display, "EGL_KHR_surfaceless_context");
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_SURFACE_TYPE,    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,        8,
                                    EGL_GREEN_SIZE,      8,
                                    EGL_BLUE_SIZE,       8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        g_lastError = count < 1 ? std::string("no OpenGL ES 2 configuration") : eglErrorText("eglChooseConfig");
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        g_lastError = eglErrorText("eglCreateContext");
        return nullptr;
    }
    ctx->_context = context;
    if (!surfaceless) {
        // One pixel is enough: this surface just satisfies eglMakeCurrent, and the frame goes to
        // the offscreen framebuffer.
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
        if (surface == EGL_NO_SURFACE) {
            g_lastError = eglErrorText("eglCreatePbufferSurface");
            return nullptr;
        }
        ctx->_surface = surface;
    }
    if (!ctx->makeCurrent()) {
        g_lastError = eglErrorText("eglMakeCurrent");
        return nullptr;
    }
    if (!ctx->createFramebuffer(width, height)) return nullptr;
    // Taken last, when nothing can fail any more, so a failed attempt uses up no number. The first
    // context gets 1, which leaves 0 free to mean none.
    ctx->_generation = ++g_generationCounter;
    g_liveGeneration = ctx->_generation;
    return ctx;
}

GLContext::~GLContext() {
    // Destroying an older context must not clear the number of a newer one: with 2 live, the end
    // of 1 changes nothing here.
    if (_generation && _generation == g_liveGeneration) g_liveGeneration = 0;
    if (_window) {
        if (_context) _window->destroyContext(_context);
        return;
    }
    if (!_display) return;
    EGLDisplay display = _display;
    // GL deletes act on the current context, so this one has to be current first. It is then
    // unbound, because EGL puts off destroying a context that is still current.
    if (_context && makeCurrent()) destroyFramebuffer();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(display, _surface);
    if (_context) eglDestroyContext(display, _context);
    // The display stays initialised for the rest of the run: the driver
    // does not free all of itself on termination, and the next context
    // starts faster.
}

bool GLContext::makeCurrent() {
    if (!_context) return false;
    if (_window) return _window->makeCurrent(_context);
    if (eglGetCurrentContext() == _context) return true;
    return eglMakeCurrent(_display, _surface, _surface, _context) == EGL_TRUE;
}

bool GLContext::resize(int width, int height) {
    if (width == _width && height == _height) return true;
    // The context must be current because sizeFits asks GL for its limit. Checking the size before
    // destroyFramebuffer() lets an out-of-range request leave the old framebuffer in place.
    if (!makeCurrent() || !sizeFits(width, height)) return false;
    if (_window) {
        _width = width;
        _height = height;
        return true;
    }
    destroyFramebuffer();
    return createFramebuffer(width, height);
}

bool GLContext::sizeFits(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > 0 && height > 0 && width <= maxSize && height <= maxSize) return true;
    g_lastError = "framebuffer size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                  std::to_string(maxSize);
    return false;
}

bool GLContext::createFramebuffer(int width, int height) {
    if (!sizeFits(width, height)) return false;
    glGenTextures(1, &_colorTexture);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    // The default minifying filter reads mipmap levels, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // the frame is cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", unsigned(status));
        g_lastError = std::string("the frame's framebuffer is incomplete (status ") + code + ")";
        destroyFramebuffer();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

// The context must be current. Zeroing the size as well keeps a later resize() to the former size
// from being taken as no change.
void GLContext::destroyFramebuffer() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    _framebuffer = 0;
    _colorTexture = 0;
    _width = _height = 0;
}

}  // namespace engine
