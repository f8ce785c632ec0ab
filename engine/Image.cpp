/*
 * Decodes PNG, PVR and CCZ pictures from memory, converts pixels between formats and writes PNG
 * files. The file and memory loaders meet in initWithImageData(), which picks a decoder by the
 * first bytes; decodeCCZ() only inflates and hands the result to decodePVR(). Each load starts
 * with clear() and leaves the image empty when it fails. Decoders check sizes taken from the file
 * before they allocate or read by them, and fill the members only once the pixels are complete.
 * Format conversion passes through 8-bit RGBA, one pixel at a time.
 */
#include "engine/Image.h"

#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

const char* const kTag = "image";
// Larger sides are refused: no picture of this game comes near, and it
// keeps width * height * 4 far from overflow.
const int kMaxSide = 16384;
// The largest uncompressed size a CCZ header may announce.
const uint32_t kMaxCCZLength = 256u * 1024u * 1024u;

// The process-wide default for PVR files, read once per decode. It is atomic so that it can be set
// while another thread is decoding.
std::atomic<bool> g_pvrPremultiplied{false};

// Putting the value together byte by byte gives the same result on any host and needs no
// alignment: 50 56 52 03 reads as 0x03525650.
uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// CCZ headers store their numbers with the high byte first, unlike PVR headers.
uint32_t readBE32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t readBE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Reads in the host's own byte order, the order 16-bit pixels have in memory. The copy avoids a
// misaligned access through a cast pointer.
uint16_t load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// 17 is 255 / 15, so 0 stays 0, 15 becomes 255 and 8 becomes 136.
uint8_t expand4(unsigned v) { return uint8_t(v * 17); }
// The top bits are repeated in the freed low bits so that full level stays full: 31 gives 248 | 7
// = 255, where a plain shift would stop at 248.
uint8_t expand5(unsigned v) { return uint8_t(v << 3 | v >> 2); }
uint8_t expand6(unsigned v) { return uint8_t(v << 2 | v >> 4); }
// Nearest level of an 8-bit value on a scale 0..maxLevel.
unsigned quantize(unsigned v, unsigned maxLevel) { return (v * maxLevel + 127) / 255; }

// Widens one stored pixel to R, G, B, A bytes. The rgba buffer needs room for four bytes, and p
// must hold one whole pixel of format f. Formats without alpha come out opaque.
void decodePixel(const uint8_t* p, PixelFormat f, uint8_t* rgba) {
    switch (f) {
        case PixelFormat::RGBA8888:
        case PixelFormat::Auto: std::memcpy(rgba, p, 4); return;
        case PixelFormat::RGB888:
            std::memcpy(rgba, p, 3);
            rgba[3] = 255;
            return;
        case PixelFormat::RGBA4444: {
            unsigned v = load16(p);
            rgba[0] = expand4(v >> 12 & 15);
            rgba[1] = expand4(v >> 8 & 15);
            rgba[2] = expand4(v >> 4 & 15);
            rgba[3] = expand4(v & 15);
            return;
        }
        case PixelFormat::RGB565: {
            unsigned v = load16(p);
            rgba[0] = expand5(v >> 11 & 31);
            rgba[1] = expand6(v >> 5 & 63);
            rgba[2] = expand5(v & 31);
            rgba[3] = 255;
            return;
        }
        case PixelFormat::RGBA5551: {
            unsigned v = load16(p);
            rgba[0] = expand5(v >> 11 & 31);
            rgba[1] = expand5(v >> 6 & 31);
            rgba[2] = expand5(v >> 1 & 31);
            // The single alpha bit knows only fully clear and fully opaque.
            rgba[3] = (v & 1) ? 255 : 0;
            return;
        }
        case PixelFormat::A8:
            // An alpha-only pixel has no colour of its own and is given black.
            rgba[0] = rgba[1] = rgba[2] = 0;
            rgba[3] = p[0];
            return;
        case PixelFormat::I8:
            rgba[0] = rgba[1] = rgba[2] = p[0];
            rgba[3] = 255;
            return;
        case PixelFormat::AI88:
            rgba[0] = rgba[1] = rgba[2] = p[0];
            rgba[3] = p[1];
            return;
    }
}

