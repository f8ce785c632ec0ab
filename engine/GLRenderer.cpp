/*
 * Draws the scene through OpenGL ES by gathering vertices into one array and sending them in as
 * few draw calls as it can. The draw methods pass their state to append(), which calls flush()
 * when that state differs from the pending batch; flush() picks the program, sets uniforms and
 * textures and draws. A stack of targets, with the screen at the bottom, holds the framebuffer,
 * viewport and clips, and whatever changes it flushes first so queued vertices land where they
 * were meant to. Textures are uploaded on first use and tracked by GL name, which lets them be
 * deleted on release and uploaded again after a context loss. A frame runs from beginFrame()
 * through the draws to endFrame().
 */
#include "engine/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLContext.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramState.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

const char* kTag = "render";
GLRenderer* g_current = nullptr;

void warnDrawingOff(const std::string& reason) {
    static bool said = false;  // one line per run, however often it is tried
    if (said) return;
    said = true;
    logWarning(kTag, "no OpenGL ES context, drawing is off: " + reason);
}

// Rounds to the nearest whole pixel, halves away from zero: 2.5 gives 3.
int toPixels(float v) { return int(std::lround(v)); }

// GL's upload format and type for a pixel format's layout.
void glFormatOf(PixelFormat format, GLenum* glFormat, GLenum* glType) {
    *glType = GL_UNSIGNED_BYTE;
    // The type was preset to one byte per channel, so only the packed 16-bit layouts replace it.
    switch (format) {
        case PixelFormat::RGB888: *glFormat = GL_RGB; return;
        case PixelFormat::RGBA4444: *glFormat = GL_RGBA; *glType = GL_UNSIGNED_SHORT_4_4_4_4; return;
        case PixelFormat::RGB565: *glFormat = GL_RGB; *glType = GL_UNSIGNED_SHORT_5_6_5; return;
        case PixelFormat::RGBA5551: *glFormat = GL_RGBA; *glType = GL_UNSIGNED_SHORT_5_5_5_1; return;
        case PixelFormat::A8: *glFormat = GL_ALPHA; return;
        case PixelFormat::I8: *glFormat = GL_LUMINANCE; return;
        case PixelFormat::AI88: *glFormat = GL_LUMINANCE_ALPHA; return;
        case PixelFormat::RGBA8888:
        case PixelFormat::Auto: *glFormat = GL_RGBA; return;
    }
    *glFormat = GL_RGBA;
}

std::string describe(const Texture2D* texture) {
    std::string name = texture->getKey().empty() ? std::string("(unnamed)") : "\"" + texture->getKey() + "\"";
    return "texture " + name + " " + std::to_string(texture->getPixelsWide()) + "x" +
           std::to_string(texture->getPixelsHigh()) + " " + pixelFormatName(texture->getPixelFormat());
}

}  // namespace

