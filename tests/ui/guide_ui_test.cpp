// The tutorial overlay stays inert: it shows nothing, takes no touch and
// starts no step; its key registries; and what leaving the stage frees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GuideInfo.h"
#include "engine/EventDispatcher.h"
#include "engine/Image.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/ToolkitFixture.h"

using engine::Vec2;

namespace {

// The frame names written into the test atlas. The tests look up Guide_bg.png by name to see
// whether the atlas is loaded.
const std::vector<std::string> kGuideFrames = {
    "Guide_bg.png",   "Guide_npc.png",         "Guide_jiantou.png",    "Guide_click_error.png",
    "xsyd_shou.png",  "Guide_no_control.png",  "bazooka_show.png",     "Guide_jt_1.png",
    "Guide_jt_2.png", "Guide_jt_3.png",        "Guide_jt_4.png",       "Guide_jt_5.png",
    "Guide_jt_6.png", "Guide_jt_7.png",        "Guide_jt_8.png"};

// Gives the overlay a real atlas on disk, unlike the single frames other tests register. The
// overlay loads and frees that atlas itself, and the tests follow this in the frame and texture
// caches.
class GuideUITest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // The map is static, so entries left by one test would change what the next one finds.
        GuideInfo::guideMap.clear();
        writeGuideAtlas();
    }

    // The overlay's atlas: every frame 64 x 64 on one picture.
    void writeGuideAtlas() {
        // Four bytes for each of 64 x 64 pixels, all 255, gives an opaque white picture. If a
        // piece were drawn on screen its alpha would count in visibleVertices.
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        std::filesystem::create_directories(assets / "UI");
        ASSERT_TRUE(engine::Image::savePNG((assets / "UI/Menu_Guide_Page.png").string(), px.data(), 64, 64));
        std::string frames;
        // Each name points at the same rectangle. The tests care whether a frame exists and where
        // its piece stands, not what it shows.
        for (const std::string& name : kGuideFrames)
            frames += "<key>" + name +
                      "</key><dict><key>frame</key><string>{{0,0},{64,64}}</string>"
                      "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{64,64}</string></dict>\n";
        holdline_test::writeFile(assets / "UI/Menu_Guide_Page.plist",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                                 "<key>frames</key><dict>\n" +
                                     frames +
                                     "</dict>\n<key>metadata</key><dict><key>format</key><integer>1</integer>"
                                     "<key>textureFileName</key><string>Menu_Guide_Page.png</string></dict>\n"
                                     "</dict></plist>\n");
    }

    // Without a parent the overlay goes straight into the scene. Tests about leaving pass a layer,
    // so that the overlay goes together with its parent.
    GuideUI* addGuide(engine::Node* parent = nullptr) {
        GuideUI* guide = GuideUI::create();
        EXPECT_NE(guide, nullptr);
        (parent ? parent : scene)->addChild(guide, 12);
        return guide;
    }

    // Vertices drawn on the visible screen with some opacity.
    static int visibleVertices(const holdline_test::RecordingRenderer& r) {
        // Counts a corner when it has some alpha and lies strictly inside the 640 x 1136 screen;
        // one exactly on the border is left out.
        auto onScreen = [](const engine::Vertex& v) {
            return v.a > 0 && v.x > 0.f && v.x < 640.f && v.y > 0.f && v.y < 1136.f;
        };
        int n = 0;
        for (const auto& q : r.quads)
            for (const engine::Vertex& v : {q.quad.bl, q.quad.br, q.quad.tl, q.quad.tr}) n += onScreen(v);
        for (const engine::Vertex& v : r.triangles) n += onScreen(v);
        return n;
    }
};

TEST_F(GuideUITest, AfterInitItDrawsNothingOnScreenAndLetsTouchesThrough) {
    addFloor();
    GuideUI* guide = addGuide();
    EXPECT_EQ(GuideUI::getInstance(), guide);
    holdline_test::RecordingRenderer renderer;
    // Records what is drawn during two seconds, long enough for a delayed piece to turn up. The
    // recorder is a local, so the director is given nullptr again before it goes out of scope.
    director()->setRenderer(&renderer);
    step(framesFor(2.f));
    director()->setRenderer(nullptr);
    // Without this the zero below would also hold for an overlay that drew nothing at all.
    EXPECT_GT(renderer.quads.size(), 0u) << "its pieces are drawn, off screen";
    EXPECT_EQ(visibleVertices(renderer), 0);
    tap(320.f, 568.f);
    tap(10.f, 10.f);
    EXPECT_EQ(floorTouches, 2);
    EXPECT_FALSE(guide->isListening());
    EXPECT_FALSE(GuideUI::_guide_is_running);
}

