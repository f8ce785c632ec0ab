// PNG files as stored: files this test writes itself through libpng, in
// every layout the game's art may come in, must decode to exactly the
// samples written (grey and palette expanded, 16 bits cut to their high
// byte, alpha premultiplied), whatever gamma chunk they carry. And corrupt
// headers that claim vast pictures fail before anything vast is allocated.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "support/LogCapture.h"

// The largest single allocation made through operator new while armed, so
// a test can tell that a decoder did not reserve what a header claimed.
namespace {
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};
}  // namespace

// Every plain form of new and delete is replaced, so that what one form
// allocates another may free (the sanitizers check the pairs). GCC takes
// malloc and free inside these replacements for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* tracked(size_t size) noexcept {
    if (g_armed.load(std::memory_order_relaxed) && size > g_largest.load(std::memory_order_relaxed))
        g_largest.store(size, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace
void* operator new(size_t size) {
    if (void* p = tracked(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = tracked(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return tracked(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return tracked(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Image;
using engine::PixelFormat;
using Bytes = std::vector<uint8_t>;

struct PngLayout {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    int width, height;
    double gamma;  // 0: no gAMA chunk
};

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;  // palette index
    }
}

// The palette files' four entries; the third is see-through, the fourth half.
const png_color kPalette[4] = {{10, 20, 30}, {200, 100, 50}, {255, 255, 255}, {0, 128, 255}};
const png_byte kPaletteAlpha[4] = {255, 255, 0, 128};

// Sample c of pixel i, spread over the layout's whole range, the extremes
// included.
unsigned sampleOf(const PngLayout& l, size_t i, int c) {
    if (l.colorType == PNG_COLOR_TYPE_PALETTE) return unsigned(i % 4);
    const unsigned top = (1u << l.bitDepth) - 1;
    if (i == 0) return top;
    if (i == 1) return 0;
    if (l.bitDepth == 8 && i == 2) return 1;         // where gamma 1.0 went wrong
    if (l.bitDepth == 16 && i == 2) return 0x4000;   // where linear 16 bits went wrong
    return unsigned((i * 7919 + size_t(c) * 3001 + 17) % (top + 1));
}

Bytes writePng(const PngLayout& l) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << l.name;
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(l.width), png_uint_32(l.height), l.bitDepth, l.colorType,
                 l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (l.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, kPalette, 4);
        png_set_tRNS(png, info, kPaletteAlpha, 4, nullptr);
    }
    if (l.gamma > 0) png_set_gAMA(png, info, l.gamma);
    png_write_info(png, info);
    const int channels = channelsOf(l.colorType);
    const size_t rowBytes = (size_t(l.width) * channels * l.bitDepth + 7) / 8;
    std::vector<Bytes> rows(size_t(l.height), Bytes(rowBytes, 0));
    for (int y = 0; y < l.height; ++y) {
        for (int x = 0; x < l.width; ++x) {
            const size_t i = size_t(y) * l.width + x;
            for (int c = 0; c < channels; ++c) {
                const unsigned v = sampleOf(l, i, c);
                const size_t bit = (size_t(x) * channels + c) * l.bitDepth;
                if (l.bitDepth == 16) {
                    rows[y][bit / 8] = uint8_t(v >> 8);
                    rows[y][bit / 8 + 1] = uint8_t(v);
                } else {  // big-endian bit order inside a byte
                    rows[y][bit / 8] |= uint8_t(v << (8 - l.bitDepth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

uint8_t to8(unsigned v, int bitDepth) {
    if (bitDepth == 16) return uint8_t(v >> 8);
    return uint8_t(v * 255 / ((1u << bitDepth) - 1));
}

// What the loader must give: RGB, or premultiplied RGBA when the file has
// alpha (an alpha channel or tRNS).
Bytes expectedPixels(const PngLayout& l, bool* alpha) {
    *alpha = (l.colorType & PNG_COLOR_MASK_ALPHA) || l.colorType == PNG_COLOR_TYPE_PALETTE;
    Bytes out;
    for (size_t i = 0; i < size_t(l.width) * l.height; ++i) {
        uint8_t rgba[4];
        if (l.colorType == PNG_COLOR_TYPE_PALETTE) {
            const png_color& e = kPalette[sampleOf(l, i, 0)];
            rgba[0] = e.red, rgba[1] = e.green, rgba[2] = e.blue, rgba[3] = kPaletteAlpha[sampleOf(l, i, 0)];
        } else if ((l.colorType & PNG_COLOR_MASK_COLOR) == 0) {
            rgba[0] = rgba[1] = rgba[2] = to8(sampleOf(l, i, 0), l.bitDepth);
            rgba[3] = *alpha ? to8(sampleOf(l, i, 1), l.bitDepth) : 255;
        } else {
            for (int c = 0; c < 3; ++c) rgba[c] = to8(sampleOf(l, i, c), l.bitDepth);
            rgba[3] = *alpha ? to8(sampleOf(l, i, 3), l.bitDepth) : 255;
        }
        for (int c = 0; c < (*alpha ? 4 : 3); ++c)
            out.push_back(c < 3 && *alpha ? uint8_t((rgba[c] * rgba[3] + 127) / 255) : rgba[c]);
    }
    return out;
}

TEST(PngDecode, EveryLayoutLoadsExactlyAsStored) {
    std::vector<PngLayout> layouts;
    for (bool interlaced : {false, true}) {
        for (const auto& [w, h] : {std::pair<int, int>{1, 1}, {3, 7}, {17, 9}}) {
            for (int depth : {1, 2, 4, 8, 16})
                layouts.push_back({"grey", PNG_COLOR_TYPE_GRAY, depth, interlaced, w, h, 0});
            for (int depth : {8, 16}) {
                layouts.push_back({"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, depth, interlaced, w, h, 0});
                layouts.push_back({"RGB", PNG_COLOR_TYPE_RGB, depth, interlaced, w, h, 0});
                layouts.push_back({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, depth, interlaced, w, h, 0});
            }
            for (int depth : {2, 8}) layouts.push_back({"palette with tRNS", PNG_COLOR_TYPE_PALETTE, depth, interlaced, w, h, 0});
            layouts.push_back({"grey tagged gamma 1.0", PNG_COLOR_TYPE_GRAY, 8, interlaced, w, h, 1.0});
            layouts.push_back({"RGBA tagged gamma 0.45", PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced, w, h, 0.45});
            layouts.push_back({"RGB 16 tagged gamma 1.0", PNG_COLOR_TYPE_RGB, 16, interlaced, w, h, 1.0});
        }
    }
    for (const PngLayout& l : layouts) {
        SCOPED_TRACE(std::string(l.name) + " " + std::to_string(l.bitDepth) + "-bit " + std::to_string(l.width) +
                     "x" + std::to_string(l.height) + (l.interlaced ? " interlaced" : ""));
        const Bytes file = writePng(l);
        Image image;
        ASSERT_TRUE(image.initWithImageData(file.data(), file.size()));
        bool alpha = false;
        const Bytes expected = expectedPixels(l, &alpha);
        EXPECT_EQ(image.getWidth(), l.width);
        EXPECT_EQ(image.getHeight(), l.height);
        EXPECT_EQ(image.getPixelFormat(), alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888);
        EXPECT_TRUE(image.hasPremultipliedAlpha());
        ASSERT_EQ(image.getData().size(), expected.size());
        size_t wrong = 0, first = expected.size();
        for (size_t i = 0; i < expected.size(); ++i)
            if (image.getData()[i] != expected[i] && wrong++ == 0) first = i;
        EXPECT_EQ(wrong, 0u) << "first wrong byte " << first << ": " << int(image.getData()[first]) << " for "
                             << int(expected[first]);
    }
}

void put32be(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

TEST(PngDecode, HeadersClaimingMoreThanTheFileHoldsFailBeforeAllocating) {
    // A small whole PNG whose header then claims 16384 x 16384 (its CRC
    // made right, so only the size is wrong).
    Bytes vastPng = writePng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 2, 2, 0});
    ASSERT_GT(vastPng.size(), 33u);
    put32be(vastPng, 16, 16384);
    put32be(vastPng, 20, 16384);
    put32be(vastPng, 29, uint32_t(crc32(0, vastPng.data() + 12, 17)));
    // One row of INT_MAX pixels.
    Bytes widestPng = vastPng;
    put32be(widestPng, 16, 0x7fffffffu);
    put32be(widestPng, 20, 1);
    put32be(widestPng, 29, uint32_t(crc32(0, widestPng.data() + 12, 17)));
    // A CCZ of a few bytes announcing 200 MiB of PVR.
    const uint32_t claimed = 200u << 20;
    const Bytes vastCcz = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, uint8_t(claimed >> 24), uint8_t(claimed >> 16),
                           uint8_t(claimed >> 8), uint8_t(claimed), 0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    for (const auto& [name, bytes] : {std::pair<const char*, const Bytes&>{"png", vastPng}, {"png INT_MAX wide", widestPng}, {"ccz", vastCcz}}) {
        SCOPED_TRACE(name);
        holdline_test::LogCapture log;
        Image image;
        g_largest = 0;
        g_armed = true;
        const bool ok = image.initWithImageData(bytes.data(), bytes.size(), name);
        g_armed = false;
        EXPECT_FALSE(ok);
        EXPECT_LT(g_largest.load(), size_t(1) << 20) << "bytes reserved before failing";
        EXPECT_EQ(log.messages(engine::LogLevel::Error, "image").size(), 1u);
    }
}

}  // namespace
