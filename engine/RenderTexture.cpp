/*
 * Draws nodes into a texture that can then be shown through a sprite or read back as pixels.
 * begin() makes sure there is a framebuffer for the live GL context and pushes it as the
 * renderer's target, visit(node) draws into it and end() pops it. The framebuffer is made when
 * first needed and again after the context changes, so the object may exist without a context;
 * passes then draw nothing and reads give zeros.
 */
#include "engine/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/GLContext.h"
#include "engine/GLRenderer.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {
const char* kTag = "render";
}

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* rt = new (std::nothrow) RenderTexture;
    return finishCreate(rt, rt && rt->init() && rt->initWithSize(width, height, format));
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0) {
        logError(kTag, "render texture size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
        return false;
    }
    // Auto must be resolved before the check below, which would reject it.
    if (format == PixelFormat::Auto) format = PixelFormat::RGBA8888;
    if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGBA4444 && format != PixelFormat::RGB888 &&
        format != PixelFormat::RGB565) {
        logError(kTag, std::string("cannot render into a ") + pixelFormatName(format) + " texture");
        return false;
    }
    _width = width;
    _height = height;
    _format = format;
    _texture = Texture2D::createEmpty(width, height, format);
    _sprite = Sprite::createWithTexture(_texture.get(), Rect(0.f, 0.f, float(width), float(height)));
    if (!_sprite) return false;
    // GL fills a texture from the bottom row up when rendering, so the sprite is flipped to show
    // the picture upright.
    _sprite->setFlippedY(true);
    GLRenderer* renderer = GLRenderer::current();
    // Having no context yet is no failure: begin() and readPixels() call ensureFramebuffer()
    // again.
    if (renderer && renderer->hasContext() && !ensureFramebuffer(renderer))
        logError(kTag, "render texture " + std::to_string(width) + "x" + std::to_string(height) + " " +
                           pixelFormatName(format) + " has no framebuffer; it stays blank");
    return true;
}

RenderTexture::~RenderTexture() {
    // In a newer context the same number could name another framebuffer, so it is deleted only in
    // the generation that made it.
    if (_framebuffer && _generation == GLContext::liveGeneration()) glDeleteFramebuffers(1, &_framebuffer);
}

bool RenderTexture::ensureFramebuffer(GLRenderer* renderer) {
    unsigned live = GLContext::liveGeneration();
    if (live == 0) return false;
    if (_framebuffer && _generation == live) return true;
    _framebuffer = 0;  // one of an older context is gone with it
    renderer->flush();
    unsigned texture = renderer->textureName(_texture.get());
    if (!texture) return false;
    GLint previous = 0;
    // The current binding is saved and put back below, so making a framebuffer during another
    // target's pass does not redirect that pass.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer);
        return false;
    }
    _framebuffer = framebuffer;
    _generation = live;
    return true;
}

void RenderTexture::begin() {
    if (_begun) {
        logWarning(kTag, "render texture begin() while its pass is open; ignored");
        return;
    }
    // _begun pairs the begin() and end() calls, while _pushed says a target really was pushed.
    // Without a context only _begun is set, so end() still matches but pops nothing.
    _begun = true;
    GLRenderer* renderer = GLRenderer::current();
    if (!renderer || !renderer->hasContext() || !ensureFramebuffer(renderer)) return;
    renderer->pushTarget(_framebuffer, _width, _height);
    _pushed = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (_pushed) GLRenderer::current()->clearTarget(Color4F(r, g, b, a));
}

void RenderTexture::end() {
    if (!_begun) {
        logWarning(kTag, "render texture end() without begin()");
        return;
    }
    _begun = false;
    GLRenderer* renderer = GLRenderer::current();
    if (_pushed && renderer) renderer->popTarget();
    _pushed = false;
}

void RenderTexture::visit(Node* node) {
    if (!node) {
        logError(kTag, "render texture asked to draw a null node");
        return;
    }
    // Inside an open pass the node joins it; otherwise this call opens and closes its own. The
    // identity transform leaves out the node's parents, so its position counts from the texture's
    // own origin.
    bool ownPass = !_begun;
    if (ownPass) begin();
    if (_pushed) node->visit(GLRenderer::current(), Mat4::IDENTITY);
    if (ownPass) end();
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform) {
    if (!isVisible() || !renderer || !_sprite) return;
    // The sprite is not added as a child, so it is handed this node's combined transform directly.
    _sprite->visit(renderer, parentTransform * getNodeToParentTransform());
}

std::vector<uint8_t> RenderTexture::readPixels() {
    std::vector<uint8_t> pixels;
    GLRenderer* renderer = GLRenderer::current();
    if (renderer && renderer->hasContext() && ensureFramebuffer(renderer) &&
        renderer->readFramebuffer(_framebuffer, _width, _height, &pixels))
        return pixels;
    // The fallback is transparent black at 4 bytes a pixel whatever the texture's format: 64x32
    // gives 8192 bytes. Widening to size_t first keeps the product from overflowing int.
    pixels.assign(size_t(_width) * size_t(_height) * 4, 0);
    return pixels;
}

std::unique_ptr<Image> RenderTexture::newImage() {
    std::vector<uint8_t> pixels = readPixels();
    auto image = std::make_unique<Image>();
    // The format is RGBA8888 and not _format, to match the four-byte pixels that readPixels()
    // returns.
    if (!image->initWithRawData(pixels.data(), pixels.size(), _width, _height, PixelFormat::RGBA8888)) return nullptr;
    return image;
}

bool RenderTexture::saveToFile(const std::string& pngPath, std::string* error) {
    std::vector<uint8_t> pixels = readPixels();
    return Image::savePNG(pngPath, pixels.data(), _width, _height, error);
}

}  // namespace engine