// The reverse of decodePixel(). Fewer bits lose detail and formats without alpha drop it; colours
// are not multiplied or divided by alpha on the way.
void encodePixel(const uint8_t* rgba, PixelFormat f, uint8_t* p) {
    unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    // The weights add up to 1000 and 500 rounds. Pure red gives 76745 / 1000 = 76, and equal
    // channels keep their value, so grey survives a trip through RGBA unchanged.
    unsigned grey = (r * 299 + g * 587 + b * 114 + 500) / 1000;
    switch (f) {
        case PixelFormat::RGBA8888:
        case PixelFormat::Auto: std::memcpy(p, rgba, 4); return;
        case PixelFormat::RGB888: std::memcpy(p, rgba, 3); return;
        case PixelFormat::RGBA4444:
            store16(p, uint16_t(quantize(r, 15) << 12 | quantize(g, 15) << 8 | quantize(b, 15) << 4 |
                                quantize(a, 15)));
            return;
        case PixelFormat::RGB565:
            store16(p, uint16_t(quantize(r, 31) << 11 | quantize(g, 63) << 5 | quantize(b, 31)));
            return;
        case PixelFormat::RGBA5551:
            // Alpha is cut at the middle: 127 becomes clear, 128 opaque.
            store16(p, uint16_t(quantize(r, 31) << 11 | quantize(g, 31) << 6 | quantize(b, 31) << 1 |
                                (a >= 128 ? 1u : 0u)));
            return;
        case PixelFormat::A8: p[0] = uint8_t(a); return;
        case PixelFormat::I8: p[0] = uint8_t(grey); return;
        case PixelFormat::AI88:
            p[0] = uint8_t(grey);
            p[1] = uint8_t(a);
            return;
    }
}

// Bounding each side first lets callers multiply width, height and pixel size in size_t without
// overflow.
bool validSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// --- PVR --------------------------------------------------------------------

const size_t kPVRHeaderSize = 52;
const uint32_t kPVR3Magic = 0x03525650;  // "PVR" 3, little-endian
const uint32_t kPVR3FlagPremultiplied = 0x02;

// Looks at the first four bytes only; decodePVR() still has to check that the whole header is
// there.
bool isPVR3(const uint8_t* d, size_t n) { return n >= 4 && readLE32(d) == kPVR3Magic; }
// The older layout keeps its mark at offset 44, near the end of the header, so the length must be
// tested before the comparison.
bool isPVR2(const uint8_t* d, size_t n) { return n >= kPVRHeaderSize && std::memcmp(d + 44, "PVR!", 4) == 0; }

// What a file's pixel type is and how its pixels reach our layout.
struct PVRFormat {
    PixelFormat format;
    bool swapRedBlue;  // stored B G R A
};

// Maps the pixel type of the older header. On an unknown type it returns false and leaves *out
// untouched.
bool pvr2Format(uint32_t type, PVRFormat* out) {
    switch (type) {
        case 0x10: *out = {PixelFormat::RGBA4444, false}; return true;
        case 0x11: *out = {PixelFormat::RGBA5551, false}; return true;
        case 0x12: *out = {PixelFormat::RGBA8888, false}; return true;
        case 0x13: *out = {PixelFormat::RGB565, false}; return true;
        case 0x15: *out = {PixelFormat::RGB888, false}; return true;
        case 0x16: *out = {PixelFormat::I8, false}; return true;
        case 0x17: *out = {PixelFormat::AI88, false}; return true;
        case 0x1A: *out = {PixelFormat::RGBA8888, true}; return true;
        case 0x1B: *out = {PixelFormat::A8, false}; return true;
        default: return false;
    }
}

