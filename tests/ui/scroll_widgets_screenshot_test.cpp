// The scrolling list and the carousel drawn by the headless renderer: the
// clip rectangles cut what lies outside them. Each test keeps a picture in
// the build folder's artefacts for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/GLRenderer.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "ui/ScrollHolder.h"
#include "ui/SwitchHolderX.h"
#include "support/Screen.h"
#include "ui/ToolkitFixture.h"

using engine::Color4B;
using engine::Vec2;

namespace {

const Color4B kBackdrop(210, 210, 210, 255);
const Color4B kColours[] = {{200, 60, 60, 255},  {60, 160, 70, 255},  {60, 90, 200, 255},
                            {220, 170, 40, 255}, {150, 60, 170, 255}, {40, 170, 170, 255},
                            {230, 110, 30, 255}, {90, 90, 90, 255},   {120, 200, 80, 255}};

// w x h pixels of one colour with a 4 px dark border.
std::vector<uint8_t> framedPixels(int w, int h, Color4B c) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            px.insert(px.end(), {uint8_t(edge ? 30 : c.r), uint8_t(edge ? 30 : c.g), uint8_t(edge ? 30 : c.b), 255});
        }
    return px;
}

class ScrollScreenshotTest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        renderer = holdline_test::openScreen("scroll widgets");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        scene->addChild(engine::LayerColor::create(kBackdrop), -10);
    }

    // The outline of a node's clip rectangle, drawn beside it.
    void outline(const engine::Node* node, const engine::Rect& clip) {
        engine::DrawNode* d = engine::DrawNode::create();
        Vec2 o = node->convertToWorldSpace(clip.origin);
        d->drawRect(o - Vec2(2.f, 2.f), o + Vec2(clip.size.width + 2.f, clip.size.height + 2.f),
                    engine::Color4F(0.f, 0.f, 0.f, 1.f));
        scene->addChild(d, 5);
    }

    // The screen pixel at design point p (rows come top first).
    Color4B pixel(Vec2 p) { return holdline_test::screenPixel(*renderer, p.x, p.y); }
    static void expectColour(Color4B got, Color4B want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
    }

    void keep(const std::string& name) { holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), name); }

    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(ScrollScreenshotTest, AListWithRowsCutAtTheClipRectangle) {
    ScrollHolder* list = ScrollHolder::create(250.f, 200.f, false, 100);
    list->setPosition(320.f, 568.f);
    list->setOrginLocation(0, 150);
    scene->addChild(list);
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> px = framedPixels(460, 80, kColours[i]);
        engine::Texture2D* t = engine::Texture2D::createWithData(px, 460, 80, engine::PixelFormat::RGBA8888, false,
                                                                 "row" + std::to_string(i));
        list->addObject(engine::Sprite::createWithTexture(t));
    }
    outline(list, list->getClippingRegion());

    // Held 55 px up: row 0's centre is at list y 205, outside the rectangle;
    // its lower part and row 4's upper part show, cut at the edges.
    Vec2 finger = list->convertToWorldSpace(Vec2(0.f, 0.f));
    down(finger.x, finger.y);
    for (int i = 1; i <= 11; ++i) move(finger.x, finger.y + 5.f * float(i));
    step(2);
    ASSERT_EQ(list->getContentNode()->getPositionY(), 205.f);

    expectColour(pixel(list->convertToWorldSpace(Vec2(0.f, 190.f))), kColours[0], "row 0 inside the rectangle");
    expectColour(pixel(list->convertToWorldSpace(Vec2(0.f, 215.f))), kBackdrop, "row 0 cut above it");
    expectColour(pixel(list->convertToWorldSpace(Vec2(0.f, -190.f))), kColours[4], "row 4 inside");
    expectColour(pixel(list->convertToWorldSpace(Vec2(0.f, -215.f))), kBackdrop, "row 4 cut below it");
    keep("scroll_list.png");
}

TEST_F(ScrollScreenshotTest, TheCarouselMidSwipe) {
    SwitchHolderX* c = SwitchHolderX::create(302.f, 68.f, 170);
    c->_side_scale = 0.7f;
    c->_center_scale = 0.88f;
    c->_neighbour_factor = 35.f / 44.f;
    c->_touch_margin_bottom = 340.f;
    c->setPosition(320.f, 700.f);
    scene->addChild(c);
    for (int i = 0; i < 9; ++i) {
        std::string name = "weapon" + std::to_string(i) + ".png";
        std::vector<uint8_t> px = framedPixels(120, 240, kColours[i]);  // taller than the clip rectangle
        ASSERT_TRUE(engine::Image::savePNG((assets / name).string(), px.data(), 120, 240));
        c->addSlot(SwitchSlot::create(i, name, nullptr));
    }
    c->addFinish();
    outline(c, c->getClippingRegion());
    step(framesFor(0.6f));  // every picture loaded and flipped in

    Vec2 finger = c->convertToWorldSpace(Vec2(100.f, -200.f));  // in the margin below
    down(finger.x, finger.y);
    for (int i = 1; i <= 5; ++i) move(finger.x - 10.f * float(i), finger.y);
    step(2);
    SwitchSlot* current = c->getCurrentSlot();
    ASSERT_EQ(current->getId(), 0);
    ASSERT_NEAR(current->getPositionX(), -62.86f, 0.01f);

    expectColour(pixel(c->convertToWorldSpace(current->getPosition())), kColours[0], "the current slot");
    SwitchSlot* right = c->getRightWindow()[0];
    Vec2 r = right->getPosition();
    expectColour(pixel(c->convertToWorldSpace(r + Vec2(0.f, 50.f))), kColours[1], "its neighbour inside");
    expectColour(pixel(c->convertToWorldSpace(r + Vec2(0.f, 75.f))), kBackdrop, "its neighbour cut above");
    keep("carousel_mid_swipe.png");
}

}  // namespace
