// The UI button: which touches it takes, what it reports, its looks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UIButton.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"

using engine::Vec2;
using engine::ui::Button;
using Type = Button::TouchEventType;

namespace {

// Puts a real button, with images written to a temporary folder, under a stage root and sends it
// touches through the dispatcher. The button's callback appends what it reports to a shared list,
// which the tests compare with the events they expect. Other tests ask the button directly about
// its hit area, size and visible sprite. The images and the search path must be in place before a
// button is created, since creation takes its size from the picture.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        writePng("normal.png", 100, 40);
        writePng("pressed.png", 100, 40);
        writePng("disabled.png", 100, 40);
        // Lets the tests name images by bare file name, as found in this fixture's own folder.
        engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
        root = holdline_test::enterStageRoot();
    }
    void TearDown() override {
        holdline_test::leaveStageRoot(root);
        engine::Director::getInstance()->reset();
        // The tests use the same file names in different temporary folders, so a cached texture
        // must not carry over to the next one.
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    // Fills a picture with one value at four bytes a pixel, so 100 x 40 takes 16000 bytes. The
    // assertion needs a void function and, on failure, leaves just this helper.
    void writePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 200);
        ASSERT_TRUE(engine::Image::savePNG((dir / name).string(), px.data(), w, h));
    }
    // A 100 x 40 button centred on (200, 300) in the root.
    Button* addButton(const std::string& pressed = "", const std::string& disabled = "") {
        Button* b = Button::create("normal.png", pressed, disabled);
        EXPECT_NE(b, nullptr);
        b->setPosition(200.f, 300.f);
        b->addTouchEventListener([this](engine::Ref*, Type t) { events.push_back(t); });
        root->addChild(b);
        return b;
    }

    holdline_test::TempDir dir{"button"};
    engine::EventDispatcher* dispatcher = nullptr;
    engine::Node* root = nullptr;
    std::vector<Type> events;
};

// Release inside gives ENDED and outside gives CANCELED, whatever happened in between. The point
// (150, 280) is the exact corner and counts as inside; x 260 is past 250, yet the move is still
// reported. A touch that begins at y 330 is not taken, even if it slides in later.
TEST_F(ButtonTest, ReportsBeganThenEndedInsideOrCancelled) {
    struct Case {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        bool cancel;
        std::vector<Type> expected;
    };
    const Case cases[] = {
        {"tap inside", {200, 300}, {}, {205, 310}, false, {Type::BEGAN, Type::ENDED}},
        {"on the edge", {150, 280}, {}, {150, 280}, false, {Type::BEGAN, Type::ENDED}},
        {"drag out and release", {200, 300}, {{260, 300}}, {260, 300}, false,
         {Type::BEGAN, Type::MOVED, Type::CANCELED}},
        {"drag out and back", {200, 300}, {{400, 300}, {210, 300}}, {210, 300}, false,
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}},
        {"cancelled by the system", {200, 300}, {}, {200, 300}, true, {Type::BEGAN, Type::CANCELED}},
        {"begins outside", {200, 330}, {{200, 300}}, {200, 300}, false, {}},
    };
    addButton();
    // One button and one touch id serve all cases, so each case must finish its touch before the
    // next begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        dispatcher->touchBegan(1, c.down);
        for (const Vec2& m : c.moves) dispatcher->touchMoved(1, m);
        if (c.cancel)
            dispatcher->touchCancelled(1, c.up);
        else
            dispatcher->touchEnded(1, c.up);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(ButtonTest, DisabledHiddenOrTouchOffButtonsGetNothing) {
    Button* b = addButton();
    // Returns how many events one tap produced: 2 for a working button (BEGAN and ENDED), 0 when
    // the touch was not taken.
    auto tap = [&]() {
        events.clear();
        dispatcher->touchBegan(1, Vec2(200, 300));
        dispatcher->touchEnded(1, Vec2(200, 300));
        return events.size();
    };
    b->setEnabled(false);
    EXPECT_EQ(tap(), 0u);
    // Each switch is put back before the next is tried, so a zero has one cause at a time.
    b->setEnabled(true);
    b->setTouchEnabled(false);
    EXPECT_EQ(tap(), 0u);
    b->setTouchEnabled(true);
    root->setVisible(false);  // an ancestor hidden
    EXPECT_EQ(tap(), 0u);
    root->setVisible(true);
    b->setBright(false);  // only a look: still a working button
    EXPECT_EQ(tap(), 2u);
    b->removeFromParent();
    EXPECT_EQ(tap(), 0u);
}

