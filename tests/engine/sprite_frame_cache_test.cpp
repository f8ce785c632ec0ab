// Sprite frames from atlas lists (formats 0 to 3), removal by list, and the
// placeholder that stands in for frames no atlas provides.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::Vec2;

// A whole property list around the given frame entries and metadata.
std::string plist(const std::string& frames, const std::string& metadata) {
    // Both arguments are pasted in as raw property list markup with no escaping, so callers pass
    // complete key and value pairs. Everything up to the opening of the frames dictionary takes
    // 194 characters, which the truncated list in ListsThatCannotBeUsedFailWithAnError relies on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           frames + "</dict>\n<key>metadata</key><dict>\n" + metadata + "</dict>\n</dict></plist>\n";
}

std::string metadata(int format, const std::string& texture) {
    return "<key>format</key><integer>" + std::to_string(format) +
           "</integer>\n<key>textureFileName</key><string>" + texture + "</string>\n";
}

// What one frame must look like once parsed, whichever list format it came from. That lets one
// helper, expectFrames, check formats 0 to 3.
struct Expected {
    const char* name;
    // The origin is the place in the atlas, while the size is that of the upright picture. For a
    // rotated frame the area stored in the atlas therefore has width and height the other way
    // round.
    Rect rect;
    bool rotated;
    Vec2 offset;
    // Size of the picture before trimming, which may be larger than the size in rect.
    Size original;
};

// The caches, the director and the search paths are process-wide, so each test starts from a reset
// state with its own temporary folder as the search path, and TearDown undoes this. The folder
// holds UI/atlas.png, and the lists are written beside it.
class Frames : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({tmp.string()});
        engine::Director::getInstance()->reset();
        // Fetched anew for each test, because TearDown destroys the singleton and an older pointer
        // would dangle.
        cache = SpriteFrameCache::getInstance();
        // 32 x 32 pixels of four bytes, every byte 200. The content doesn't matter, but the size
        // does: the frame rectangles in the lists below lie within 32 x 32, and
        // GivenTextureOrTextureFileIsUsed recognises this atlas by its width.
        std::vector<uint8_t> pixels(32 * 32 * 4, 200);
        fs::create_directories(tmp / "UI");
        // The UI folder has to exist before the picture is saved into it. A fatal failure in SetUp
        // keeps the test body from running, so no test works without its atlas.
        ASSERT_TRUE(engine::Image::savePNG((tmp / "UI/atlas.png").string(), pixels.data(), 32, 32, nullptr));
    }
    // Frames refer to textures, so the frame cache goes before the texture cache. The search path
    // is cleared last, so that the next test can't find files through this test's folder.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    // A failed assertion here returns from this helper, not from the calling test. The test is
    // marked as failed but runs on.
    void write(const std::string& name, const std::string& text) { ASSERT_TRUE(tmp.write(name, text)); }
    // Messages add up over the whole test until log.clear(), so the counts compared below cover
    // everything logged under "frames" so far.
    std::vector<std::string> warnings() const { return log.messages(engine::LogLevel::Warning, "frames"); }
    std::vector<std::string> errors() const { return log.messages(engine::LogLevel::Error, "frames"); }
    // Looks frames up with findSpriteFrame, which answers null for an unknown name.
    // getSpriteFrameByName would hand out a placeholder instead, and a missing frame would then
    // show up as a confusing size mismatch.
    void expectFrames(const std::vector<Expected>& expected) {
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.name);
            SpriteFrame* f = cache->findSpriteFrame(e.name);
            // Needed before the pointer is used below. It ends the helper at the first missing
            // frame, so the remaining entries go unchecked in that run.
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->getName(), e.name);
            // Exact comparison of floats works because the expected values are small whole numbers
            // or halves, which a float holds without rounding. A value such as 0.1 in a list would
            // need a tolerance.
            EXPECT_EQ(f->getRect().origin.x, e.rect.origin.x);
            EXPECT_EQ(f->getRect().origin.y, e.rect.origin.y);
            EXPECT_EQ(f->getRect().size.width, e.rect.size.width);
            EXPECT_EQ(f->getRect().size.height, e.rect.size.height);
            EXPECT_EQ(f->isRotated(), e.rotated);
            EXPECT_EQ(f->getOffset().x, e.offset.x);
            EXPECT_EQ(f->getOffset().y, e.offset.y);
            EXPECT_EQ(f->getOriginalSize().width, e.original.width);
            EXPECT_EQ(f->getOriginalSize().height, e.original.height);
            EXPECT_FALSE(f->isPlaceholder());
        }
    }

    // Declared before the other members, so the folder exists when SetUp uses it and is destroyed
    // after them.
    holdline_test::TempDir tmp{"frames"};
    holdline_test::LogCapture log;
    SpriteFrameCache* cache = nullptr;
};