// The 64-bit descriptor: channel letters in the low four bytes, their bit
// counts in the high four.
bool pvr3Format(const uint8_t* descriptor, PVRFormat* out) {
    // The descriptor is turned into two short strings, such as "rgb" and "565", that can be looked
    // up in the table.
    std::string channels, bits;
    for (int i = 0; i < 4; ++i) {
        char c = char(descriptor[i]);
        uint8_t b = descriptor[4 + i];
        // Formats with fewer than four channels pad with zeros, so the first empty pair ends the
        // list.
        if (c == 0 && b == 0) break;
        channels += c;
        bits += char('0' + b % 10);
        // Only one digit is kept per channel, so a count of 14 would pass for 4; such formats are
        // refused instead.
        if (b > 9) return false;
    }
    static const struct {
        const char* channels;
        const char* bits;
        PVRFormat format;
    } table[] = {
        {"rgba", "8888", {PixelFormat::RGBA8888, false}}, {"bgra", "8888", {PixelFormat::RGBA8888, true}},
        {"rgb", "888", {PixelFormat::RGB888, false}},     {"rgba", "4444", {PixelFormat::RGBA4444, false}},
        {"rgb", "565", {PixelFormat::RGB565, false}},     {"rgba", "5551", {PixelFormat::RGBA5551, false}},
        {"a", "8", {PixelFormat::A8, false}},             {"l", "8", {PixelFormat::I8, false}},
        {"la", "88", {PixelFormat::AI88, false}},
    };
    for (const auto& row : table) {
        if (channels == row.channels && bits == row.bits) {
            *out = row.format;
            return true;
        }
    }
    return false;
}

// Text for the log only. A zero upper half means that the lower half is a format number rather
// than letters; otherwise the result looks like "rg 1616".
std::string describePVR3Format(const uint8_t* d) {
    if (readLE32(d + 4) == 0) return "compressed format " + std::to_string(readLE32(d));
    std::string s;
    for (int i = 0; i < 4 && d[i]; ++i) s += char(d[i]);
    s += ' ';
    for (int i = 0; i < 4 && d[4 + i]; ++i) s += std::to_string(d[4 + i]);
    return s;
}

}  // namespace

int bytesPerPixel(PixelFormat f) { return bitsPerPixel(f) / 8; }

// The input must hold exactly count pixels without padding, or nothing is written and false is
// returned. Between different formats, out must not be the same vector as in, because it is
// overwritten before in is read.
bool convertPixels(const std::vector<uint8_t>& in, size_t count, PixelFormat from, PixelFormat to,
                   std::vector<uint8_t>* out) {
    size_t inBytes = size_t(bytesPerPixel(from)), outBytes = size_t(bytesPerPixel(to));
    if (!out || in.size() != count * inBytes) return false;
    if (from == to) {
        *out = in;
        return true;
    }
    out->assign(count * outBytes, 0);
    uint8_t rgba[4];
    for (size_t i = 0; i < count; ++i) {
        decodePixel(&in[i * inBytes], from, rgba);
        encodePixel(rgba, to, out->data() + i * outBytes);
    }
    return true;
}

void Image::setPVRImagesHavePremultipliedAlpha(bool p) { g_pvrPremultiplied.store(p); }
bool Image::getPVRImagesHavePremultipliedAlpha() { return g_pvrPremultiplied.load(); }

// Besides releasing the picture, this resets the format and the alpha flag, so nothing of an
// earlier load shows through after a failed one.
void Image::clear() {
    _width = _height = 0;
    _format = PixelFormat::RGBA8888;
    _fileType = FileType::Unknown;
    _premultipliedAlpha = false;
    _data.clear();
}

// Answers for the format, not the pixels: an RGBA8888 picture whose alpha is 255 throughout still
// returns true.
bool Image::hasAlpha() const {
    switch (_format) {
        case PixelFormat::RGB888:
        case PixelFormat::RGB565:
        case PixelFormat::I8: return false;
        default: return true;
    }
}

// An empty image gives an empty vector. The alpha multiplication stays as it was, so the caller
// still needs the image's flag to read the colours.
std::vector<uint8_t> Image::toRGBA8888() const {
    std::vector<uint8_t> out;
    convertPixels(_data, size_t(_width) * size_t(_height), _format, PixelFormat::RGBA8888, &out);
    return out;
}

bool Image::initWithImageFile(const std::string& assetName) {
    clear();
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(assetName);
    if (bytes.empty()) {
        logError(kTag, "cannot read image '" + assetName + "'");
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), assetName);
}

