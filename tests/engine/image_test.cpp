// Pictures: PNG in and out, PVR (2 and 3) plain and inside CCZ, and the
// damaged files that must fail with a log line instead of a crash.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::PixelFormat;
using Bytes = std::vector<uint8_t>;

// Builds small picture files byte by byte, or saves them as PNG in a temporary folder, and checks
// what Image makes of them. The helpers nest: this one writes the header words, the two PVR
// builders add pixels, and the CCZ builder can wrap either result, so one set of pixels is tried
// in several containers. The same builders also produce the damaged files, by odd arguments or by
// patching a byte at a known offset. Tests compare size, format and pixels, or look for an error
// in the captured log.
void put32le(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A PVR v2 file: the 52-byte legacy header, then the pixels.
Bytes pvr2(uint32_t pixelType, uint32_t w, uint32_t h, const Bytes& pixels) {
    Bytes b;
    // These 11 words take 44 bytes; the magic and one more word bring the header to the 52 it
    // declares. Height comes before width. The pixel type sits at offset 16 and the data length at
    // 20, where a later test patches it.
    for (uint32_t v : {52u, h, w, 0u, pixelType, uint32_t(pixels.size()), 0u, 0u, 0u, 0u, 0u}) put32le(b, v);
    b.insert(b.end(), {'P', 'V', 'R', '!'});
    put32le(b, 1);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A PVR v3 file: channel letters and bit counts, flags, some metadata.
Bytes pvr3(const std::string& channels, const Bytes& bits, uint32_t w, uint32_t h, const Bytes& pixels,
           uint32_t flags = 0) {
    Bytes b;
    // Written low byte first, this gives 'P', 'V', 'R', 3.
    put32le(b, 0x03525650);
    put32le(b, flags);
    // Unused places are filled with zero: "rgb" becomes 'r', 'g', 'b', 0, and the bit counts below
    // follow the same pattern.
    for (int i = 0; i < 4; ++i) b.push_back(i < int(channels.size()) ? uint8_t(channels[i]) : 0);
    for (int i = 0; i < 4; ++i) b.push_back(i < int(bits.size()) ? bits[i] : 0);
    const Bytes metadata = {'P', 'V', 'R', 3, 1, 0, 0, 0, 4, 0, 0, 0, 9, 9, 9, 9};
    // The metadata size is the last header word, at offsets 48 to 51. The 16 metadata bytes
    // follow, so the pixels begin at 68 and a reader has to skip by the declared size.
    for (uint32_t v : {0u, 0u, h, w, 1u, 1u, 1u, 1u, uint32_t(metadata.size())}) put32le(b, v);
    b.insert(b.end(), metadata.begin(), metadata.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The "CCZ!" container around zlib data; declaredLength 0 = the true length.
Bytes ccz(const Bytes& content, uint32_t declaredLength = 0, uint16_t compression = 0) {
    // compressBound gives the worst case for the buffer. compress2 then overwrites the variable
    // with the size really used, and the buffer is cut to that.
    uLongf packedSize = compressBound(uLong(content.size()));
    Bytes packed(packedSize);
    EXPECT_EQ(compress2(packed.data(), &packedSize, content.data(), uLong(content.size()), 9), Z_OK);
    packed.resize(packedSize);
    // This is the unpacked length. It is stored high byte first, unlike the words of the PVR
    // inside: 76 becomes 0, 0, 0, 76. A length or compression other than the default makes a
    // header that disagrees with the data.
    uint32_t length = declaredLength ? declaredLength : uint32_t(content.size());
    Bytes b = {'C', 'C', 'Z', '!', uint8_t(compression >> 8), uint8_t(compression), 0, 2, 0, 0, 0, 0,
               uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    b.reserve(b.size() + packed.size());  // also keeps GCC 12's -Warray-bounds quiet
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

Bytes le16(std::initializer_list<uint16_t> values) {
    Bytes b;
    // Low byte first: 0xF08C is stored as 8C F0.
    for (uint16_t v : values) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    return b;
}

// Makes the temporary folder the only search root, so that tests can save by full path and load by
// bare name, and captures the log for the error checks.
class Images : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({tmp.string()});
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths({});
        // The setting is static and would otherwise carry over into later tests.
        Image::setPVRImagesHavePremultipliedAlpha(false);
    }
    Bytes readBytes(const fs::path& p) {
        const std::string bytes = holdline_test::readFile(p);
        return Bytes(bytes.begin(), bytes.end());
    }
    // Only lines of level Error under "image" count, so a test can demand both their presence and
    // their absence.
    std::vector<std::string> errors() const { return log.messages(engine::LogLevel::Error, "image"); }

    holdline_test::TempDir tmp{"images"};
    holdline_test::LogCapture log;
};

TEST_F(Images, PngRoundTripPremultipliesColoursByAlpha) {
    // One pixel with partial alpha, two opaque ones and one fully transparent, whose colours must
    // vanish.
    const Bytes rgba = {200, 100, 50, 128,  10, 20, 30, 255,  90, 80, 70, 0,  255, 255, 255, 255};
    std::string error;
    ASSERT_TRUE(Image::savePNG((tmp / "pic.png").string(), rgba.data(), 2, 2, &error)) << error;

    Image image;
    ASSERT_TRUE(image.initWithImageFile("pic.png"));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getFileType(), Image::FileType::PNG);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    // Each colour is multiplied by alpha / 255: 200 * 128 / 255 is about 100.4 and becomes 100.
    // Alpha 255 changes nothing and alpha 0 gives zeros.
    const Bytes expected = {100, 50, 25, 128,  10, 20, 30, 255,  0, 0, 0, 0,  255, 255, 255, 255};
    EXPECT_EQ(image.getData(), expected);
}

TEST_F(Images, RgbPngStaysRgbAndSavesBack) {
    // Three pixels of 3 bytes make a row of 9, not a multiple of 4, so any padding added to rows
    // would show in the comparison.
    const Bytes rgb = {1, 2, 3, 250, 251, 252, 7, 8, 9};
    ASSERT_TRUE(Image::savePNG((tmp / "rgb.png").string(), rgb.data(), 3, 1, false, nullptr));
    Image image;
    ASSERT_TRUE(image.initWithImageFile("rgb.png"));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.getData(), rgb);

    ASSERT_TRUE(image.saveToFile((tmp / "copy.png").string()));
    Image copy;
    ASSERT_TRUE(copy.initWithImageFile("copy.png"));
    EXPECT_EQ(copy.getData(), rgb);
}

TEST_F(Images, SavePngRefusesBadInputAndKeepsWhatWasThere) {
    const Bytes rgba(16, 255);
    std::string error;
    // The four refusals are a null buffer, a zero width, a missing folder and a target that cannot
    // be replaced. The error text is optional: the last three pass null for it.
    EXPECT_FALSE(Image::savePNG((tmp / "a.png").string(), nullptr, 2, 2, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Image::savePNG((tmp / "a.png").string(), rgba.data(), 0, 2, nullptr));
    EXPECT_FALSE(Image::savePNG((tmp / "missing-folder" / "a.png").string(), rgba.data(), 2, 2, nullptr));

    // The target is a directory: the rename fails and no partial file stays behind.
    fs::create_directory(tmp / "taken.png");
    EXPECT_FALSE(Image::savePNG((tmp / "taken.png").string(), rgba.data(), 2, 2, nullptr));
    EXPECT_TRUE(fs::is_directory(tmp / "taken.png"));
    EXPECT_FALSE(fs::exists(tmp / "taken.png.part"));
    EXPECT_FALSE(fs::exists(tmp / "a.png"));
    // At least one logged error for each of the four refused calls, whether or not the caller
    // asked for the text.
    EXPECT_GE(errors().size(), 4u);
}

// One row describes the same two pixels for both PVR versions: by a type number for v2, and by
// channel letters with bit counts for v3.
struct PvrCase {
    const char* name;
    uint32_t v2Type;
    const char* channels;
    Bytes bits;
    Bytes pixels;  // two pixels as the file holds them
    // The format Image reports, which can differ from the file's layout: BGRA input is reordered
    // and reported as RGBA8888.
    PixelFormat format;
    Bytes rgba;  // the same two pixels as RGBA8888
};

TEST_F(Images, PvrFormatsDecodeToTheRightPixels) {
    // Narrow channels are stretched to the full range. In RGBA4444, 0xF08C splits into F, 0, 8, C,
    // and each digit times 17 gives 255, 0, 136, 204. In RGBA5551, 0x07C1 has all five green bits
    // and the alpha bit set, giving 0, 255, 0, 255. Formats without alpha come out opaque, and A8
    // comes out with black colours.
    const std::vector<PvrCase> cases = {
        {"RGBA8888", 0x12, "rgba", {8, 8, 8, 8}, {1, 2, 3, 4, 250, 251, 252, 253}, PixelFormat::RGBA8888,
         {1, 2, 3, 4, 250, 251, 252, 253}},
        {"BGRA8888", 0x1A, "bgra", {8, 8, 8, 8}, {3, 2, 1, 4, 9, 8, 7, 6}, PixelFormat::RGBA8888,
         {1, 2, 3, 4, 7, 8, 9, 6}},
        {"RGBA4444", 0x10, "rgba", {4, 4, 4, 4}, le16({0xF08C, 0x1234}), PixelFormat::RGBA4444,
         {255, 0, 136, 204, 17, 34, 51, 68}},
        {"RGB565", 0x13, "rgb", {5, 6, 5}, le16({0xF800, 0x07FF}), PixelFormat::RGB565,
         {255, 0, 0, 255, 0, 255, 255, 255}},
        {"RGBA5551", 0x11, "rgba", {5, 5, 5, 1}, le16({0x07C1, 0xF83E}), PixelFormat::RGBA5551,
         {0, 255, 0, 255, 255, 0, 255, 0}},
        {"RGB888", 0x15, "rgb", {8, 8, 8}, {10, 20, 30, 40, 50, 60}, PixelFormat::RGB888,
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"A8", 0x1B, "a", {8}, {7, 200}, PixelFormat::A8, {0, 0, 0, 7, 0, 0, 0, 200}},
        {"I8", 0x16, "l", {8}, {7, 200}, PixelFormat::I8, {7, 7, 7, 255, 200, 200, 200, 255}},
        {"AI88", 0x17, "la", {8, 8}, {7, 100, 200, 50}, PixelFormat::AI88, {7, 7, 7, 100, 200, 200, 200, 50}},
    };
    for (const PvrCase& c : cases) {
        const std::vector<std::pair<std::string, Bytes>> files = {
            {"v2", pvr2(c.v2Type, 2, 1, c.pixels)},
            {"v3", pvr3(c.channels, c.bits, 2, 1, c.pixels)},
            {"v2 ccz", ccz(pvr2(c.v2Type, 2, 1, c.pixels))},
            {"v3 ccz", ccz(pvr3(c.channels, c.bits, 2, 1, c.pixels))},
        };
        for (const auto& [form, bytes] : files) {
            SCOPED_TRACE(std::string(c.name) + " " + form);
            Image image;
            ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
            // "v2" and "v3" have 2 characters and the wrapped forms have 6, so the length tells
            // which type to expect. A wrapped picture reports the container, not the PVR inside.
            EXPECT_EQ(image.getFileType(), form.size() > 2 ? Image::FileType::CCZ : Image::FileType::PVR);
            EXPECT_EQ(image.getWidth(), 2);
            EXPECT_EQ(image.getHeight(), 1);
            EXPECT_EQ(image.getPixelFormat(), c.format);
            EXPECT_EQ(image.toRGBA8888(), c.rgba);
        }
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Images, PvrPremultipliedFlagFollowsTheSettingOrTheFile) {
    const Bytes pixels = {1, 2, 3, 4};
    const Bytes v2 = ccz(pvr2(0x12, 1, 1, pixels));
    const Bytes v3 = ccz(pvr3("rgba", {8, 8, 8, 8}, 1, 1, pixels));
    const Bytes v3Flagged = ccz(pvr3("rgba", {8, 8, 8, 8}, 1, 1, pixels, 0x02));
    // One object takes all the loads, so each load must set the flag anew and not keep the one
    // before.
    Image image;
    ASSERT_TRUE(image.initWithImageData(v2.data(), v2.size()));
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    ASSERT_TRUE(image.initWithImageData(v3Flagged.data(), v3Flagged.size()));
    // The v3 file says so itself through its flags word, with the global setting still off.
    EXPECT_TRUE(image.hasPremultipliedAlpha());

    // With the setting on, files that carry no flag of their own count as premultiplied too.
    Image::setPVRImagesHavePremultipliedAlpha(true);
    ASSERT_TRUE(image.initWithImageData(v2.data(), v2.size()));
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    ASSERT_TRUE(image.initWithImageData(v3.data(), v3.size()));
    EXPECT_TRUE(image.hasPremultipliedAlpha());
}

TEST_F(Images, DamagedFilesFailWithALogLine) {
    // Eight bytes, exactly a 2 by 2 picture of 16-bit pixels. The undamaged base file is therefore
    // complete, and each case below fails for its own defect.
    const Bytes four = le16({0x1234, 0x5678, 0x9abc, 0xdef0});
    const Bytes goodV3 = pvr3("rgba", {4, 4, 4, 4}, 2, 2, four);
    Bytes hugeMetadata = goodV3;
    // Sets the metadata size to 0xffffffff, far past the end. Adding it to an offset in 32 bits
    // would wrap round to a small number.
    hugeMetadata[48] = hugeMetadata[49] = hugeMetadata[50] = hugeMetadata[51] = 0xff;
    Bytes lyingV2 = pvr2(0x10, 2, 2, four);
    // The low byte of the data length: 8 becomes 200, while only 8 bytes of pixels follow.
    lyingV2[20] = 200;  // data length beyond the end
    Bytes badCczMagic = ccz(goodV3);
    badCczMagic[3] = 'p';
    const Bytes notPvr = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!'};

    // The base file has 76 bytes, so the wrong CCZ lengths declare 86 and 66, and neither matches
    // what unpacks. The unknown-channels case is 1 by 1 with 64 bits, which fits the 8 bytes, so
    // only the format can be at fault. The short case needs 16 bytes and has 8. The vast one has a
    // byte count that overflows even 64 bits.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"bad magic", notPvr},
        {"ccz holding no pvr", ccz(notPvr)},
        {"encrypted ccz", badCczMagic},
        {"ccz bzip2", ccz(goodV3, 0, 1)},
        {"ccz length too long", ccz(goodV3, uint32_t(goodV3.size() + 10))},
        {"ccz length too short", ccz(goodV3, uint32_t(goodV3.size() - 10))},
        {"ccz huge length", ccz(goodV3, 0xffffffffu)},
        {"pvr2 compressed type", pvr2(0x19, 2, 2, four)},
        {"pvr3 compressed format", pvr3(std::string("\x02", 1), {}, 2, 2, four)},
        {"pvr3 unknown channels", pvr3("rgba", {16, 16, 16, 16}, 1, 1, four)},
        {"pvr3 pixels short", pvr3("rgba", {8, 8, 8, 8}, 2, 2, four)},
        {"pvr3 metadata past end", hugeMetadata},
        {"pvr3 zero width", pvr3("rgba", {4, 4, 4, 4}, 0, 2, four)},
        {"pvr3 vast", pvr3("rgba", {4, 4, 4, 4}, 0xffffffffu, 0xffffffffu, four)},
        {"pvr2 data length lies", lyingV2},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Without this, the error of an earlier case would satisfy the check at the end of this
        // one.
        log.clear();
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(image.getData().empty());
        EXPECT_FALSE(errors().empty());
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    EXPECT_FALSE(image.initWithImageFile("no-such.png"));
}

TEST_F(Images, EveryTruncationOfAValidFileFails) {
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(Image::savePNG((tmp / "t.png").string(), rgba.data(), 2, 2, nullptr));
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"png", readBytes(tmp / "t.png")},
        {"ccz v3", ccz(pvr3("rgba", {8, 8, 8, 8}, 2, 2, rgba))},
        {"pvr v2", pvr2(0x12, 2, 2, rgba)},
    };
    for (const auto& [name, whole] : files) {
        Image image;
        // The whole file has to load first; otherwise the failures below would say nothing about
        // the cuts.
        ASSERT_TRUE(image.initWithImageData(whole.data(), whole.size())) << name;
        // A PNG whose pixels are all there but which lacks its 12-byte end
        // chunk still decodes in full; every shorter cut must fail.
        size_t lossless = std::string(name) == "png" ? 12 : 0;
        // Starts at the empty buffer. For PNG the longest cut tried lacks 13 bytes, one more than
        // the end chunk; for the others it lacks a single byte.
        for (size_t n = 0; n + lossless < whole.size(); ++n) {
            // An exact-size copy, so reading past the cut is reading past the buffer.
            Bytes cut(whole.begin(), whole.begin() + long(n));
            EXPECT_FALSE(image.initWithImageData(cut.data(), cut.size())) << name << " cut at " << n;
        }
    }
}

TEST_F(Images, RawDataMustMatchItsSize) {
    // 2 by 3 pixels of 2 bytes each, 12 in all.
    const Bytes pixels(2 * 3 * 2, 0x55);
    Image image;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 2, 3, PixelFormat::RGBA4444));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA4444);
    // 3 by 3 would need 18 bytes, and the RGBA8888 attempt after it 24; the 12 given match
    // neither.
    EXPECT_FALSE(image.initWithRawData(pixels.data(), pixels.size(), 3, 3, PixelFormat::RGBA4444));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), pixels.size(), 2, 3, PixelFormat::RGBA8888));
    // A failed load empties the image, even though the first call had filled it, and an empty
    // image cannot be saved.
    EXPECT_TRUE(image.isEmpty());
    EXPECT_FALSE(image.saveToFile((tmp / "empty.png").string()));
}

}  // namespace