// The view's frame size wins over the argument, which is kept for when there is no view. Yields
// null when a renderer already lives, the size rounds to nothing or no context can be made.
std::unique_ptr<GLRenderer> GLRenderer::create(const Size& frameSize) {
    if (g_current) {
        logError(kTag, "a renderer already exists; only one may live at a time");
        return nullptr;
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    Size size = view ? view->getFrameSize() : frameSize;
    int width = toPixels(size.width), height = toPixels(size.height);
    if (width <= 0 || height <= 0) {
        logError(kTag, "frame size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
        return nullptr;
    }
    std::unique_ptr<GLRenderer> renderer(new GLRenderer);
    renderer->_fallbackFrameSize = frameSize;
    // Registered before the context exists. If setup fails, returning null destroys the renderer,
    // and its destructor clears g_current and the hook again, so a later create() can try afresh.
    g_current = renderer.get();
    setTextureReleaseHook(&GLRenderer::onTextureReleased);
    if (!renderer->setUpContext(width, height)) {
        warnDrawingOff(GLContext::lastError());
        return nullptr;
    }
    return renderer;
}

GLRenderer* GLRenderer::current() { return g_current; }

GLRenderer::~GLRenderer() {
    // Dropping the batch may end a texture, which still finds us through the hook.
    _batch = Batch();
    _vertices.clear();
    // Has to come before the context goes, since deleting GL objects needs it current.
    releaseGLObjects();
    _context.reset();
    if (g_current == this) {
        g_current = nullptr;
        setTextureReleaseHook(nullptr);
    }
    Director* director = Director::getInstance();
    if (director->getRenderer() == this) director->setRenderer(nullptr);
}

// Shared by create() and recreateContext(). On failure _context stays null, which the drawing
// methods take as the sign to do nothing.
bool GLRenderer::setUpContext(int width, int height) {
    _context = GLContext::create(width, height);
    if (!_context) return false;
    glGenBuffers(1, &_vertexBuffer);
    // One white texel stands in where a batch has no texture: the sampler reads 1 in every
    // channel, so a shader that multiplies by it leaves the vertex colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Starts at 1..1 so the limit is still usable if the query writes nothing.
    GLfloat range[2] = {1.f, 1.f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    _lineWidthMax = std::max(1.f, range[1]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The screen entry must exist before configureScreen() fills it in, and it stays at the front
    // from here on.
    _targets.assign(1, Target());
    configureScreen();
    applyTarget();
    return true;
}

void GLRenderer::releaseGLObjects() {
    // A texture may outlive the renderer. With its name back at 0, textureName() of a later
    // renderer uploads it again instead of trusting a name from a dead context.
    for (auto& entry : _textures) entry.second->setGLName(0);
    _textures.clear();
    if (_context && _context->makeCurrent()) {
        if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
        if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    }
    _vertexBuffer = 0;
    _whiteTexture = 0;
}

// Called through the texture release hook. Names not in _textures are ignored, for example those
// forgotten by releaseGLObjects() or recreateContext(), so a stale number can't delete a newer
// object.
void GLRenderer::onTextureReleased(unsigned glName) {
    GLRenderer* self = g_current;
    if (!self || !self->_textures.erase(glName)) return;
    if (self->_context && self->_context->makeCurrent()) glDeleteTextures(1, &glName);
}

// --- frame ------------------------------------------------------------------

void GLRenderer::configureScreen() {
    // Without a view the frame serves as design size and viewport too, making one world unit one
    // pixel.
    GLView* view = Director::getInstance()->getOpenGLView();
    Size frame = view ? view->getFrameSize() : _fallbackFrameSize;
    Size design = view ? view->getDesignResolutionSize() : frame;
    Rect viewport = view ? view->getViewportRect() : Rect(Vec2::ZERO, frame);
    // An empty design size would give a projection of zero extent and a division by zero in
    // applyScissor().
    if (design.width <= 0.f || design.height <= 0.f) design = frame;

    int width = toPixels(frame.width), height = toPixels(frame.height);
    if (!_context->resize(width, height)) {
        static std::string reported;  // one line per size that cannot be made
        std::string message = std::string("keeping the old frame size: ") + GLContext::lastError();
        if (message != reported) logError(kTag, message);
        reported = message;
    }
    Target& screen = _targets.front();
    // Read back from the context instead of using the wanted size, because a failed resize keeps
    // the old one.
    screen.framebuffer = _context->getFramebuffer();
    screen.width = _context->getWidth();
    screen.height = _context->getHeight();
    // The view gives its rectangle with the origin at the top left.
    screen.vx = toPixels(viewport.origin.x);
    screen.vw = toPixels(viewport.size.width);
    screen.vh = toPixels(viewport.size.height);
    // GL counts y from the bottom. With a screen 720 high and a viewport 600 high starting 20
    // below the top, vy is 720 - (20 + 600) = 100.
    screen.vy = screen.height - (toPixels(viewport.origin.y) + screen.vh);
    screen.left = 0.f;
    screen.bottom = 0.f;
    screen.right = design.width;
    screen.top = design.height;
}

void GLRenderer::beginFrame() {
    if (!_context || !_context->makeCurrent()) return;
    // Anything queued since the last flush belongs to no frame and is dropped, not drawn.
    _vertices.clear();
    _batch = Batch();
    if (_targets.size() != 1 || !_targets.front().scissors.empty())
        logWarning(kTag, "a render target or clip of the last frame was not closed; dropped");
    _targets.resize(1);
    _targets.front().scissors.clear();
    _drawCalls = 0;
    _quads = 0;
    // Queried each frame, so a changed window or design size takes effect here, before the target
    // is applied and cleared.
    configureScreen();
    applyTarget();
    glDisable(GL_SCISSOR_TEST);  // the letterbox bars are cleared too
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::endFrame() {
    if (!_context) return;
    // Comes before the stack is cut back, so the last batch still goes to the target and clip it
    // was queued under. Nothing here presents the image; it stays in the framebuffer.
    flush();
    if (_targets.size() != 1 || !_targets.front().scissors.empty()) {
        logWarning(kTag, "frame ended with a render target or clip still open; closed");
        _targets.resize(1);
        _targets.front().scissors.clear();
        applyTarget();
    }
}

void GLRenderer::renderScene(Node* scene) {
    beginFrame();
    // A null scene leaves a frame of the clear colour alone.
    if (scene) scene->visit(this, Mat4::IDENTITY);
    endFrame();
}

int GLRenderer::getFrameWidth() const { return _context ? _context->getWidth() : 0; }
int GLRenderer::getFrameHeight() const { return _context ? _context->getHeight() : 0; }

// --- targets and clipping -----------------------------------------------------

void GLRenderer::applyTarget() {
    // Puts the top of the stack into GL. Clips are stored per target, so going back to an outer
    // target brings its own clip back as well.
    const Target& target = _targets.back();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.vx, target.vy, target.vw, target.vh);
    applyScissor(target);
}

void GLRenderer::applyScissor(const Target& target) {
    if (target.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = target.scissors.back();
    // Pixels per world unit. With 960 pixels for 480 units sx is 2, and a clip from 10 to 50
    // becomes pixels 20 to 100 when the viewport starts at 0.
    float sx = target.vw / (target.right - target.left);
    float sy = target.vh / (target.top - target.bottom);
    // Edges are rounded, not the width, so neighbouring clips meet without gap or overlap. At
    // scale 1.5, the ranges 1..3 and 3..5 become 2..5 and 5..8.
    int x0 = int(std::floor(target.vx + (r.getMinX() - target.left) * sx + 0.5f));
    int x1 = int(std::floor(target.vx + (r.getMaxX() - target.left) * sx + 0.5f));
    int y0 = int(std::floor(target.vy + (r.getMinY() - target.bottom) * sy + 0.5f));
    int y1 = int(std::floor(target.vy + (r.getMaxY() - target.bottom) * sy + 0.5f));
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative size and would keep the previous box.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GLRenderer::pushScissor(const Rect& worldRect) {
    if (!_context) return;
    // Vertices already queued must be drawn under the old clip.
    flush();
    Target& target = _targets.back();
    // Sorting the edges lets a rectangle with negative width or height clip like its positive
    // equal.
    float minX = std::min(worldRect.getMinX(), worldRect.getMaxX());
    float maxX = std::max(worldRect.getMinX(), worldRect.getMaxX());
    float minY = std::min(worldRect.getMinY(), worldRect.getMaxY());
    float maxY = std::max(worldRect.getMinY(), worldRect.getMaxY());
    // A nested clip can only shrink the outer one: 80..150 inside 0..100 gives 80..100. For
    // 120..150 the edges cross, and the zero width stored below hides everything.
    if (!target.scissors.empty()) {
        const Rect& outer = target.scissors.back();
        minX = std::max(minX, outer.getMinX());
        maxX = std::min(maxX, outer.getMaxX());
        minY = std::max(minY, outer.getMinY());
        maxY = std::min(maxY, outer.getMaxY());
    }
    target.scissors.push_back(Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY)));
    applyScissor(target);
}

void GLRenderer::popScissor() {
    if (!_context) return;
    flush();
    Target& target = _targets.back();
    // Only the top target's clips are looked at, so a surplus pop inside a render target can't
    // remove a clip of the target beneath.
    if (target.scissors.empty()) {
        logWarning(kTag, "popScissor without a matching pushScissor");
        return;
    }
    target.scissors.pop_back();
    applyScissor(target);
}

void GLRenderer::pushTarget(unsigned framebuffer, int width, int height) {
    if (!_context) return;
    flush();
    // The new target begins unclipped, with its viewport covering the whole framebuffer and its
    // world extent equal to its pixel size.
    Target target;
    target.framebuffer = framebuffer;
    target.width = target.vw = width;
    target.height = target.vh = height;
    target.right = float(width);
    target.top = float(height);
    _targets.push_back(target);
    applyTarget();
}

void GLRenderer::popTarget() {
    if (!_context) return;
    flush();
    // The screen entry is never popped, which keeps _targets.back() valid everywhere.
    if (_targets.size() <= 1) {
        logWarning(kTag, "popTarget without a matching pushTarget");
        return;
    }
    _targets.pop_back();
    applyTarget();
}

void GLRenderer::clearTarget(const Color4F& color) {
    if (!_context) return;
    // Earlier draws are sent first, or they would appear on top of the cleared colour.
    flush();
    // glClear obeys the scissor box, so the clip is lifted for the whole target to be cleared and
    // then restored.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor(_targets.back());
}

bool GLRenderer::readFramebuffer(unsigned framebuffer, int width, int height, std::vector<uint8_t>* rgba) {
    if (!_context || !rgba || width <= 0 || height <= 0) return false;
    // Pending draws may belong to the framebuffer about to be read.
    flush();
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Rebound before the error check, so drawing goes on in the current target even when the read
    // fails. In that case the caller's vector is left as it was.
    glBindFramebuffer(GL_FRAMEBUFFER, _targets.back().framebuffer);
    if (glGetError() != GL_NO_ERROR) {
        logError(kTag, "reading " + std::to_string(width) + "x" + std::to_string(height) + " pixels failed");
        return false;
    }
    rgba->resize(bottomUp.size());
    // GL delivers the bottom row first and the result starts at the top: with three rows, output
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba->data() + size_t(y) * row, bottomUp.data() + size_t(height - 1 - y) * row, row);
    return true;
}

bool GLRenderer::readScreen(std::vector<uint8_t>* rgba, int* width, int* height) {
    if (!_context) return false;
    int w = _context->getWidth(), h = _context->getHeight();
    // The front entry is the screen, so this reads it even while a render target is open.
    if (!readFramebuffer(_targets.front().framebuffer, w, h, rgba)) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

// --- textures ---------------------------------------------------------------

unsigned GLRenderer::textureName(Texture2D* texture) {
    if (!_context || !texture) return 0;
    // The name kept in the texture is the upload cache; 0 means not uploaded. Uploading happens at
    // most once per context until the texture is released.
    if (unsigned name = texture->getGLName()) return name;

    int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    PixelFormat format = texture->getPixelFormat();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    std::vector<uint8_t> blank;
    const void* pixels = nullptr;
    // A texture GL can't take gets a single transparent texel instead. It receives a real name
    // like any other, so the error isn't repeated on every draw.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        logError(kTag, describe(texture) + " cannot be uploaded (sizes 1.." + std::to_string(maxSize) +
                           "); it draws transparent");
        width = height = 1;
        format = PixelFormat::RGBA8888;
        blank.assign(4, 0);
        pixels = blank.data();
    } else {
        // Widened before multiplying, so large sizes don't overflow int. A 3x2 RGB565 texture
        // needs 3 * 2 * 2 = 12 bytes.
        size_t expected = size_t(width) * size_t(height) * size_t(bytesPerPixel(format));
        const std::vector<uint8_t>& data = texture->getData();
        // Empty data is no error: the texture is created blank without a message. Data that is
        // present but too short is reported and replaced by zeros, since GL would read past its
        // end.
        if (!data.empty() && data.size() < expected) {
            logError(kTag, describe(texture) + " holds " + std::to_string(data.size()) + " bytes of " +
                               std::to_string(expected) + "; uploaded blank");
        }
        if (data.size() >= expected) {
            pixels = data.data();
        } else {
            blank.assign(expected, 0);
            pixels = blank.data();
        }
    }
    GLenum glFormat = GL_RGBA, glType = GL_UNSIGNED_BYTE;
    glFormatOf(format, &glFormat, &glType);
    GLuint name = 0;
    // Uploads bind on unit 0, leaving samplers already set up on higher units alone.
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // ES 2.0 samples textures whose sides aren't powers of two only with edge clamping and without
    // mipmap filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without padding. Under the default alignment of 4, a row of three RGB888
    // pixels would be read as 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // ES 2.0 requires the internal format to equal the upload format, so glFormat is passed twice.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), width, height, 0, glFormat, glType, pixels);
    texture->setGLName(name);
    // Lets the release hook recognise the name and recreateContext() find what to upload again.
    _textures[name] = texture;
    return name;
}

// --- commands ---------------------------------------------------------------

void GLRenderer::append(Primitive primitive, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
                        float lineWidth) {
    // Must run before the caller adds its vertices. States are compared by pointer and their
    // uniforms read at flush, so draws sharing a state in one batch all use the values it holds by
    // then.
    if (!_vertices.empty() &&
        (_batch.primitive != primitive || _batch.texture.get() != texture || _batch.state.get() != state ||
         _batch.blend != blend || _batch.lineWidth != lineWidth))
        flush();
    if (_vertices.empty()) {
        _batch.primitive = primitive;
        _batch.texture = texture;
        _batch.state = state;
        _batch.blend = blend;
        _batch.lineWidth = lineWidth;
    }
}

void GLRenderer::drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                           GLProgramState* program) {
    if (!_context || !quads || count == 0) return;
    // Quads become plain triangles with a fixed line width, so they share batches with
    // drawTriangles().
    append(Primitive::Triangles, texture, program, blend, 1.f);
    _vertices.reserve(_vertices.size() + count * 6);
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        // Two triangles that share the br-tl diagonal, without an index buffer: 10 quads add 60
        // vertices.
        _vertices.insert(_vertices.end(), {q.bl, q.br, q.tl, q.tl, q.br, q.tr});
    }
    _quads += unsigned(count);
}

void GLRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend,
                               GLProgramState* program) {
    if (!_context || !vertices) return;
    // Leftovers have to go because batches are joined: one extra vertex would shift every triangle
    // appended after it. From 7 vertices 6 are kept.
    if (count % 3) {
        logWarning(kTag, "drawTriangles with " + std::to_string(count) + " vertices; the last partial triangle is dropped");
        count -= count % 3;
    }
    if (count == 0) return;
    append(Primitive::Triangles, texture, program, blend, 1.f);
    _vertices.insert(_vertices.end(), vertices, vertices + count);
}

void GLRenderer::drawLines(const Vertex* vertices, size_t count, float width) {
    if (!_context || !vertices) return;
    if (count % 2) {
        logWarning(kTag, "drawLines with an odd vertex count; the last vertex is dropped");
        --count;
    }
    if (count == 0) return;
    // Lines use the white texture and the default program. The width is clamped before batching,
    // so a request of 0.5 joins lines of width 1.
    append(Primitive::Lines, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED,
           std::min(std::max(width, 1.f), _lineWidthMax));
    _vertices.insert(_vertices.end(), vertices, vertices + count);
}

// Falls back to the default program when the state is null or its program can't be built. Null
// means that even the default failed, and flush() then discards the batch.
GLProgram* GLRenderer::programFor(GLProgramState* state) {
    if (state && state->getGLProgram() && state->getGLProgram()->ensureBuilt()) return state->getGLProgram();
    GLProgram* fallback = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::POSITION_TEXTURE_COLOR_NO_MVP);
    return fallback && fallback->ensureBuilt() ? fallback : nullptr;
}