TEST_F(Frames, Format2GivesExactFramesWithTheTextureBesideTheList) {
    // The second entry puts spaces inside its braces and leaves out sourceColorRect. Both must
    // parse the same as the compact, complete form.
    write("UI/atlas.plist",
          plist("<key>btn.png</key><dict><key>frame</key><string>{{2,4},{10,6}}</string>"
                "<key>offset</key><string>{1,-2}</string><key>rotated</key><false/>"
                "<key>sourceColorRect</key><string>{{3,0},{10,6}}</string>"
                "<key>sourceSize</key><string>{14,10}</string></dict>\n"
                "<key>turned.png</key><dict><key>frame</key><string>{ { 14 , 0 } , { 5 , 12 } }</string>"
                "<key>offset</key><string>{0,0.5}</string><key>rotated</key><true/>"
                "<key>sourceSize</key><string>{5,13}</string></dict>\n",
                metadata(2, "atlas.png")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/atlas.plist"));
    // The rotated frame keeps its size as written, 5 x 12, and is not swapped to the 12 x 5 it
    // covers in the atlas. The offset of 0.5 shows that fractions survive parsing.
    expectFrames({{"btn.png", Rect(2, 4, 10, 6), false, Vec2(1, -2), Size(14, 10)},
                  {"turned.png", Rect(14, 0, 5, 12), true, Vec2(0, 0.5f), Size(5, 13)}});
    Texture2D* texture = cache->findSpriteFrame("btn.png")->getTexture();
    ASSERT_NE(texture, nullptr);
    // Comparing pointers proves that the texture came through the texture cache under the list's
    // folder plus the file name, and was not loaded privately by the frame cache.
    EXPECT_EQ(texture, engine::TextureCache::getInstance()->getTextureForKey("UI/atlas.png"));
    EXPECT_EQ(cache->findSpriteFrame("turned.png")->getTexture(), texture);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("UI/atlas.plist"));
    // Also covers the absent sourceColorRect: leaving it out is no reason for a warning.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Frames, Format3GivesExactFramesAndAliases) {
    // hero.png gives its upright size in spriteSize (8 x 9) and its stored area in textureRect (9
    // x 8). flat.png leaves out spriteSize, textureRotated and aliases, so it tests the fallbacks.
    write("UI/three.plist",
          plist("<key>hero.png</key><dict><key>aliases</key><array><string>hero_alias</string></array>"
                "<key>spriteOffset</key><string>{-1,3}</string><key>spriteSize</key><string>{8,9}</string>"
                "<key>spriteSourceSize</key><string>{12,15}</string>"
                "<key>textureRect</key><string>{{5,6},{9,8}}</string><key>textureRotated</key><true/></dict>\n"
                "<key>flat.png</key><dict><key>spriteOffset</key><string>{0,0}</string>"
                "<key>spriteSourceSize</key><string>{4,4}</string>"
                "<key>textureRect</key><string>{{0,20},{4,4}}</string></dict>\n",
                "<key>format</key><integer>3</integer>"
                "<key>realTextureFileName</key><string>atlas.png</string>"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/three.plist"));
    // For hero.png the origin 5,6 comes from textureRect but the size must be the upright 8 x 9.
    // Taking the stored 9 x 8 would show the rotated picture with its sides swapped. flat.png
    // falls back to the 4 x 4 of its textureRect and counts as not rotated.
    expectFrames({{"hero.png", Rect(5, 6, 8, 9), true, Vec2(-1, 3), Size(12, 15)},
                  {"flat.png", Rect(0, 20, 4, 4), false, Vec2(0, 0), Size(4, 4)}});
    // An alias is a second name for the same frame object, not a copy.
    EXPECT_EQ(cache->findSpriteFrame("hero_alias"), cache->findSpriteFrame("hero.png"));
}

TEST_F(Frames, Formats0And1) {
    // Format 0 spells each number out under its own key. The original width is negative on
    // purpose: -6 must come out as 6.
    write("UI/zero.plist",
          plist("<key>z.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
                "<key>width</key><integer>3</integer><key>height</key><integer>4</integer>"
                "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
                "<key>originalWidth</key><integer>-6</integer><key>originalHeight</key><integer>7</integer></dict>\n",
                metadata(0, "atlas.png")));
    // Format 1 packs its numbers in strings as format 2 does, but the entry has no rotated key,
    // and the frame must then count as upright.
    write("UI/one.plist",
          plist("<key>o.png</key><dict><key>frame</key><string>{{8,9},{10,11}}</string>"
                "<key>offset</key><string>{2,3}</string><key>sourceSize</key><string>{12,13}</string></dict>\n",
                metadata(1, "atlas.png")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/zero.plist"));
    // Loading a second list that uses the same atlas must leave the frames of the first in place,
    // since both are checked together afterwards.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/one.plist"));
    expectFrames({{"z.png", Rect(1, 2, 3, 4), false, Vec2(0.5f, -1), Size(6, 7)},
                  {"o.png", Rect(8, 9, 10, 11), false, Vec2(2, 3), Size(12, 13)}});
}

TEST_F(Frames, AFrameWithAMissingOrBadKeyIsSkippedAndTheRestKept) {
    // The smallest complete format 2 entry. The bad entries below differ from it in one respect
    // each.
    const std::string good = "<key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string>"
                             "<key>sourceSize</key><string>{2,2}</string>";
    // Three ways to be unusable: a required key is missing, a rectangle has one number where its
    // size needs two, and the value is a string instead of a dictionary.
    write("UI/holes.plist",
          plist("<key>good.png</key><dict>" + good + "</dict>\n"
                "<key>no_offset.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
                "<key>sourceSize</key><string>{2,2}</string></dict>\n"
                "<key>bad_rect.png</key><dict><key>frame</key><string>{{0,0},{2}}</string>"
                "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{2,2}</string></dict>\n"
                "<key>not_a_dict.png</key><string>oops</string>\n",
                metadata(2, "atlas.png")));
    // Bad entries don't make the whole list fail, so success here does not mean that every frame
    // was read.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/holes.plist"));
    EXPECT_NE(cache->findSpriteFrame("good.png"), nullptr);
    for (const char* name : {"no_offset.png", "bad_rect.png", "not_a_dict.png"}) {
        EXPECT_EQ(cache->findSpriteFrame(name), nullptr) << name;
        bool named = false;
        // Searches the text of the warnings for the frame's name, so whoever reads the log can
        // tell which entry to mend. The wording around the name is free to change.
        for (const std::string& w : warnings()) named = named || w.find(name) != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
    // A skipped entry must not be stored in some half-filled form, so good.png is all that is
    // counted.
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
}

TEST_F(Frames, ListsThatCannotBeUsedFailWithAnError) {
    const std::string frame = "<key>f.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
                              "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{2,2}</string></dict>";
    write("UI/format7.plist", plist(frame, metadata(7, "atlas.png")));
    // The frame entry itself is fine; the list fails because the texture it names doesn't exist in
    // the folder.
    write("UI/notex.plist", plist(frame, metadata(2, "gone.pvr.ccz")));
    // The text before the first frame is 194 characters long, so cutting at 200 leaves six
    // characters of that frame's key and no closing tags. Changing the header in plist() shifts
    // where the cut falls.
    write("UI/broken.plist", plist(frame, metadata(2, "atlas.png")).substr(0, 200));
    write("UI/noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    // UI/absent.plist is never written, so it stands for a list that isn't there.
    for (const char* list : {"UI/format7.plist", "UI/notex.plist", "UI/broken.plist", "UI/noframes.plist",
                             "UI/absent.plist"}) {
        SCOPED_TRACE(list);
        // Without this, an error from the previous list would satisfy the check for this one.
        log.clear();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(list));
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(list));
        EXPECT_FALSE(errors().empty());
    }
    // The format 7 list and the one without its texture both hold a well-formed f.png, so this
    // shows that a failing list leaves no frames behind.
    EXPECT_EQ(cache->findSpriteFrame("f.png"), nullptr);
}

TEST_F(Frames, GivenTextureOrTextureFileIsUsed) {
    const std::string frame = "<key>f.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
                              "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{2,2}</string></dict>";
    // The texture named here doesn't exist, so loading succeeds just because a texture is passed
    // in.
    write("UI/a.plist", plist(frame, metadata(2, "nothing-here.png")));
    // Reuses the frame's dictionary under the new key g.png, and the metadata names no texture at
    // all. The texture must then come from the caller.
    write("UI/b.plist", plist("<key>g.png</key>" + frame.substr(frame.find("<dict>")), "<key>format</key><integer>2</integer>"));
    Texture2D* given = Texture2D::createEmpty(8, 8, engine::PixelFormat::RGBA8888, "given");
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/a.plist", given));
    EXPECT_EQ(cache->findSpriteFrame("f.png")->getTexture(), given);
    // The texture path is given from the search path, not relative to the list, hence the UI
    // folder in front.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/b.plist", std::string("UI/atlas.png")));
    // A width of 32 identifies UI/atlas.png; the texture given for the other list is 8 wide.
    EXPECT_EQ(cache->findSpriteFrame("g.png")->getTexture()->getPixelsWide(), 32);
}

TEST_F(Frames, RemovalsTakeOnlyWhatTheyName) {
    // Builds a complete entry in which the name is the one thing that varies. The rectangles may
    // coincide because these checks are about names.
    const auto entry = [](const std::string& name) {
        return "<key>" + name + "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{2,2}</string></dict>\n";
    };
    // No frame name occurs in both lists, though both use the same atlas, so removing the first
    // list must not reach the frames of the second.
    write("UI/first.plist", plist(entry("a.png") + entry("shared.png"), metadata(2, "atlas.png")));
    write("UI/second.plist", plist(entry("b.png") + entry("c.png"), metadata(2, "atlas.png")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/first.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/second.plist"));
    // A frame the page still shows outlives its removal from the cache.
    engine::RefPtr<SpriteFrame> shown(cache->findSpriteFrame("a.png"));

    cache->removeSpriteFramesFromFile("UI/first.plist");
    EXPECT_EQ(cache->findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(cache->findSpriteFrame("shared.png"), nullptr);
    EXPECT_NE(cache->findSpriteFrame("b.png"), nullptr);
    // Reads through the reference held in shown. The frame must still be whole, texture included,
    // after the cache has let go of it.
    EXPECT_EQ(shown->getRect().size.width, 2);
    EXPECT_NE(shown->getTexture(), nullptr);

    // Taking out one frame must also stop its list from counting as complete. Otherwise the second
    // add could report success and return early without restoring b.png.
    cache->removeSpriteFrameByName("b.png");
    EXPECT_EQ(cache->findSpriteFrame("b.png"), nullptr);
    EXPECT_NE(cache->findSpriteFrame("c.png"), nullptr);
    // Adding the list again brings back what was removed.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/second.plist"));
    EXPECT_NE(cache->findSpriteFrame("b.png"), nullptr);

    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    // The record of loaded lists has to be emptied along with the frames, or a later add would
    // take the list as present while its frames are gone.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("UI/second.plist"));
}

TEST_F(Frames, MissingNamesGetOneSharedPlaceholderTextureAndOneWarningEach) {
    SpriteFrame* a = cache->getSpriteFrameByName("missing_a.png");
    SpriteFrame* again = cache->getSpriteFrameByName("missing_a.png");
    SpriteFrame* b = cache->getSpriteFrameByName("missing_b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The second request returns the stored placeholder, so a screen that asks for the name again
    // and again creates no further frames.
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_TRUE(b->isPlaceholder());
    EXPECT_EQ(a->getName(), "missing_a.png");
    // The frames differ because each carries its own name, but they share a single texture.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    // Three requests for two names give two warnings, in the order in which the names were first
    // asked for.
    ASSERT_EQ(warnings().size(), 2u);
    EXPECT_NE(warnings()[0].find("missing_a.png"), std::string::npos);
    EXPECT_NE(warnings()[1].find("missing_b.png"), std::string::npos);

    Texture2D* t = a->getTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 64);
    EXPECT_EQ(t->getPixelsHigh(), 64);
    EXPECT_EQ(a->getRect().size.width, 64);
    const std::vector<uint8_t>& px = t->getData();
    // 64 x 64 pixels of four bytes make 16384 bytes. The loop below reads up to index i + 3, so it
    // depends on this size being a multiple of four.
    ASSERT_EQ(px.size(), 64u * 64 * 4);
    // Opaque, and both magenta and black show.
    bool magenta = false, black = false;
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i + 3], 255);
        magenta = magenta || (px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255);
        black = black || (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0);
    }
    EXPECT_TRUE(magenta && black);
    // Asking whether a frame exists makes no placeholder and says nothing.
    EXPECT_EQ(cache->findSpriteFrame("missing_c.png"), nullptr);
    EXPECT_EQ(warnings().size(), 2u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Frames, SpritesFindFramesByNameThroughTheCache) {
    // Untrimmed, with offset 0,0 and a source size equal to the frame size, since this test is
    // about the look-up and not the geometry.
    write("UI/atlas.plist",
          plist("<key>btn.png</key><dict><key>frame</key><string>{{2,4},{10,6}}</string>"
                "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{10,6}</string></dict>\n",
                metadata(2, "atlas.png")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/atlas.plist"));
    // The sprite isn't handed the cache; it reaches it through the frame look-up hook that
    // HookSwap replaces in the sprite tests.
    engine::Sprite* known = engine::Sprite::createWithSpriteFrameName("btn.png");
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(known->isFrameDisplayed(cache->findSpriteFrame("btn.png")));
    engine::Sprite* unknown = engine::Sprite::createWithSpriteFrameName("not_drawn_yet.png");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->getSpriteFrame()->isPlaceholder());
    // The sprite takes its size from the placeholder, so an undrawn picture still takes up visible
    // room in a layout.
    EXPECT_EQ(unknown->getContentSize().width, 64);
}

TEST_F(Frames, StrictModeMakesAMissingNameAnError) {
    // Not set back here, as TearDown destroys the cache it was set on.
    cache->setStrict(true);
    EXPECT_EQ(cache->getSpriteFrameByName("missing.png"), nullptr);
    // In strict mode the message moves from warning to error rather than being logged at both
    // levels.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("missing.png"), std::string::npos);
    EXPECT_TRUE(warnings().empty());
}

}  // namespace
