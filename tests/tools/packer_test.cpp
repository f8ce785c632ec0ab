// The asset packer: atlas lists become PNG + plist pairs the sprite-frame
// cache reads; bad lists stop with the file and line; the plain copy step;
// and the package the build made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/TempDir.h"
#include "tools/AtlasPack.h"
#include "tools/PackFiles.h"

namespace fs = std::filesystem;

namespace {

using holdline_test::readFile;
using holdline_test::writeFile;

// The director and the sprite-frame cache are process-wide singletons. Both are reset before and
// after each test, so a frame name found in a test can't come from an atlas loaded by an earlier
// one.
class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::destroyInstance();
    }
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::Director::getInstance()->reset();
    }
    holdline_test::TempDir dir{"packer"};
};

TEST_F(PackerTest, AListBecomesAPngAndPlistWithTheListedFrames) {
    // The first line that is neither blank nor a comment names the output, without an extension,
    // and the lines after it are frames. Tabs and spaces around the fields are accepted too.
    writeFile(dir / "src/menu.atlas.txt",
              "# comment lines and blank lines are skipped\n\nUI/Menu_Test\n"
              "Menu_Btn.png 120 48\nMenu_Icon.png 64 64\n  Menu_Bar.png\t200 16  \nMenu_Dot.png 3 3\n");
    std::string error;
    ASSERT_TRUE(packer::packAtlasFile((dir / "src/menu.atlas.txt").string(), (dir / "out").string(), &error))
        << error;
    ASSERT_TRUE(fs::exists(dir / "out/UI/Menu_Test.plist"));

    // The PNG is also decoded apart from the cache, which gives an independent size and the pixels
    // for the checks below.
    engine::Image png;
    const std::string bytes = readFile(dir / "out/UI/Menu_Test.png");
    ASSERT_TRUE(png.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));

    engine::FileUtils::getInstance()->setSearchPaths({(dir / "out").string()});
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The plist is named relative to the search path set just above, and its texture has to be
    // found from there as well.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/Menu_Test.plist"));
    struct Expect {
        const char* name;
        float w, h;
    };
    // Holds the rectangles already checked. Each new frame is compared with those before it, so
    // four frames give six pairs, each tested once.
    std::vector<engine::Rect> rects;
    for (const Expect& e : {Expect{"Menu_Btn.png", 120, 48}, Expect{"Menu_Icon.png", 64, 64},
                            Expect{"Menu_Bar.png", 200, 16}, Expect{"Menu_Dot.png", 3, 3}}) {
        SCOPED_TRACE(e.name);
        engine::SpriteFrame* f = cache->findSpriteFrame(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect().size, engine::Size(e.w, e.h));
        // For a frame listed with just a width and height, the original size equals the box. The
        // placed-box test shows where the two differ.
        EXPECT_EQ(f->getOriginalSize(), engine::Size(e.w, e.h));
        ASSERT_NE(f->getTexture(), nullptr);
        EXPECT_EQ(f->getTexture()->getPixelsWide(), png.getWidth());
        EXPECT_EQ(f->getTexture()->getPixelsHigh(), png.getHeight());
        const engine::Rect& r = f->getRect();
        EXPECT_GE(r.getMinX(), 0.f);
        EXPECT_GE(r.getMinY(), 0.f);
        EXPECT_LE(r.getMaxX(), float(png.getWidth()));
        EXPECT_LE(r.getMaxY(), float(png.getHeight()));
        for (const engine::Rect& other : rects) {
            // Two boxes are apart when one ends at or before the other's start on either axis.
            // Shared edges are allowed: a box ending at x = 120 and one starting at x = 120 don't
            // overlap.
            const bool apart = r.getMaxX() <= other.getMinX() || other.getMaxX() <= r.getMinX() ||
                               r.getMaxY() <= other.getMinY() || other.getMaxY() <= r.getMinY();
            EXPECT_TRUE(apart) << "frames overlap";
        }
        rects.push_back(r);
    }

    // Each frame is opaque, with a darker border than its inside.
    const std::vector<uint8_t> rgba = png.toRGBA8888();
    // Frame rectangles are used as pixel positions with y counted down from the top row. The
    // pointer leads into rgba, so rgba has to outlive its uses.
    auto pixel = [&](int x, int y) { return &rgba[(size_t(y) * size_t(png.getWidth()) + size_t(x)) * 4]; };
    const engine::Rect icon = cache->findSpriteFrame("Menu_Icon.png")->getRect();
    const uint8_t* edge = pixel(int(icon.getMinX()), int(icon.getMinY()));
    const uint8_t* inside = pixel(int(icon.getMidX()), int(icon.getMidY()));
    EXPECT_EQ(edge[3], 255);
    EXPECT_EQ(inside[3], 255);
    // The sum of the three channels stands for brightness, so the check doesn't depend on which
    // colour the packer picked.
    EXPECT_LT(edge[0] + edge[1] + edge[2], inside[0] + inside[1] + inside[2]);
    const engine::Rect btn = cache->findSpriteFrame("Menu_Btn.png")->getRect();
    // The two middles are compared because borders are darkened; there a difference would say less
    // about the fill colours.
    const uint8_t* other = pixel(int(btn.getMidX()), int(btn.getMidY()));
    EXPECT_FALSE(other[0] == inside[0] && other[1] == inside[1] && other[2] == inside[2])
        << "two frames share a colour";
}