// The holder doubles everything: the centre is 1000 + 2 * 100 = 1200 by 2 * 100 = 200, and the
// area runs from 1100 to 1300 and from 160 to 240. So x 1299 hits and 1301 misses, while the
// content size stays the unscaled 100 x 40.
TEST_F(ButtonTest, HitTestFollowsTheWorldTransform) {
    engine::Node* holder = engine::Node::create();
    holder->setPosition(1000.f, 0.f);
    holder->setScale(2.f);
    root->addChild(holder);
    Button* b = Button::create("normal.png");
    b->setPosition(100.f, 100.f);  // world: centre (1200, 200), 200 x 80
    holder->addChild(b);
    EXPECT_EQ(b->getContentSize(), engine::Size(100.f, 40.f));
    EXPECT_TRUE(b->hitTest(Vec2(1200.f, 200.f)));
    EXPECT_TRUE(b->hitTest(Vec2(1299.f, 239.f)));
    EXPECT_FALSE(b->hitTest(Vec2(1301.f, 200.f)));
    EXPECT_FALSE(b->hitTest(Vec2(100.f, 100.f)));  // its position in the parent is not the world
}

TEST_F(ButtonTest, SwallowsTheTouchItTakes) {
    // A full-screen listener behind the button.
    engine::Node* back = engine::Node::create();
    root->addChild(back, -1);
    // Counts the touches that get past the button. The one at (200, 300) is taken by the button
    // and leaves it at 0; the one at (10, 10) misses the button and makes it 1.
    int behind = 0;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++behind;
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, back);
    addButton();
    dispatcher->touchBegan(1, Vec2(200, 300));
    dispatcher->touchEnded(1, Vec2(200, 300));
    EXPECT_EQ(behind, 0);
    dispatcher->touchBegan(2, Vec2(10, 10));
    dispatcher->touchEnded(2, Vec2(10, 10));
    EXPECT_EQ(behind, 1);
}

TEST_F(ButtonTest, ShowsPressedAndDisabledLooks) {
    Button* b = addButton("pressed.png", "disabled.png");
    ASSERT_NE(b->getRendererClicked(), nullptr);
    ASSERT_NE(b->getRendererDisabled(), nullptr);
    // Returns the visible sprite and checks that there is exactly one, so a look that stays on
    // beneath another also fails.
    auto shown = [&]() {
        int n = 0;
        engine::Sprite* which = nullptr;
        for (engine::Sprite* s : {b->getRendererNormal(), b->getRendererClicked(), b->getRendererDisabled()})
            if (s->isVisible()) ++n, which = s;
        EXPECT_EQ(n, 1);
        return which;
    };
    EXPECT_EQ(shown(), b->getRendererNormal());
    dispatcher->touchBegan(1, Vec2(200, 300));
    EXPECT_EQ(shown(), b->getRendererClicked());
    // Sliding out to x 500 brings back the normal look while the finger is still down. The touch
    // is ended before the button is disabled, so the disabled look is tested without a press in
    // progress.
    dispatcher->touchMoved(1, Vec2(500, 300));
    EXPECT_EQ(shown(), b->getRendererNormal());
    dispatcher->touchEnded(1, Vec2(500, 300));
    b->setEnabled(false);
    EXPECT_EQ(shown(), b->getRendererDisabled());
}

TEST_F(ButtonTest, FrameNamesAndMissingImages) {
    auto* texture = engine::TextureCache::getInstance()->addImage("normal.png");
    ASSERT_NE(texture, nullptr);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, 30, 20)), "btn_frame.png");
    // With Plist the name is looked up among the sprite frames instead of the files, and the size
    // is the frame's 30 x 20 and not the texture's 100 x 40.
    Button* framed = Button::create("btn_frame.png", "", "", engine::ui::TextureResType::Plist);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getContentSize(), engine::Size(30.f, 20.f));

    // A missing file leaves an empty button that nothing can hit.
    Button* missing = Button::create("no_such.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), engine::Size::ZERO);
    // TearDown clears the textures but does not call the frame cache, so the test takes out the
    // frame it added.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

TEST_F(ButtonTest, ACallbackMayRemoveTheButton) {
    Button* b = addButton();
    // Takes the place of the callback set in addButton; with both active every event would be
    // listed twice.
    b->addTouchEventListener([&](engine::Ref* sender, Type t) {
        events.push_back(t);
        if (t == Type::ENDED) static_cast<Button*>(sender)->removeFromParentAndCleanup(true);
    });
    dispatcher->touchBegan(1, Vec2(200, 300));
    dispatcher->touchEnded(1, Vec2(200, 300));
    // Drops the pool's reference, so the button is not kept alive by it when the second tap comes.
    // That tap must find nothing, and the count stays at 2.
    engine::PoolManager::getInstance()->drain();
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
    dispatcher->touchBegan(2, Vec2(200, 300));
    dispatcher->touchEnded(2, Vec2(200, 300));
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
