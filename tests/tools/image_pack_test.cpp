// Placeholder single images from *.images.txt lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Image.h"
#include "support/TempDir.h"
#include "tools/ImagePack.h"

namespace fs = std::filesystem;

namespace {

using holdline_test::readFile;
using holdline_test::writeFile;

// Decodes with the engine's own image reader from bytes in memory. The file's name plays no part,
// which lets the compressed-texture test read PNG data from a .pvr.ccz file.
bool readPng(const fs::path& path, engine::Image* image) {
    const std::string bytes = readFile(path);
    return image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(ImagePack, EachListedImageBecomesAPngOfItsSizeAndColour) {
    holdline_test::TempDir dir("image-pack");
    // The list mixes a comment, a blank line, leading spaces, a tab between fields and an entry
    // without a colour. It lies in a subfolder to show that the folder has no effect on where the
    // images go.
    writeFile(dir / "assets/screens/tip.images.txt",
              "# the tip's art\n\nloading_start.png 36 12 #ff8000\r\n  UI/deep/box.png\t5 7\n");
    std::string error;
    ASSERT_TRUE(packer::packImageLists((dir / "assets").string(), (dir / "out").string(), &error)) << error;

    engine::Image start;
    ASSERT_TRUE(readPng(dir / "out/loading_start.png", &start)) << "names are package paths, not list-relative";
    EXPECT_EQ(start.getWidth(), 36);
    EXPECT_EQ(start.getHeight(), 12);
    engine::Image box;
    ASSERT_TRUE(readPng(dir / "out/UI/deep/box.png", &box));
    EXPECT_EQ(box.getWidth(), 5);
    EXPECT_EQ(box.getHeight(), 7);

    // Draws the same colour directly, so exact pixel values can be checked in memory without going
    // through a PNG.
    packer::PlaceholderImage image;
    image.width = 6;
    image.height = 5;
    image.rgb[0] = 0xff, image.rgb[1] = 0x80, image.rgb[2] = 0x00;
    const std::vector<unsigned char> pixels = drawPlaceholder(image);
    ASSERT_EQ(pixels.size(), 6u * 5u * 4u);
    // Four bytes per pixel in rows of 6: (2, 2) is pixel 2 * 6 + 2 = 14, which starts at byte 56.
    auto at = [&](int x, int y) {
        const auto first = pixels.begin() + (y * 6 + x) * 4;
        return std::vector<int>(first, first + 4);
    };
    // Halves round down: 0xff is 255 and becomes 127, or 0x7f, and 0x80 becomes 0x40. Alpha is not
    // halved.
    EXPECT_EQ(at(0, 0), std::vector<int>({0x7f, 0x40, 0x00, 255})) << "border: half as bright";
    // Two pixels in from the left and top is already inside, so the border can be at most two
    // pixels wide.
    EXPECT_EQ(at(2, 2), std::vector<int>({0xff, 0x80, 0x00, 255})) << "inside: the colour";
}

TEST(ImagePack, ACompressedTextureNameGetsPngDataUnderThatName) {
    holdline_test::TempDir dir("image-pack-pvr");
    writeFile(dir / "assets/boss.images.txt", "Textures/Boss/UI_lock/boss_1.pvr.ccz 20 16 #804020\n");
    std::string error;
    ASSERT_TRUE(packer::packImageLists((dir / "assets").string(), (dir / "out").string(), &error)) << error;
    // The listed name is used whole: .pvr.ccz is neither replaced by .png nor added to.
    EXPECT_FALSE(fs::exists(dir / "out/Textures/Boss/UI_lock/boss_1.png"));
    engine::Image boss;
    ASSERT_TRUE(readPng(dir / "out/Textures/Boss/UI_lock/boss_1.pvr.ccz", &boss));
    EXPECT_EQ(boss.getWidth(), 20);
    EXPECT_EQ(boss.getHeight(), 16);
}

TEST(ImagePack, BadListsNameTheFileAndLine) {
    struct Case {
        const char* list;
        const char* said;
    };
    const Case cases[] = {
        {"a.png 10\n", "tip.images.txt:1:"},
        {"a.png 10 0\n", "tip.images.txt:1:"},
        {"a.png 10 4096\n", "tip.images.txt:1:"},
        {"a.png ten 10\n", "tip.images.txt:1:"},
        {"# ok\na.png 10 10 #12345\n", "tip.images.txt:2:"},
        {"a.png 10 10 red\n", "tip.images.txt:1:"},
        {"a.png 1 1\na.png 2 2\n", "listed twice"},
        {"../outside.png 2 2\n", "inside the package"},
        {"/abs.png 2 2\n", "inside the package"},
        {"a.jpg 2 2\n", "inside the package"},
        {"a.pvr 2 2\n", "inside the package"},
        {"a.ccz 2 2\n", "inside the package"},
        {"# nothing\n", "no images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // A new folder for each case, so no list or output carries over to the next.
        holdline_test::TempDir dir("image-pack-bad");
        writeFile(dir / "assets/tip.images.txt", c.list);
        std::string error;
        EXPECT_FALSE(packer::packImageLists((dir / "assets").string(), (dir / "out").string(), &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        // From the out folder, "../outside.png" would land right here, one level up.
        EXPECT_FALSE(fs::exists(dir / "outside.png"));
    }
}

TEST(ImagePack, TheBuiltPackageHoldsTheHealthTipImages) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "HOLDLINE_BUILD_DIR is set by ctest";
    // Checks that these names exist at the package root and decode; their sizes are left open.
    for (const char* name : {"loading_privacy.png", "loading_kuang.png", "loading_gou.png", "loading_start.png"}) {
        engine::Image image;
        EXPECT_TRUE(readPng(fs::path(build) / "assets" / name, &image)) << name;
    }
}

}  // namespace