// The data must not point into this image's own pixels, since clear() empties them before anything
// is decoded. The text in what serves only to name the picture in log messages.
bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& what) {
    clear();
    if (!data || size == 0) {
        logError(kTag, what + ": no data");
        return false;
    }
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok;
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
        ok = decodePNG(data, size, what);
    } else if (size >= 3 && std::memcmp(data, "CCZ", 3) == 0) {
        // Three letters are enough to choose this branch; decodeCCZ() checks the fourth, so a
        // variant gets its own message instead of "unknown magic bytes".
        ok = decodeCCZ(data, size, what);
    } else if (isPVR3(data, size) || isPVR2(data, size)) {
        ok = decodePVR(data, size, what);
        // Set here and not in decodePVR(), because decodeCCZ() uses that function too and records
        // its own type.
        if (ok) _fileType = FileType::PVR;
    } else {
        logError(kTag, what + ": not a PNG, PVR or CCZ picture (unknown magic bytes)");
        ok = false;
    }
    if (!ok) clear();
    return ok;
}

// Takes unpadded rows in the stated format. 16-bit pixels are expected in host byte order, as
// load16() reads them.
bool Image::initWithRawData(const uint8_t* data, size_t size, int width, int height, PixelFormat format,
                            bool premultipliedAlpha) {
    clear();
    if (format == PixelFormat::Auto || !validSize(width, height) || !data) {
        logError(kTag, "raw picture: bad size or format");
        return false;
    }
    // The size must match exactly: 100 x 50 in a two-byte format needs 10000 bytes, and both a
    // shorter and a longer buffer are refused.
    size_t expected = size_t(width) * size_t(height) * size_t(bytesPerPixel(format));
    if (size != expected) {
        logError(kTag, "raw picture: " + std::to_string(size) + " bytes given, " + std::to_string(expected) +
                           " expected for " + std::to_string(width) + "x" + std::to_string(height) + " " +
                           pixelFormatName(format));
        return false;
    }
    _data.assign(data, data + size);
    _width = width;
    _height = height;
    _format = format;
    _premultipliedAlpha = premultipliedAlpha;
    _fileType = FileType::Raw;
    return true;
}

// --- PNG ----------------------------------------------------------------------

namespace {

// What one PNG read needs across libpng's long jumps: kept in memory that
// the jump does not touch (locals changed after setjmp would be lost).
struct PngRead {
    // Borrowed from the caller, so the bytes must outlive the read.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    std::string error;
    std::vector<uint8_t> pixels;
    // Pointers into pixels, one for each row; resizing pixels afterwards would leave them
    // dangling.
    std::vector<png_bytep> rows;
};

// libpng calls this for each piece of the file it wants.
void pngReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap, whereas offset + length
    // could. png_error() does not return, so the copy below is skipped.
    if (length > read->size - read->offset) png_error(png, "the file ends early");
    std::memcpy(out, read->data + read->offset, length);
    read->offset += length;
}

// libpng requires that an error handler does not return; the jump goes to the setjmp in
// decodePNG(). The first message is kept, as it is closest to the cause.
void pngError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (read->error.empty()) read->error = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Deflate never packs more than about 1032 bytes into one: a header that
// claims more pixel data than that of the whole file is corrupt.
const uint64_t kMaxDeflateRatio = 1032;

}  // namespace

