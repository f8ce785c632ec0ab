#pragma once
// A texture: its pixel size, pixel format, alpha mode and (when loaded
// from an image) its pixels in that format (layouts in engine/Image.h).
// The renderer uploads it on first use; without a renderer it stays a
// plain record.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, RGB888, RGBA4444, RGB565, RGBA5551, A8, I8, AI88, Auto };

const char* pixelFormatName(PixelFormat format);
int bitsPerPixel(PixelFormat format);

class Texture2D : public Ref {
public:
    // A texture of the given size with no pixels (render targets, tests).
    static Texture2D* createEmpty(int width, int height, PixelFormat format, const std::string& key = "");
    // Pixels given in `format` (rows bottom-up or top-down as the image had them: top-down).
    static Texture2D* createWithData(std::vector<uint8_t> pixels, int width, int height, PixelFormat format,
                                     bool premultipliedAlpha, const std::string& key = "");
    // From a decoded image. With Auto, RGBA8888 pictures that are not PVR
    // (PNGs, raw pixels) take the default alpha pixel format, and the others
    // (PVR pixels in any format, RGB PNGs) keep their stored format; any
    // other `format` converts to it.
    // Null (with a log line) for an empty image.
    static Texture2D* createWithImage(const Image& image, PixelFormat format = PixelFormat::Auto,
                                      const std::string& key = "");

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    PixelFormat getPixelFormat() const { return _format; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    const std::vector<uint8_t>& getData() const { return _data; }
    // The cache key (usually the file path it came from).
    const std::string& getKey() const { return _key; }
    void setKey(const std::string& key) { _key = key; }

    // The default format for textures created from images (RGBA8888 unless set).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // Renderer side: a GL name (0 = not uploaded) and a hook the renderer
    // uses to free it when the texture goes.
    unsigned getGLName() const { return _glName; }
    void setGLName(unsigned name) { _glName = name; }

protected:
    Texture2D() = default;
    ~Texture2D() override;

    int _width = 0, _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _premultipliedAlpha = false;
    std::vector<uint8_t> _data;
    std::string _key;
    unsigned _glName = 0;
};

// Set by the renderer so textures can free their GL objects on the main thread.
void setTextureReleaseHook(void (*hook)(unsigned glName));

}  // namespace engine
