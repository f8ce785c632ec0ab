// Names written into placeholder boxes: inside the box and clear of its
// border, shortened to fit, left out of boxes too small and without a font.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/PlaceholderLabel.h"

namespace {

using packer::PlaceholderLabel;
using Pixels = std::vector<unsigned char>;

// The font the build ships as the package's text font.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const unsigned char kFill[3] = {200, 160, 80};

// A picture of width x height filled with kFill.
Pixels filled(int width, int height) {
    Pixels p(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < p.size(); i += 4) p[i] = kFill[0], p[i + 1] = kFill[1], p[i + 2] = kFill[2], p[i + 3] = 255;
    return p;
}

// Where the text went: the bounds of the pixels that changed, or empty.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
Bounds changed(const Pixels& before, const Pixels& after, int width) {
    Bounds b;
    for (size_t i = 0; i < before.size(); i += 4) {
        if (before[i] == after[i] && before[i + 1] == after[i + 1] && before[i + 2] == after[i + 2]) continue;
        const int x = int(i / 4 % size_t(width)), y = int(i / 4 / size_t(width));
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        EXPECT_LE(after[i], before[i]) << "text is darker than its box";
        EXPECT_EQ(after[i + 3], 255) << "the box stays opaque";
    }
    return b;
}

TEST(PlaceholderLabel, ShownNamesLoseFolderAndExtension) {
    EXPECT_EQ(PlaceholderLabel::shownName("UI/menu_start.png"), "menu_start");
    EXPECT_EQ(PlaceholderLabel::shownName("loading_gou.png"), "loading_gou");
    EXPECT_EQ(PlaceholderLabel::shownName("Sample_Button"), "Sample_Button");
    EXPECT_EQ(PlaceholderLabel::shownName("a/b/boss_1.pvr.ccz"), "boss_1");
}

TEST(PlaceholderLabel, TheNameGoesInsideItsBoxShortenedToFitOrNotAtAll) {
    const PlaceholderLabel label(kFont);
    if (!label.ready()) GTEST_SKIP() << "no " << kFont << " here";
    struct Case {
        const char* what;
        int left, top, width, height;
        bool written;
    };
    // Boxes inside a 200 x 80 picture.
    const Case cases[] = {
        {"a large box", 10, 5, 180, 60, true},
        {"a narrow box: shortened", 40, 20, 60, 30, true},
        {"too low for a line", 10, 10, 150, 12, false},
        {"too narrow for three letters", 10, 10, 16, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixels before = filled(200, 80);
        Pixels after = before;
        EXPECT_EQ(label.draw(after, 200, c.left, c.top, c.width, c.height, "Sample_Button_Long_Name", kFill),
                  c.written);
        const Bounds b = changed(before, after, 200);
        EXPECT_EQ(!b.empty(), c.written);
        if (b.empty()) continue;
        EXPECT_GE(b.left, c.left + 2);
        EXPECT_GE(b.top, c.top + 2);
        EXPECT_LT(b.right, c.left + c.width - 2);
        EXPECT_LT(b.bottom, c.top + c.height - 2);
    }
}

TEST(PlaceholderLabel, WithoutTheFontNothingIsWritten) {
    const PlaceholderLabel label("/no/such/font.ttf");
    EXPECT_FALSE(label.ready());
    Pixels p = filled(100, 40);
    const Pixels before = p;
    EXPECT_FALSE(label.draw(p, 100, 0, 0, 100, 40, "name", kFill));
    EXPECT_EQ(p, before);
}

}  // namespace