// libpng's classic reader with explicit transforms only: palette, grey and
// tRNS become RGB(A) of 8 bits, 16-bit samples keep their high byte. No
// gamma or colour-space chunk changes a sample, so the art loads as stored.
bool Image::decodePNG(const uint8_t* data, size_t size, const std::string& what) {
    // On the heap: the long jump may lose what a local of this frame held.
    const std::unique_ptr<PngRead> readState(new PngRead);
    PngRead& read = *readState;
    read.data = data;
    read.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached when either structure could not be made, so png itself may be null here.
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        logError(kTag, what + ": bad PNG (out of memory)");
        return false;
    }
    // An error in any libpng call below comes back to this branch. Both png and info were set
    // before setjmp and are not changed afterwards, so they are still valid for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError(kTag, what + ": bad PNG (" + read.error + ")");
        return false;
    }
    png_set_read_fn(png, &read, pngReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // Bytes of one row as packed in the file: ten 1-bit grey pixels take (10 + 7) / 8 = 2 bytes,
    // and the filter byte makes 3.
    const uint64_t storedRowBytes =
        (uint64_t(width) * png_get_channels(png, info) * uint64_t(bitDepth) + 7) / 8 + 1;  // + filter byte
    // Refuses an oversized claim before any pixel memory is reserved. A file of 100 bytes may
    // announce at most 100 * 1032 + 1024 = 104224 bytes of rows.
    if (width == 0 || height == 0 || width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide) ||
        storedRowBytes * height > uint64_t(size) * kMaxDeflateRatio + 1024) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError(kTag, what + ": PNG size " + std::to_string(width) + "x" + std::to_string(height) +
                           " is out of range for a file of " + std::to_string(size) + " bytes");
        return false;
    }
    // Worked out from the stored header, before png_read_update_info() rewrites info to describe
    // the transformed rows. Transparency may come from an alpha channel or from a tRNS chunk.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (bitDepth < 8) png_set_packing(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Needed before the row size is asked for: only after this call does png_get_rowbytes()
    // include the transforms.
    png_read_update_info(png, info);
    const size_t channels = alpha ? 4 : 3;
    // libpng writes this many bytes into each row, so a larger value than the buffer is built for
    // would run over its end.
    if (png_get_rowbytes(png, info) != size_t(width) * channels) {
        png_destroy_read_struct(&png, &info, nullptr);
        logError(kTag, what + ": bad PNG (unexpected row layout)");
        return false;
    }
    read.pixels.resize(size_t(width) * size_t(height) * channels);
    read.rows.resize(height);
    // The rows follow each other without padding, top row first. The pointers are taken only now
    // that pixels has its final size.
    for (png_uint_32 y = 0; y < height; ++y) read.rows[y] = read.pixels.data() + size_t(y) * width * channels;
    png_read_image(png, read.rows.data());
    // Reads on to the end of the file, so damage after the last row also fails the load.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    std::vector<uint8_t>& pixels = read.pixels;
    if (alpha) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            unsigned a = pixels[i + 3];
            // Multiplies colour by alpha with rounding: 200 at alpha 128 is (25600 + 127) / 255 =
            // 100.
            for (int c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
        }
    }
    _width = int(width);
    _height = int(height);
    _format = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    // Also true without an alpha channel, since multiplying by full alpha changes nothing.
    _premultipliedAlpha = true;
    _data = std::move(pixels);
    _fileType = FileType::PNG;
    return true;
}

bool Image::savePNG(const std::string& path, const uint8_t* rgba, int width, int height, std::string* error) {
    return savePNG(path, rgba, width, height, true, error);
}

