/*
 * Turns decoded images or ready pixels into reference-counted textures. The creators build on one
 * another: createWithImage picks a format, converts the pixels and hands them to createWithData,
 * which starts from createEmpty, so size clamping and the replacement of Auto happen in one place.
 * The default format and the release hook are shared by the whole process, and the destructor
 * passes an uploaded GL name to that hook.
 */
#include "engine/Texture2D.h"

#include <atomic>

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::atomic<PixelFormat> g_defaultFormat{PixelFormat::RGBA8888};
void (*g_releaseHook)(unsigned) = nullptr;
}  // namespace

const char* pixelFormatName(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return "RGBA8888";
        case PixelFormat::RGB888: return "RGB888";
        case PixelFormat::RGBA4444: return "RGBA4444";
        case PixelFormat::RGB565: return "RGB565";
        case PixelFormat::RGBA5551: return "RGBA5551";
        case PixelFormat::A8: return "A8";
        case PixelFormat::I8: return "I8";
        case PixelFormat::AI88: return "AI88";
        case PixelFormat::Auto: return "Auto";
    }
    return "?";
}

int bitsPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return 32;
        case PixelFormat::RGB888: return 24;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB565:
        case PixelFormat::RGBA5551:
        case PixelFormat::AI88: return 16;
        case PixelFormat::A8:
        case PixelFormat::I8: return 8;
        // Counted like RGBA8888, the format createEmpty puts in place of Auto.
        case PixelFormat::Auto: return 32;
    }
    return 32;
}

void setTextureReleaseHook(void (*hook)(unsigned)) { g_releaseHook = hook; }

// The result is autoreleased, so a caller that keeps it must take a reference of its own. Negative
// sizes become 0.
Texture2D* Texture2D::createEmpty(int width, int height, PixelFormat format, const std::string& key) {
    auto* t = new Texture2D;
    t->_width = width > 0 ? width : 0;
    t->_height = height > 0 ? height : 0;
    t->_format = format == PixelFormat::Auto ? PixelFormat::RGBA8888 : format;
    t->_key = key;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithData(std::vector<uint8_t> pixels, int width, int height, PixelFormat format,
                                     bool premultipliedAlpha, const std::string& key) {
    Texture2D* t = createEmpty(width, height, format, key);
    t->_data = std::move(pixels);
    t->_premultipliedAlpha = premultipliedAlpha;
    return t;
}

Texture2D* Texture2D::createWithImage(const Image& image, PixelFormat format, const std::string& key) {
    if (image.isEmpty()) {
        logError("texture", "cannot make a texture from an empty image" + (key.empty() ? "" : " '" + key + "'"));
        return nullptr;
    }
    PixelFormat stored = image.getPixelFormat();
    PixelFormat target = format;
    bool fromPVR = image.getFileType() == Image::FileType::PVR || image.getFileType() == Image::FileType::CCZ;
    // With a default of RGBA4444, an RGBA8888 PNG is converted to RGBA4444, while an RGB888 PNG or
    // an RGBA8888 PVR keeps its format.
    if (target == PixelFormat::Auto)
        target = stored == PixelFormat::RGBA8888 && !fromPVR ? getDefaultAlphaPixelFormat() : stored;
    // The default format can itself be set to Auto, so the choice above may still be unresolved.
    if (target == PixelFormat::Auto) target = PixelFormat::RGBA8888;
    std::vector<uint8_t> pixels;
    // Widened before multiplying: 50000 x 50000 is 2500000000, more than a 32-bit int holds.
    size_t count = size_t(image.getWidth()) * size_t(image.getHeight());
    if (!convertPixels(image.getData(), count, stored, target, &pixels)) {
        logError("texture", "image pixels do not match its size" + (key.empty() ? "" : " '" + key + "'"));
        return nullptr;
    }
    return createWithData(std::move(pixels), image.getWidth(), image.getHeight(), target,
                          image.hasPremultipliedAlpha(), key);
}

Texture2D::~Texture2D() {
    // Name 0 was never uploaded, and without a renderer there is no hook to call.
    if (_glName && g_releaseHook) g_releaseHook(_glName);
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultFormat.store(format); }
PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultFormat.load(); }

}  // namespace engine
