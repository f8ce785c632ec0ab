// Skeletons drawn by the OpenGL ES renderer, headless: where a region lands
// and in which colour under tint, opacity and a clipping parent, rotated
// regions, the placeholder; and a picture of every skeleton of the sample
// package in a grid (build/artefacts/skeletons.png).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClippingRectangleNode.h"
#include "engine/Director.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Screenshot.h"
#include "engine/SkeletonNode.h"
#include "tests/engine/SkeletonFixture.h"

namespace fs = std::filesystem;
using engine::Color4B;

namespace {

// A frame read back as 4 bytes a pixel. Callers of at() must keep x and y inside the frame.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Design coordinates, origin bottom left.
    Color4B at(int x, int y) const {
        // The rows are stored from the top down while y counts from the bottom, hence the flip: in
        // a frame 160 high, y 0 is row 159.
        const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

::testing::AssertionResult pixelIs(const Pixels& p, int x, int y, const Color4B& want) {
    const Color4B got = p.at(x, y);
    // Allows a difference of 3 in each colour channel, so small rounding in blending does not fail
    // a check, and leaves alpha out.
    if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is (" << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << "), want (" << int(want.r) << "," << int(want.g)
                                         << "," << int(want.b) << ")";
}
#define EXPECT_PIXEL(p, x, y, c) EXPECT_TRUE(pixelIs((p), (x), (y), (c)))

const Color4B kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255),
    kBlue(0, 0, 255, 255), kMagenta(255, 0, 255, 255);

// Draws small scenes into a 160 x 160 target and checks single pixels. SetUp makes the view, the
// renderer and a white test atlas; box() builds a node from that atlas or the fixture's, and
// draw() renders a scene and reads it back.
class SkeletonRenderTest : public holdline_test::SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        engine::GLView* view = engine::GLView::createWithFrameSize("skeletons", engine::Size(kSide, kSide));
        // Design size equals frame size, so one design unit is one pixel and the checks can use
        // node coordinates as they are.
        view->setDesignResolutionSize(kSide, kSide, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        renderer = engine::GLRenderer::create(engine::Size(kSide, kSide));
        // Skipping here leaves out the test body but still runs TearDown, which then meets empty
        // pointers; resetting those does nothing.
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context can be made here";
        director()->setRenderer(renderer.get());
        // A plain white page, so that sampling at the box's edges finds white.
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        ASSERT_TRUE(engine::Image::savePNG((dir / "solid.png").string(), white.data(), 4, 4, nullptr));
        // The RefPtr takes its own reference, so the one from the create call is given back. The
        // loader below is handled the same way.
        solidAtlas = engine::SkeletonAtlas::createWithText(
            "solid.png\nsize: 4,4\nsolid\n  xy: 0, 0\n  size: 4, 4\n", "", "solid.atlas");
        solidAtlas->release();
        solidLoader = engine::SkeletonAttachmentLoader::create(solidAtlas.get());
        solidLoader->release();
    }
    void TearDown() override {
        // The director was given a plain pointer to the renderer, so it must let go before the
        // renderer is destroyed. The loader goes before the atlas it was made from.
        director()->reset();
        renderer.reset();
        solidLoader.reset();
        solidAtlas.reset();
        SkeletonTest::TearDown();
    }
    Pixels draw(engine::Node* scene) {
        renderer->renderScene(scene);
        Pixels p;
        // ASSERT_TRUE would not compile in a function that returns a value.
        EXPECT_TRUE(renderer->readScreen(&p.rgba, &p.width, &p.height));
        return p;
    }
    // A 20 x 20 box of one region on a bone at (40, 30); the node at (50, 50)
    // puts its centre at (90, 80).
    engine::SkeletonNode* box(const std::string& region, float size = 20.f) {
        const std::string json = "{\"bones\":[{\"name\":\"root\"},{\"name\":\"b\",\"parent\":\"root\",\"x\":40,\"y\":30}],"
                                 "\"slots\":[{\"name\":\"s\",\"bone\":\"b\",\"attachment\":\"r\"}],"
                                 "\"skins\":{\"default\":{\"s\":{\"r\":{\"path\":\"" + region +
                                 "\",\"width\":" + std::to_string(size) + ",\"height\":" + std::to_string(size) + "}}}}}";
        // "solid" comes from the white atlas made in SetUp, any other region from the fixture's
        // own through load().
        engine::SkeletonData* data = region == "solid"
                                         ? engine::SkeletonData::createWithJson(json, solidLoader.get(), 1.f, "solid")
                                         : load(json);
        // The reference from the create call passes to held, which keeps the data past the end of
        // this function.
        if (region == "solid") {
            held.emplace_back(data);
            data->release();
        }
        EXPECT_FALSE(data->isPlaceholder());
        engine::SkeletonNode* node = engine::SkeletonNode::create(data);
        node->setPosition(50.f, 50.f);
        return node;
    }

    static constexpr float kSide = 160.f;
    std::unique_ptr<engine::GLRenderer> renderer;
    engine::RefPtr<engine::SkeletonAtlas> solidAtlas;
    engine::RefPtr<engine::SkeletonAttachmentLoader> solidLoader;
};

TEST_F(SkeletonRenderTest, ARegionLandsAtItsBoneTintedFadedAndClipped) {
    struct Case {
        const char* what;
        engine::Color3B tint;
        uint8_t opacity;
        bool clipped;
        Color4B inside;
    } cases[] = {
        {"plain", engine::Color3B(255, 255, 255), 255, false, kWhite},
        {"red tint", engine::Color3B(255, 0, 0), 255, false, kRed},
        {"half opacity", engine::Color3B(255, 255, 255), 128, false, Color4B(128, 128, 128, 255)},
        {"under a clipping parent", engine::Color3B(255, 255, 255), 255, true, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* scene = engine::Node::create();
        engine::SkeletonNode* node = box("solid");
        node->setColor(c.tint);
        // White at opacity 128 over the black background comes out as 255 * 128 / 255 = 128, hence
        // the grey the table wants.
        node->setOpacity(c.opacity);
        if (c.clipped) {
            // Only below y 80 is shown: the box's lower half.
            engine::ClippingRectangleNode* clip = engine::ClippingRectangleNode::create(engine::Rect(0, 0, kSide, 80));
            clip->addChild(node);
            scene->addChild(clip);
        } else {
            scene->addChild(node);
        }
        const Pixels p = draw(scene);
        // The box covers 80..100 by 70..90. The first three points lie inside it: the middle of
        // the lower half, a spot 1 px in from the corner, and the middle of the upper half, which
        // the clip at y 80 cuts away.
        EXPECT_PIXEL(p, 90, 75, c.inside);
        EXPECT_PIXEL(p, 81, 71, c.inside);
        EXPECT_PIXEL(p, 90, 85, c.clipped ? kBlack : c.inside);
        // Four points 2 px outside the edges, one a side, catch a box that is shifted or too
        // large.
        EXPECT_PIXEL(p, 78, 80, kBlack);
        EXPECT_PIXEL(p, 102, 80, kBlack);
        EXPECT_PIXEL(p, 90, 68, kBlack);
        EXPECT_PIXEL(p, 90, 92, kBlack);
    }
}

TEST_F(SkeletonRenderTest, ARotatedRegionShowsThePictureUpright) {
    // The page is red, green / blue, white. "turned" stores that picture
    // turned a quarter counter-clockwise, so upright it reads blue, red /
    // white, green.
    struct Case {
        const char* region;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"whole", kRed, kGreen, kBlue, kWhite},
        {"turned", kBlue, kRed, kWhite, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        engine::Node* scene = engine::Node::create();
        scene->addChild(box(c.region, 40.f));  // 70..110 by 60..100
        const Pixels p = draw(scene);
        // Each point is 5 px in from the box's edges and 15 px from the lines where the colours
        // meet, at x 90 and y 80, to keep clear of blended texels.
        EXPECT_PIXEL(p, 75, 95, c.topLeft);
        EXPECT_PIXEL(p, 105, 95, c.topRight);
        EXPECT_PIXEL(p, 75, 65, c.bottomLeft);
        EXPECT_PIXEL(p, 105, 65, c.bottomRight);
    }
}

TEST_F(SkeletonRenderTest, ThePlaceholderIsAVisibleBoxOnTheNode) {
    engine::SkeletonData* placeholder = engine::SkeletonData::createPlaceholder("stand-in");
    engine::Node* scene = engine::Node::create();
    engine::SkeletonNode* node = engine::SkeletonNode::create(placeholder);
    placeholder->dispose();
    node->setPosition(80.f, 20.f);  // the box: 48..112 by 20..84, in 32 px checks
    scene->addChild(node);
    const Pixels p = draw(scene);
    EXPECT_PIXEL(p, 56, 76, kMagenta);
    EXPECT_PIXEL(p, 104, 76, kBlack);
    EXPECT_PIXEL(p, 56, 28, kBlack);
    EXPECT_PIXEL(p, 104, 28, kMagenta);
    EXPECT_PIXEL(p, 80, 18, kBlack);
    EXPECT_PIXEL(p, 80, 86, kBlack);
}

// Every skeleton of the sample package, 7 by 3 on the 640 x 1136 screen.
class PackageSkeletonPicture : public holdline_test::SkeletonTest {};

// Places each figure in its cell, poses it with one update and draws them all in a single frame. A
// figure passes when the pixel at the middle of its body is not the background colour; the saved
// picture is for looking at the rest.
TEST_F(PackageSkeletonPicture, AllTwentyOneInAGrid) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "HOLDLINE_BUILD_DIR is set by ctest";
    engine::FileUtils::getInstance()->setSearchPaths({(fs::path(build) / "assets").string()});
    engine::GLView* view = engine::GLView::createWithFrameSize("skeletons", engine::Size(640, 1136));
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
    director()->setOpenGLView(view);
    auto renderer = engine::GLRenderer::create(engine::Size(640, 1136));
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context can be made here";
    director()->setRenderer(renderer.get());
    engine::SpriteFrameCache::getInstance()->setStrict(true);

    struct Figure {
        const char* file;
        float scale;
        const char* animation;
    } figures[] = {
        {"BOSS_1", 1.f, "yidong"},   {"dan", 0.6f, "daiji"},      {"dan2", 0.6f, "posui"},
        {"boss_2", 1.f, "gongji_1"}, {"BOSS_3", 1.f, "yidong"},   {"BOSS_3.1", 0.6f, "gongji"},
        {"boss_4", 1.f, "chuchang"}, {"BOSS_5", 0.6f, "gongji"},  {"BOSS_5.1", 0.6f, "yidong"},
        {"boss_6", 1.f, "fangyu2"},  {"BOSS_7_1", 1.f, "yidong"}, {"boss_7_2", 1.f, "gongji"},
        {"BOSS_7_3", 1.f, "siwang"}, {"boss_7_4", 1.f, "yidong"}, {"boss_9", 1.f, "gongji1"},
        {"boss_13", 1.f, "duandao"}, {"BOSS_12", 1.f, "gongji"},      {"boss_16", 1.f, "gongji"},
        {"BOSS_20", 1.f, "yidong2"}, {"BOSS_17", 1.f, "jieshugongji"}, {"boss_18", 1.f, "gongji1"},
    };
    engine::Node* scene = engine::Node::create();
    scene->addChild(engine::LayerColor::create(Color4B(40, 44, 52, 255)));
    std::vector<engine::RefPtr<engine::SkeletonData>> data;
    std::vector<engine::Vec2> centres;
    engine::setSkeletonTimeStep(0.3f);
    for (size_t i = 0; i < std::size(figures); ++i) {
        const Figure& f = figures[i];
        SCOPED_TRACE(f.file);
        const std::string base = std::string("Textures/Spines/") + f.file;
        engine::SkeletonAtlas* a = engine::SkeletonAtlas::createWithFile(base + ".atlas");
        ASSERT_NE(a, nullptr);
        engine::SkeletonAttachmentLoader* l = engine::SkeletonAttachmentLoader::create(a);
        engine::SkeletonData* d = engine::SkeletonData::createWithJsonFile(base + ".json", l, f.scale);
        ASSERT_NE(d, nullptr);
        // Taken before the dispose calls below, because d is still used after them, for the node
        // and for its size.
        data.emplace_back(d);
        d->dispose();
        l->dispose();
        a->dispose();
        engine::SkeletonNode* node = engine::SkeletonNode::create(d);
        // Animations on track 1 (they move the overlay) need track 0 too.
        node->setAnimation(0, d->getAnimations().front().name, true);
        // The bone index is tested first, so keysBone is not asked about a missing bone. If there
        // is no overlay bone, or the animation does not key it, the choice is track 0, where the
        // next call replaces the first animation.
        const bool overlay = d->findBone("overlay") >= 0 && d->findAnimation(f.animation)->keysBone(d->findBone("overlay"));
        node->setAnimation(overlay ? 1 : 0, f.animation, true);
        // Called by hand once for each node, as this test steps no frames; the 0.3 s comes from
        // the shared step set before the loop.
        node->update(0.f);
        const float cellW = 640.f / 7.f, cellH = 1136.f / 3.f;
        const engine::SkeletonRegionAttachment& body = d->getAttachments().front();
        // Only ever shrinks. A cell is 91.4 x 378.7, so a body of 200 x 300 gets min(1, 0.389,
        // 1.010) = 0.389 and the width decides.
        const float fit = std::min({1.f, 0.85f * cellW / body.width, 0.8f * cellH / body.height});
        node->setScale(fit);
        // i / 7 is whole-number division, so the rows fill from the top: figure 0 stands at (45.7,
        // 817.3), figure 20 at (594.3, 60). i is unsigned and 2 - i / 7 would wrap from index 21
        // on, so a longer list needs more rows here.
        const float x = cellW * (float(i % 7) + 0.5f), y = cellH * float(2 - i / 7) + 60.f;
        node->setPosition(x, y);
        // Takes the node's origin to be at the figure's foot, so the middle is half the scaled
        // body height above it.
        centres.emplace_back(x, y + body.height * fit / 2.f);
        scene->addChild(node);
    }
    renderer->renderScene(scene);
    Pixels p;
    ASSERT_TRUE(renderer->readScreen(&p.rgba, &p.width, &p.height));
    for (size_t i = 0; i < centres.size(); ++i) {
        const Color4B c = p.at(int(centres[i].x), int(centres[i].y));
        // EXPECT and not ASSERT, so one empty cell does not keep the others from being checked or
        // the picture from being saved.
        EXPECT_FALSE(c.r == 40 && c.g == 44 && c.b == 52) << figures[i].file << " shows nothing at its middle";
    }
    const fs::path out = fs::path(build) / "artefacts";
    fs::create_directories(out);
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot((out / "skeletons.png").string(), &error)) << error;
}

}  // namespace
