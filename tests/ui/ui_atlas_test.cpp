// A widget's atlas from the package: the texture its list names, or the
// list's own picture, and nothing from a list that names a file outside the
// package, is cut short, is nested past any stack or is not a list at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "support/DeepJson.h"
#include "ui/ToolkitFixture.h"
#include "ui/UiAtlas.h"

namespace {

using holdline_test::writeFile;

// Builds deeply nested input without recursion. The space is reserved up front, so the long text
// is not copied again and again as it grows.
std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Writes lists that differ in nothing but the texture they name, then loads them through
// loadUiAtlas and looks at the returned texture and at the shared frame and texture caches. The
// one frame, knob.png, serves as the marker: if it can be found, the list was taken in. The caches
// outlive a single load, so the test with several bad lists destroys them before each case.
std::string atlasList(const std::string& textureName) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n"
           "<key>knob.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{0,0},{8,8}}</string>"
           "<key>sourceSize</key><string>{8,8}</string></dict>\n"
           "</dict>\n<key>metadata</key><dict>\n<key>format</key><integer>2</integer>\n"
           "<key>textureFileName</key><string>" +
           textureName + "</string>\n</dict>\n</dict></plist>\n";
}

// Adds a helper that puts a picture anywhere on disk, inside the package folder or beside it.
class UiAtlas : public holdline_test::ToolkitFixture {
protected:
    // Creates missing parent folders first. The 16 x 16 picture is larger than the 8 x 8 frame in
    // the list, so the frame lies within it.
    void picture(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::vector<uint8_t> pixels(16 * 16 * 4, 200);
        ASSERT_TRUE(engine::Image::savePNG(path.string(), pixels.data(), 16, 16));
    }
};

TEST_F(UiAtlas, AGoodListGivesItsTextureAndFramesAlsoWhenAskedAgain) {
    picture(assets / "UI/good.png");
    ASSERT_TRUE(writeFile(assets / "UI/good.plist", atlasList("good.png")));
    // No file exists under the second name, so the texture comes from good.png, which the list
    // names.
    engine::Texture2D* first = loadUiAtlas("UI/good.plist", "UI/good.pvr.ccz");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("knob.png"), nullptr);
    // The same pointer must come back, so a repeated request does not make a second texture.
    EXPECT_EQ(loadUiAtlas("UI/good.plist", "UI/good.pvr.ccz"), first);
}

TEST_F(UiAtlas, ListsThatCannotBeUsedGiveNoTextureAndNoFrames) {
    const std::string whole = atlasList("bad.png");
    // Cut three characters after the start of "bad.png", the text ends inside the texture's name,
    // when the frames have already been read in full. They must still not be registered.
    struct Case {
        const char* what;
        std::string list;
        bool outsidePicture;  // a picture beside the package, reached by "../"
    };
    const Case cases[] = {
        {"a texture named outside the package", atlasList("../../outside.png"), true},
        {"a list cut short", whole.substr(0, whole.size() / 2), false},
        {"a list cut inside its metadata", whole.substr(0, whole.find("bad.png") + 3), false},
        {"dictionaries nested past any stack, never closed",
         "<plist version=\"1.0\"><dict><key>frames</key>" + repeated("<dict>", holdline_test::kDeepNesting), false},
        {"not a list at all", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\xff'), false},
        {"an empty file", "", false},
    };
    picture(tmp / "outside.png");
    // Present in the cases with a broken list, so the failure comes from the list and not from a
    // picture that is absent.
    picture(assets / "UI/bad.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with empty caches; a frame or texture left from an earlier one would
        // blur the checks below.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        ASSERT_TRUE(writeFile(assets / "UI/bad.plist", c.list));
        // Takes away the list's own picture, so the one left to find is outside the package.
        if (c.outsidePicture) std::filesystem::remove(assets / "UI/bad.png");
        EXPECT_EQ(loadUiAtlas("UI/bad.plist", ""), nullptr);
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("knob.png"), nullptr);
        // A refused list must not count as loaded either, or a later request could take its frames
        // for present.
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("UI/bad.plist"));
        if (c.outsidePicture) {
            // A null result alone would not show that the outside picture stayed unread; an empty
            // texture cache does.
            EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u);
            // Puts the picture back for the cases that follow.
            picture(assets / "UI/bad.png");
        }
    }
}

}  // namespace