// Needs the program already in use, as glUniform calls act on the current one. Texture uniforms
// take units in list order, so two samplers get 1 and 2; names the program lacks use up no unit.
void GLRenderer::applyUniforms(GLProgram* program, GLProgramState* state) {
    int unit = 1;  // unit 0 holds the batch's own texture
    for (GLProgramState::Uniform& u : state->getUniforms()) {
        int location = program->getUniformLocation(u.name);
        if (location < 0) {
            if (!u.reportedMissing) logWarning(kTag, "the program has no uniform \"" + u.name + "\"; not set");
            u.reportedMissing = true;
            continue;
        }
        const float* v = u.values;
        switch (u.type) {
            case GLProgramState::Uniform::Type::Float: glUniform1f(location, v[0]); break;
            case GLProgramState::Uniform::Type::Vec2: glUniform2f(location, v[0], v[1]); break;
            case GLProgramState::Uniform::Type::Vec3: glUniform3f(location, v[0], v[1], v[2]); break;
            case GLProgramState::Uniform::Type::Vec4: glUniform4f(location, v[0], v[1], v[2], v[3]); break;
            case GLProgramState::Uniform::Type::Int: glUniform1i(location, u.intValue); break;
            case GLProgramState::Uniform::Type::Texture: {
                // Fetched before the unit is switched, because a first upload binds the texture on
                // unit 0.
                unsigned name = u.texture ? textureName(u.texture.get()) : _whiteTexture;
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, name);
                glActiveTexture(GL_TEXTURE0);
                glUniform1i(location, unit++);
                break;
            }
        }
    }
}