TEST_F(PackerTest, ABadListStopsWithTheFileAndLineNamed) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"UI/X\nok.png 10 10\nshort.png 10\n", 3, "frameName width height"},
        {"UI/X\nzero.png 10 0\n", 2, "whole numbers"},
        {"UI/X\nword.png ten 10\n", 2, "whole numbers"},
        {"UI/X\nhuge.png 10 99999\n", 2, "whole numbers"},
        {"UI/X\nminus.png -4 10\n", 2, "whole numbers"},
        {"UI/X\na.png 1 1\n\n# note\na.png 2 2\n", 5, "twice"},
        {"\n../outside\na.png 1 1\n", 2, ".."},
        {"/abs/path\na.png 1 1\n", 1, ".."},
        {"UI/X\nrun_5..2.png 8 8\n", 2, "numbered run"},
        {"UI/X\nrun_0..1000.png 8 8\n", 2, "numbered run"},
        {"UI/X\nrun_0..999999.png 8 8\n", 2, "numbered run"},
        {"UI/X\nrun_3.png 4 4\nrun_0..7.png 8 8\n", 3, "\"run_3.png\" is listed twice"},
        {"UI/X\nrun_0..3.png 8 8\nrun_2.png 4 4\n", 3, "\"run_2.png\" is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path list = dir / "bad.atlas.txt";
        writeFile(list, c.text);
        std::string error;
        EXPECT_FALSE(packer::packAtlasFile(list.string(), (dir / "out").string(), &error));
        EXPECT_NE(error.find(list.string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // One check after the loop covers all the cases, because they share this output folder. It
    // holds only while a list is parsed completely before the output folder is made.
    EXPECT_FALSE(fs::exists(dir / "out")) << "nothing is written for a bad list";

    // A list with a name and no frames, and an empty list, are refused too.
    packer::AtlasList parsed;
    std::string error;
    // parseAtlasList takes the list's text directly; the file name passed along is what its
    // messages quote, and no such file has to exist.
    EXPECT_FALSE(packer::parseAtlasList("UI/Empty\n", "empty.atlas.txt", &parsed, &error));
    EXPECT_NE(error.find("empty.atlas.txt"), std::string::npos);
    EXPECT_FALSE(packer::parseAtlasList("", "blank.atlas.txt", &parsed, &error));
}

TEST_F(PackerTest, ANumberedRunIsOneBoxThatEveryNameOfTheRunShows) {
    // A run is written first..last and may have text after the number, as in item_3..5_top.png.
    // The name digits_..png has dots but no numbers, so it must stay an ordinary frame.
    writeFile(dir / "src/run.atlas.txt",
              "Textures/Run_Test\nboom_1_0..27.png 96 96\nsingle.png 40 20\nitem_3..5_top.png 10 12\n"
              "digits_..png 8 28\n");
    std::string error;
    ASSERT_TRUE(packer::packAtlasFile((dir / "src/run.atlas.txt").string(), (dir / "out").string(), &error))
        << error;
    engine::Image png;
    const std::string bytes = readFile(dir / "out/Textures/Run_Test.png");
    ASSERT_TRUE(png.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Separate boxes would need 28 * 96 * 96 = 258048 pixels, far above the 65536 allowed here,
    // while one shared box takes 9216. The limit therefore fails if the run is no longer shared.
    EXPECT_LE(png.getWidth() * png.getHeight(), 256 * 256) << "28 frames of 96 x 96 in one box";

    engine::FileUtils::getInstance()->setSearchPaths({(dir / "out").string()});
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("Textures/Run_Test.plist"));
    engine::SpriteFrame* first = cache->findSpriteFrame("boom_1_0.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOriginalSize(), engine::Size(96, 96));
    // Both ends of the run are included, so 0..27 gives 28 names.
    for (int i = 0; i <= 27; ++i) {
        SCOPED_TRACE(i);
        engine::SpriteFrame* f = cache->findSpriteFrame("boom_1_" + std::to_string(i) + ".png");
        ASSERT_NE(f, nullptr);
        // Equal origins and sizes mean the names show the same pixels, not copies of them.
        EXPECT_EQ(f->getRect().origin, first->getRect().origin);
        EXPECT_EQ(f->getRect().size, first->getRect().size);
    }
    // One past the end of the run, to catch an expansion that goes too far.
    EXPECT_EQ(cache->findSpriteFrame("boom_1_28.png"), nullptr);
    EXPECT_EQ(cache->findSpriteFrame("boom_1_0..27.png"), nullptr) << "the run is no frame itself";
    for (const char* name : {"item_3_top.png", "item_4_top.png", "item_5_top.png"}) {
        engine::SpriteFrame* f = cache->findSpriteFrame(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->getOriginalSize(), engine::Size(10, 12));
    }
    ASSERT_NE(cache->findSpriteFrame("digits_..png"), nullptr) << "dots without numbers are a plain name";
    const engine::Rect single = cache->findSpriteFrame("single.png")->getRect();
    const engine::Rect run = first->getRect();
    // Sharing a box must not let other frames be placed on top of it.
    EXPECT_TRUE(single.getMaxX() <= run.getMinX() || run.getMaxX() <= single.getMinX() ||
                single.getMaxY() <= run.getMinY() || run.getMaxY() <= single.getMinY());
}

TEST_F(PackerTest, ABoxPlacedInALargerPictureMeasuresAsThePictureAndDrawsWhereItLies) {
    // The longer form reads: box width and height, "in" the picture's width and height, "at" the
    // box's lower-left corner. It works for runs too, as beam_1..2.png shows.
    writeFile(dir / "src/placed.atlas.txt",
              "Textures/Placed_Test\n"
              "wing.png 66 121 in 304 240 at 0 60\n"
              "core.png 57 65 in 304 240 at 123 128\n"
              "beam_1..2.png 40 30 in 41 31 at 1 0\n"
              "plain.png 20 10\n");
    std::string error;
    ASSERT_TRUE(packer::packAtlasFile((dir / "src/placed.atlas.txt").string(), (dir / "out").string(), &error))
        << error;
    engine::FileUtils::getInstance()->setSearchPaths({(dir / "out").string()});
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("Textures/Placed_Test.plist"));
    struct Case {
        const char* name;
        engine::Size picture, box;
        engine::Vec2 corner;  // the box's lower-left corner in the picture, y up
    };
    // The expected offset runs from the picture's centre to the box's centre. For wing.png that is
    // 0 + 33 - 152 = -119 across and 60 + 60.5 - 120 = 0.5 up. For core.png it is -0.5 and 40.5. A
    // plain frame is its own picture, so its offset is zero.
    const Case cases[] = {
        {"wing.png", {304, 240}, {66, 121}, {0, 60}},     {"core.png", {304, 240}, {57, 65}, {123, 128}},
        {"beam_1.png", {41, 31}, {40, 30}, {1, 0}},       {"beam_2.png", {41, 31}, {40, 30}, {1, 0}},
        {"plain.png", {20, 10}, {20, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SpriteFrame* frame = cache->findSpriteFrame(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), c.picture);
        // The atlas holds just the box; the empty rest of the picture takes no room in it.
        EXPECT_EQ(frame->getRect().size, c.box);
        // The box's centre from the picture's centre, y up.
        EXPECT_EQ(frame->getOffset(), engine::Vec2(c.corner.x + c.box.width / 2 - c.picture.width / 2,
                                                    c.corner.y + c.box.height / 2 - c.picture.height / 2));
        // A sprite of the frame is the picture's size, its box drawn at the corner.
        engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createWithSpriteFrame(frame));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.picture);
        // The offset between centres has to turn back into the listed corner. For wing.png the
        // spare room is 238 by 119, and half of it added to the offset gives -119 + 119 = 0 and
        // 0.5 + 59.5 = 60.
        EXPECT_EQ(sprite->getOffsetPosition(), c.corner);
    }
    EXPECT_EQ(cache->findSpriteFrame("beam_1.png")->getRect().origin,
              cache->findSpriteFrame("beam_2.png")->getRect().origin)
        << "a placed run still shares one box";

    packer::AtlasList parsed;
    // A box must lie wholly inside its picture: 11 + 20 = 31 goes past 30. Touching the edge is
    // allowed, as with beam above, where 1 + 40 = 41 fills the width of 41. The other lines have a
    // picture smaller than the box, a negative corner, a wrong keyword, a missing number and a
    // zero size.
    for (const char* line : {"out.png 20 20 in 30 30 at 11 0", "out.png 20 20 in 30 30 at 0 11",
                             "out.png 20 20 in 10 30 at 0 0", "bad.png 20 20 in 30 30 at -1 0",
                             "bad.png 20 20 in 30 30 by 0 0", "bad.png 20 20 in 30 30 at 0",
                             "bad.png 20 20 in 0 30 at 0 0"}) {
        SCOPED_TRACE(line);
        // Cleared so that the message from the previous line can't satisfy the check below.
        error.clear();
        EXPECT_FALSE(packer::parseAtlasList(std::string("UI/Bad\n") + line + "\n", "bad.atlas.txt", &parsed, &error));
        EXPECT_NE(error.find("bad.atlas.txt:2"), std::string::npos) << error;
    }
}

TEST_F(PackerTest, ThePackerProgramFailsWithTheListsLineAndANonZeroExit) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "HOLDLINE_BUILD_DIR is set by ctest";
    // The built program itself is run here, to cover its option handling, its exit status and what
    // it prints, which calls into the packer's functions don't reach.
    const fs::path program = fs::path(build) / "holdline_pack";
    ASSERT_TRUE(fs::exists(program));
    writeFile(dir / "assets/atlases/broken.atlas.txt", "UI/Broken\nok.png 4 4\nbad.png 4\n");
    // The shell sends the error output to a file, since std::system returns just a status.
    const std::string command = program.string() + " --assets " + (dir / "assets").string() + " --out " +
                                (dir / "out").string() + " 2> " + (dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    const std::string said = readFile(dir / "stderr.txt");
    // Matches from the file's name onwards, so the folder printed before it doesn't matter.
    EXPECT_NE(said.find("broken.atlas.txt:3:"), std::string::npos) << said;

    // Unknown options and a missing value are refused before anything runs.
    EXPECT_NE(std::system((program.string() + " --bogus x 2>/dev/null").c_str()), 0);
    // The option is known here but is the last word, so it has no value.
    EXPECT_NE(std::system((program.string() + " --assets 2>/dev/null").c_str()), 0);
}

TEST_F(PackerTest, PlainFilesAreCopiedAndSourceFormsAreLeftOut) {
    const fs::path src = dir / "assets";
    writeFile(src / "Shaders/blur.fsh", "void main() {}\n");
    // The explicit length of 7 is needed because of the zero byte; built from the bare literal,
    // the string would end after four bytes. The data shows that the copy is binary, with no text
    // conversion.
    writeFile(src / "UI/deep/picture.bin", std::string("\x89PNG\0\x01\xff", 7));
    writeFile(src / "atlases/any.atlas.txt", "UI/Any\na.png 2 2\n");
    writeFile(src / "Tables/static_table_x.csv", "id\n1\n");
    writeFile(src / "Levels/level_1.json", "{}");
    // A folder called Tables below another folder is copied like any other. A match on the folder
    // name at any depth would lose this file.
    writeFile(src / "Other/Tables/kept.txt", "only the top-level folders are coded");
    std::string error;
    ASSERT_TRUE(packer::copyPlainFiles(src.string(), (dir / "out").string(), &error)) << error;
    EXPECT_EQ(readFile(dir / "out/Shaders/blur.fsh"), "void main() {}\n");
    EXPECT_EQ(readFile(dir / "out/UI/deep/picture.bin"), std::string("\x89PNG\0\x01\xff", 7));
    EXPECT_TRUE(fs::exists(dir / "out/Other/Tables/kept.txt"));
    EXPECT_FALSE(fs::exists(dir / "out/atlases/any.atlas.txt"));
    // The folders themselves must be absent, not merely empty, so skipping a source must not
    // create its target folder.
    EXPECT_FALSE(fs::exists(dir / "out/Tables"));
    EXPECT_FALSE(fs::exists(dir / "out/Levels"));

    // A missing source folder is an error that names the folder, not an empty pack that succeeds.
    EXPECT_FALSE(packer::copyPlainFiles((dir / "missing").string(), (dir / "out").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(PackerTest, AMissingExtraFileStopsThePack) {
    writeFile(dir / "assets/readme.txt", "x");
    packer::PackOptions options;
    options.assetsDir = (dir / "assets").string();
    options.outDir = (dir / "out").string();
    // An extra file is a pair: its path in the package, then the file to copy from.
    options.extraFiles.emplace_back("fonts/text.ttf", (dir / "no_such_font.ttf").string());
    std::string error;
    EXPECT_FALSE(packer::runPack(options, &error));
    // The message has to name the source file that wasn't found; its path in the package would not
    // help to find it.
    EXPECT_NE(error.find("no_such_font.ttf"), std::string::npos) << error;
}

TEST_F(PackerTest, TheBuiltPackageHoldsTheFontsAndTheSampleAtlas) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "HOLDLINE_BUILD_DIR is set by ctest";
    const fs::path assets = fs::path(build) / "assets";
    for (const char* font : {"fonts/title.ttf", "fonts/text.ttf", "fonts/04B_24__.TTF"}) {
        const std::string bytes = readFile(assets / font);
        // Stops before substr on a missing or cut-off font, so the failure names the font instead
        // of showing a puzzling byte difference.
        ASSERT_GE(bytes.size(), 4u) << font;
        // The length 4 is needed because the signature starts with a zero byte, which would make
        // the plain literal an empty string.
        EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x01\x00\x00", 4)) << font << " is not a TrueType file";
    }
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->setStrict(true);
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI/Sample.plist"));
    engine::SpriteFrame* button = cache->getSpriteFrameByName("Sample_Button.png");
    ASSERT_NE(button, nullptr);
    // getSpriteFrameByName can return a placeholder frame, so a non-null result alone would not
    // prove that the button came from the atlas.
    EXPECT_FALSE(button->isPlaceholder());
    EXPECT_EQ(button->getOriginalSize(), engine::Size(120.f, 48.f));
    EXPECT_NE(cache->getSpriteFrameByName("Sample_Icon.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("Sample_Bar.png"), nullptr);
}

}  // namespace