bool Image::savePNG(const std::string& path, const uint8_t* pixels, int width, int height, bool hasAlpha,
                    std::string* error) {
    // Each failure goes through here, so the log and the optional error text agree and the result
    // is false.
    auto fail = [&](const std::string& reason) {
        logError(kTag, "cannot write PNG '" + path + "': " + reason);
        if (error) *error = reason;
        return false;
    };
    if (path.empty()) return fail("empty path");
    if (!pixels || !validSize(width, height)) return fail("bad picture size or no pixels");

    png_image png;
    // libpng's simplified interface requires the unused fields, its internal pointer among them,
    // to start as zero.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t encodedSize = 0;
    // A null buffer only asks how many bytes the encoded file takes; the second call below fills a
    // buffer of that size. The row stride of 0 means that rows are packed without gaps.
    if (!png_image_write_to_memory(&png, nullptr, &encodedSize, 0, pixels, 0, nullptr))
        return fail(std::string("encoding failed (") + png.message + ")");
    std::vector<uint8_t> encoded(encodedSize);
    if (!png_image_write_to_memory(&png, encoded.data(), &encodedSize, 0, pixels, 0, nullptr))
        return fail(std::string("encoding failed (") + png.message + ")");

    // The bytes go to a neighbour file first and the rename puts it in place, so a failed write
    // leaves an existing picture at path as it was.
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail(std::string("cannot open for writing (") + std::strerror(errno) + ")");
    bool written = std::fwrite(encoded.data(), 1, encodedSize, f) == encodedSize;
    // Closing writes out what is still buffered, so its failure counts as a failed write. It
    // stands first in the condition so that the file is closed even after a short write.
    written = (std::fclose(f) == 0) && written;
    if (!written) {
        std::remove(temp.c_str());
        return fail("write failed");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The reason is taken before std::remove(), which may change errno.
        std::string reason = std::string("cannot replace the file (") + std::strerror(errno) + ")";
        std::remove(temp.c_str());
        return fail(reason);
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool keepAlpha) const {
    if (isEmpty()) {
        logError(kTag, "cannot write PNG '" + path + "': empty picture");
        return false;
    }
    // keepAlpha has no effect here, as there is no alpha to keep.
    if (_format == PixelFormat::RGB888) return savePNG(path, _data.data(), _width, _height, false, nullptr);
    if (_format != PixelFormat::RGBA8888) {
        logError(kTag, std::string("cannot write PNG '") + path + "': pixels are " + pixelFormatName(_format) +
                           ", not RGBA8888 or RGB888");
        return false;
    }
    if (keepAlpha) return savePNG(path, _data.data(), _width, _height, true, nullptr);
    // Alpha is simply dropped. For premultiplied pixels the result looks like the picture drawn
    // over black.
    std::vector<uint8_t> rgb;
    convertPixels(_data, size_t(_width) * size_t(_height), PixelFormat::RGBA8888, PixelFormat::RGB888, &rgb);
    return savePNG(path, rgb.data(), _width, _height, false, nullptr);
}

// --- PVR and CCZ ------------------------------------------------------------

bool Image::decodePVR(const uint8_t* data, size_t size, const std::string& what) {
    // Both header layouts are 52 bytes long, so this one test covers all the fixed offsets read
    // below.
    if (size < kPVRHeaderSize) {
        logError(kTag, what + ": PVR header is truncated");
        return false;
    }
    uint32_t width, height;
    uint64_t dataOffset, available;
    PVRFormat format;
    // The process-wide setting is the starting value; a version 3 file can turn it on through its
    // flag but not off.
    bool premultiplied = getPVRImagesHavePremultipliedAlpha();
    if (isPVR3(data, size)) {
        if (!pvr3Format(data + 8, &format)) {
            logError(kTag, what + ": PVR pixel format " + describePVR3Format(data + 8) + " is not supported");
            return false;
        }
        if (readLE32(data + 4) & kPVR3FlagPremultiplied) premultiplied = true;
        // Height is stored ahead of width in both layouts.
        height = readLE32(data + 24);
        width = readLE32(data + 28);
        // The pixels start after the metadata block, whose length the file chooses. The 64-bit sum
        // cannot wrap round to a small offset.
        dataOffset = kPVRHeaderSize + uint64_t(readLE32(data + 48));
        available = dataOffset <= size ? size - dataOffset : 0;
        if (dataOffset > size) {
            logError(kTag, what + ": PVR metadata runs past the end of the data");
            return false;
        }
    } else if (isPVR2(data, size)) {
        // Only the low byte names the pixel type; the remaining bits are ignored.
        uint32_t type = readLE32(data + 16) & 0xff;
        if (!pvr2Format(type, &format)) {
            logError(kTag, what + ": PVR pixel type " + std::to_string(type) + " is not supported");
            return false;
        }
        uint32_t headerLength = readLE32(data);
        height = readLE32(data + 4);
        width = readLE32(data + 8);
        uint64_t dataLength = readLE32(data + 20);
        // dataLength is 64 bits wide, so the sum is too and cannot wrap. A header length below 52
        // would place the pixels inside the header.
        if (headerLength < kPVRHeaderSize || headerLength + dataLength > size) {
            logError(kTag, what + ": PVR data length " + std::to_string(dataLength) + " does not fit in " +
                               std::to_string(size) + " bytes");
            return false;
        }
        dataOffset = headerLength;
        available = dataLength;
    } else {
        logError(kTag, what + ": not a PVR file (bad magic)");
        return false;
    }
    if (width == 0 || height == 0 || width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide)) {
        logError(kTag, what + ": PVR size " + std::to_string(width) + "x" + std::to_string(height) +
                           " is out of range");
        return false;
    }
    uint64_t needed = uint64_t(width) * height * uint64_t(bytesPerPixel(format.format));
    // More data than needed is accepted and ignored; only the first width x height pixels are
    // taken.
    if (needed > available) {
        logError(kTag, what + ": PVR pixels are truncated (" + std::to_string(available) + " bytes, " +
                           std::to_string(needed) + " needed)");
        return false;
    }
    const uint8_t* pixels = data + dataOffset;
    _data.assign(pixels, pixels + needed);
    if (format.swapRedBlue) {
        // Turns stored B, G, R, A into R, G, B, A by exchanging bytes 0 and 2 of each pixel.
        for (size_t i = 0; i + 3 < _data.size(); i += 4) std::swap(_data[i], _data[i + 2]);
    }
    // Rebuilt from the file's bytes into host order, as load16() expects: 00 F8 becomes 0xF800,
    // pure red in RGB565. A little-endian host gets the same bytes back.
    if (bytesPerPixel(format.format) == 2) {  // files hold little-endian 16-bit values
        for (size_t i = 0; i + 1 < _data.size(); i += 2)
            store16(&_data[i], uint16_t(pixels[i] | pixels[i + 1] << 8));
    }
    _width = int(width);
    _height = int(height);
    _format = format.format;
    _premultipliedAlpha = premultiplied;
    return true;
}