void GLRenderer::flush() {
    if (_vertices.empty()) return;
    if (!_context) {
        _vertices.clear();
        _batch = Batch();
        return;
    }
    GLProgramState* state = _batch.state.get();
    GLProgram* program = programFor(state);
    if (!program) {
        _vertices.clear();
        _batch = Batch();
        return;
    }
    const Target& target = _targets.back();
    glUseProgram(program->getProgram());
    // Maps the target's world extent to GL's -1..1: on a target 480 wide starting at 0, x = 240
    // lands in the middle.
    Mat4 projection = Mat4::orthographic(target.left, target.right, target.bottom, target.top, -1024.f, 1024.f);
    int location = program->getUniformLocation(GLProgram::UNIFORM_MVP_MATRIX);
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, projection.m);
    location = program->getUniformLocation(GLProgram::UNIFORM_P_MATRIX);
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, projection.m);
    location = program->getUniformLocation(GLProgram::UNIFORM_TEXTURE);
    if (location >= 0) glUniform1i(location, 0);
    // Skipped when the fallback program was chosen, since the values were meant for another
    // shader. Running after the built-in uniforms means a state value of the same name wins.
    if (state && program == state->getGLProgram()) applyUniforms(program, state);

    // Bound after applyUniforms(), whose uploads may have left another texture on unit 0.
    unsigned texture = _batch.texture ? textureName(_batch.texture.get()) : _whiteTexture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    const BlendFunc& blend = _batch.blend;
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Coverage of the target adds up as "over" whatever the colour mode,
        // so render targets keep a sound alpha channel.
        bool over = blend.dst == GL_ONE_MINUS_SRC_ALPHA;
        // With source alpha 0.5 over an opaque target, a source factor of one gives 0.5 + 1 * 0.5
        // = 1. Using SRC_ALPHA for alpha as well would give 0.25 + 0.5 = 0.75 and leave a
        // see-through patch.
        glBlendFuncSeparate(blend.src, blend.dst, over ? GL_ONE : blend.src, blend.dst);
    }
    if (_batch.primitive == Primitive::Lines) glLineWidth(_batch.lineWidth);

    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // New storage for each batch lets the driver keep the old data for draws still in progress.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // Normalised, so colour bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glDrawArrays(_batch.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    ++_drawCalls;
    _vertices.clear();
    // Comes after the draw, as letting go of the batch's texture may end it and delete its GL
    // name.
    _batch = Batch();
}