// A request by type returns false and puts moved pieces back off screen, yet it leaves the type as
// a key in the map. Type 52 was absent and gets an empty list; type 7 keeps its steps 701 and 702.
TEST_F(GuideUITest, RunByTypeStartsNothingAndLeavesTheTypeInTheMap) {
    GuideUI* guide = addGuide();
    GuideInfo::guideMap[7] = {701, 702};
    struct Case {
        int type;
        std::vector<int> stepsAfter;
    };
    for (const Case& c : {Case{52, {}}, Case{7, {701, 702}}}) {
        SCOPED_TRACE(c.type);
        // Gives the reset something to undo; pieces still at their starting place would pass
        // without it.
        guide->getGuidePanel()->setPosition(320.f, 100.f);  // as if a step had moved it
        guide->getArrow()->setPositionY(500.f);
        EXPECT_FALSE(guide->tryToRunGuideByType(c.type));
        // Checked with count first, because the square brackets on the next line would insert the
        // missing key themselves and hide its absence.
        ASSERT_EQ(GuideInfo::guideMap.count(c.type), 1u);
        EXPECT_EQ(GuideInfo::guideMap[c.type], c.stepsAfter);
        // The arrow, the copy button and the copy sprite are back at once, within the call. The
        // panel is checked only after 0.42 s, as its return takes time.
        EXPECT_EQ(guide->getArrow()->getPositionY(), -1000.f);
        EXPECT_EQ(guide->getCopyButton()->getPositionY(), -1000.f);
        EXPECT_EQ(guide->getCopySprite()->getPositionY(), -1000.f);
        step(framesFor(0.42f));
        EXPECT_EQ(guide->getGuidePanel()->getPosition(), Vec2(320.f, -1000.f));
        EXPECT_EQ(guide->getOpacity(), 0);
        EXPECT_FALSE(guide->isListening());
        EXPECT_FALSE(GuideUI::_guide_is_running);
    }
    EXPECT_FALSE(guide->tryToRunGuide(701));
}

TEST_F(GuideUITest, RegistriesKeepTheNewestEntryAndNeedNoOverlay) {
    // The registries are static and work with no overlay made, so widgets can register their
    // buttons before or without one.
    ASSERT_EQ(GuideUI::getInstance(), nullptr);
    frame("btn.png");
    ClickButton* a = ClickButton::create("btn.png", "btn.png", "btn.png");
    ClickButton* b = ClickButton::create("btn.png", "btn.png", "btn.png");
    GuideUI::pushButtonByKey("to_confirm1", a);
    GuideUI::pushButtonByKey("to_confirm1", b);
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_confirm1", b));
    // One key holds one entry: the second push replaces the first, and a key without a push simply
    // answers false.
    EXPECT_FALSE(GuideUI::isButtonRegistered("to_confirm1", a));
    EXPECT_FALSE(GuideUI::isButtonRegistered("to_confirm2", b));

    engine::Sprite* s1 = engine::Sprite::create();
    engine::Sprite* s2 = engine::Sprite::create();
    GuideUI::pushSpriteByKey("gun_icon", s1);
    GuideUI::pushSpriteByKey("gun_icon", s2);
    EXPECT_TRUE(GuideUI::isSpriteRegistered("gun_icon", s2));
    EXPECT_FALSE(GuideUI::isSpriteRegistered("gun_icon", s1));
}

TEST_F(GuideUITest, LeavingTheStageFreesTheAtlasAndForgetsTheOverlay) {
    engine::Node* layer = engine::Node::create();
    scene->addChild(layer);
    // The reference keeps the overlay alive after its layer has gone, so its child count can still
    // be read below.
    engine::RefPtr<GuideUI> guide = addGuide(layer);
    EXPECT_TRUE(guide->getGuidePanel()->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->findSpriteFrame("Guide_bg.png")));
    // A frame from outside the atlas. It must survive, which shows that the overlay frees its own
    // frames and does not empty the whole cache.
    frame("other.png");
    ASSERT_NE(engine::TextureCache::getInstance()->getTextureForKey("UI/Menu_Guide_Page.png"), nullptr);
    step(1);  // the pieces leave the release pool

    // Removes the layer and not the overlay itself, as when a whole scene part goes.
    layer->removeFromParent();
    step(1);
    EXPECT_EQ(GuideUI::getInstance(), nullptr);
    EXPECT_EQ(guide->getChildrenCount(), 0u);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("Guide_bg.png"), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("other.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("UI/Menu_Guide_Page.png"), nullptr);

    GuideUI* next = addGuide();
    EXPECT_EQ(GuideUI::getInstance(), next);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("Guide_bg.png"), nullptr)
        << "the next overlay loads the atlas again";
}

// Both overlays use the same atlas. When the older one leaves after the newer has taken over, it
// must neither clear the instance nor free frames that the newer one still shows.
TEST_F(GuideUITest, AnOlderOverlayLeavingKeepsTheNewOnesFrames) {
    engine::Node* oldLayer = engine::Node::create();
    scene->addChild(oldLayer);
    addGuide(oldLayer);
    GuideUI* next = addGuide();
    oldLayer->removeFromParent();
    EXPECT_EQ(GuideUI::getInstance(), next);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("Guide_bg.png"), nullptr);
    EXPECT_FALSE(next->tryToRunGuideByType(52));
}

TEST_F(GuideUITest, BuildsWithoutItsPicturesInStrictMode) {
    // Done before the overlay is created, so no frame of the atlas can be found. Strict mode then
    // leaves the pieces out, and the copy button is nullptr, yet the overlay itself is built and
    // lets touches through.
    std::filesystem::remove(assets / "UI/Menu_Guide_Page.plist");
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    addFloor();
    GuideUI* guide = addGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getCopyButton(), nullptr);
    EXPECT_FALSE(guide->tryToRunGuideByType(52));
    tap(320.f, 568.f);
    EXPECT_EQ(floorTouches, 1);
}

}  // namespace