bool Image::decodeCCZ(const uint8_t* data, size_t size, const std::string& what) {
    const size_t headerSize = 16;
    if (size < headerSize) {
        logError(kTag, what + ": CCZ header is truncated");
        return false;
    }
    if (std::memcmp(data, "CCZ!", 4) != 0) {
        logError(kTag, what + ": not a plain CCZ file (bad magic; encrypted CCZ is not supported)");
        return false;
    }
    uint16_t compression = readBE16(data + 4);
    uint16_t version = readBE16(data + 6);
    // The size after inflating, as the file claims it; it is checked below before memory is
    // reserved.
    uint32_t length = readBE32(data + 12);
    if (compression != 0) {
        logError(kTag, what + ": CCZ compression type " + std::to_string(compression) + " is not supported");
        return false;
    }
    if (version > 2) {
        logError(kTag, what + ": CCZ version " + std::to_string(version) + " is not supported");
        return false;
    }
    // Two limits apply: a fixed ceiling, and what deflate could produce at best from the bytes
    // that are there.
    if (length == 0 || length > kMaxCCZLength ||
        uint64_t(length) > uint64_t(size - headerSize) * kMaxDeflateRatio + 1024) {
        logError(kTag, what + ": CCZ length " + std::to_string(length) + " is out of range for a file of " +
                           std::to_string(size) + " bytes");
        return false;
    }
    std::vector<uint8_t> inflated(length);
    // On the way in this is the room available, on the way out the number of bytes written.
    uLongf inflatedSize = length;
    int rc = uncompress(inflated.data(), &inflatedSize, data + headerSize, uLong(size - headerSize));
    // The buffer is full but the stream has not ended, which gets a clearer message than a bare
    // zlib error.
    if (rc == Z_BUF_ERROR && inflatedSize == length) {
        logError(kTag, what + ": CCZ data is truncated or longer than the header's length " +
                           std::to_string(length));
        return false;
    }
    if (rc != Z_OK) {
        logError(kTag, what + ": CCZ data is damaged or truncated (zlib error " + std::to_string(rc) + ")");
        return false;
    }
    // The stream ended properly but early; the unfilled rest of the buffer is zeros and must not
    // pass for pixels.
    if (inflatedSize != length) {
        logError(kTag, what + ": CCZ data holds " + std::to_string(inflatedSize) + " bytes, header says " +
                           std::to_string(length));
        return false;
    }
    // Tested here so that the message speaks of the container's content. A CCZ inside a CCZ is
    // refused as well.
    if (!isPVR3(inflated.data(), inflated.size()) && !isPVR2(inflated.data(), inflated.size())) {
        logError(kTag, what + ": CCZ content is not a PVR file (bad magic)");
        return false;
    }
    if (!decodePVR(inflated.data(), inflated.size(), what)) return false;
    _fileType = FileType::CCZ;
    return true;
}

}  // namespace engine
