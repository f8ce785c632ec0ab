#pragma once
// A decoded picture in memory: width, height, pixel format and pixels,
// rows top-down. Loads PNG (through libpng, samples as stored: no gamma or
// colour-space chunk changes them; palette and grey become RGB, tRNS
// alpha, 16-bit samples keep their high byte), PVR (versions 2 and 3,
// uncompressed pixel formats) and PVR wrapped in the zlib "CCZ!" container
// (".pvr.ccz"); saves RGBA8888 or RGB888 pixels as PNG.
//
// Pixel layouts (also those of Texture2D::getData):
//   RGBA8888  bytes R G B A          RGB888  bytes R G B
//   A8        byte A                 I8      byte L (grey)
//   AI88      bytes L A
//   RGBA4444, RGB565, RGBA5551: one native-endian uint16 per pixel, first
//   channel in the top bits (R in bits 15..12 for RGBA4444), as GL's packed
//   16-bit types read them.
//
// Bad input (truncated data, bad magic, a pixel format we do not read, a
// length that does not match) gives a log line (tag "image") and false.
// Sizes a header claims are checked against the file's own length and the
// largest side a texture may have before anything is allocated for them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture2D.h"

namespace engine {

class Image {
public:
    enum class FileType { Unknown, PNG, PVR, CCZ, Raw };

    // Decodes an asset read through FileUtils.
    bool initWithImageFile(const std::string& assetName);
    // Decodes bytes in any of the supported file forms (told apart by their
    // magic bytes). `what` names the source in log lines.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& what = "image data");
    // Takes pixels in `format` (layout above; size must be exactly
    // width * height * bytes per pixel).
    bool initWithRawData(const uint8_t* data, size_t size, int width, int height, PixelFormat format,
                         bool premultipliedAlpha = false);

    // Writes a PNG of these pixels (RGBA8888 or RGB888 only; with
    // keepAlpha false an RGBA picture is written as RGB).
    bool saveToFile(const std::string& path, bool keepAlpha = true) const;

    // Writes width x height RGBA8888 pixels (rows top-down) as a PNG file.
    // The file is written beside the target and renamed over it, so a
    // failed write leaves an existing file as it was. On failure the reason
    // goes to *error when given (and to the log).
    static bool savePNG(const std::string& path, const uint8_t* rgba, int width, int height,
                        std::string* error = nullptr);
    // Same with RGB888 pixels when hasAlpha is false.
    static bool savePNG(const std::string& path, const uint8_t* pixels, int width, int height, bool hasAlpha,
                        std::string* error);

    // Whether PVR pictures hold premultiplied colours (a PVR v3 file may
    // also say so itself). False unless set.
    static void setPVRImagesHavePremultipliedAlpha(bool premultiplied);
    static bool getPVRImagesHavePremultipliedAlpha();

    bool isEmpty() const { return _width == 0 || _height == 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    PixelFormat getPixelFormat() const { return _format; }
    FileType getFileType() const { return _fileType; }
    bool hasAlpha() const;
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    const std::vector<uint8_t>& getData() const { return _data; }
    // The pixels as RGBA8888 (a copy in that layout).
    std::vector<uint8_t> toRGBA8888() const;

private:
    bool decodePNG(const uint8_t* data, size_t size, const std::string& what);
    bool decodePVR(const uint8_t* data, size_t size, const std::string& what);
    bool decodeCCZ(const uint8_t* data, size_t size, const std::string& what);
    void clear();

    int _width = 0, _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    FileType _fileType = FileType::Unknown;
    bool _premultipliedAlpha = false;
    std::vector<uint8_t> _data;
};

// Bytes one pixel takes in a format's layout (Auto: 4).
int bytesPerPixel(PixelFormat format);

// Converts `count` pixels from one layout to another (any to any, through
// RGBA8888; Auto is not a layout). False when in has the wrong size.
bool convertPixels(const std::vector<uint8_t>& in, size_t count, PixelFormat from, PixelFormat to,
                   std::vector<uint8_t>* out);

}  // namespace engine