// --- context loss -----------------------------------------------------------

bool GLRenderer::recreateContext() {
    // The batch is dropped before the textures are collected: releasing it may end a texture,
    // which would leave a dead pointer in the list below.
    _vertices.clear();
    _batch = Batch();
    std::vector<Texture2D*> uploaded;
    for (auto& entry : _textures) {
        uploaded.push_back(entry.second);
        entry.second->setGLName(0);  // the names die with the old context
    }
    _textures.clear();
    // The size has to be taken before the old context is reset.
    int width = _context ? _context->getWidth() : toPixels(_fallbackFrameSize.width);
    int height = _context ? _context->getHeight() : toPixels(_fallbackFrameSize.height);
    // Zeroed without deleting, because these names belong to the old context and could match
    // objects in the new one.
    _vertexBuffer = 0;
    _whiteTexture = 0;
    _context.reset();
    // Also resets the target stack to the screen alone, so open render targets and clips are lost.
    if (!setUpContext(width, height)) {
        logWarning(kTag, std::string("the GL context could not be made again, drawing is off: ") +
                             GLContext::lastError());
        return false;
    }
    // Textures and programs are restored before the event goes out, so listeners can already draw
    // with them.
    for (Texture2D* texture : uploaded) textureName(texture);
    GLProgram::rebuildAll();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
    return true;
}

}  // namespace engine
