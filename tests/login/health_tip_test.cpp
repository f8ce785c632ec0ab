// The health-tip scene, driven by touches in stepped time: the consent on
// the first start, the tick box, the wait on later starts and the fade into
// the login scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "host/Bridge.h"
#include "login/HealthTipScene.h"
#include "login/LoginScene.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using Images = std::vector<std::string>;

// Where the scene puts things on the 640 x 1136 screen.
const Vec2 kOutside(320, 700);
// Touch positions are in design coordinates. Both buttons lie on the row at y 268, and kOutside at
// y 700 is far above them.
const Vec2 kTickBox(145, 268);
const Vec2 kPrivacy(345, 268);

// In alphabetical order, as drawnImages sorts what it returns. The whole lists are compared, so an
// extra image or one drawn twice fails as well.
const Images kAll{"loading_gou.png", "loading_kuang.png", "loading_privacy.png", "loading_start.png"};

// Gives each test a package of four plain images, a writable folder of its own and new engine
// caches, so a consent stored by one test cannot reach the next.
class HealthTip : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The engine's caches are singletons that outlast a test. Dropping the settings object
        // here makes the next use open the file under the writable path set below.
        clearCaches();
        // The widths count: the tests compare the drawn width of the link with 300 and that of the
        // prompt with 360.
        writePng("loading_privacy.png", 300, 40);
        writePng("loading_kuang.png", 38, 34);
        writePng("loading_gou.png", 30, 26);
        writePng("loading_start.png", 360, 56);
        engine::FileUtils::getInstance()->setSearchPaths({(tmp / "assets").string()});
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "data").string()));
        host::Bridge::unregisterAll();
        director()->setRenderer(&drawn);
    }
    void TearDown() override {
        // The base goes first, and the caches and search paths that its scenes used are dropped
        // only after that.
        EngineFixture::TearDown();
        clearCaches();
        host::Bridge::unregisterAll();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    static void clearCaches() {
        engine::UserDefault::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }
    void writePng(const std::string& name, int w, int h) {
        // Four bytes a pixel, all 200, alpha included, so the picture is not transparent. The
        // sizes are widened to size_t before they are multiplied.
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
        fs::create_directories(tmp / "assets");
        ASSERT_TRUE(engine::Image::savePNG((tmp / "assets" / name).string(), rgba.data(), w, h));
    }
    void start() {
        // The scene becomes the running one on the step that follows. A failed ASSERT here ends
        // only start(), not the test that called it.
        director()->runWithScene(HealthTipScene::createScene());
        step(1);
        ASSERT_EQ(sceneName(), "HealthTipScene");
    }
    void storeConsent() {
        ASSERT_TRUE(engine::UserDefault::getInstance()->setBoolForKey("AllowPrivacyPolicy", true));
        engine::UserDefault::destroyInstance();  // the next start reads it back from the file
    }
    static std::string sceneName() {
        engine::Scene* s = director()->getRunningScene();
        return s ? s->getSceneName() : "";
    }
    // Takes two frames, one for the press and one for the release. The tests that count frames
    // have to reckon with both.
    static void tap(const Vec2& at, int finger = 0) {
        director()->queueDesignTouch(engine::Director::TouchPhase::Began, finger, at);
        step(1);
        director()->queueDesignTouch(engine::Director::TouchPhase::Ended, finger, at);
        step(1);
    }
    // The images drawn by the next frame, by file name, sorted.
    Images drawnImages() {
        // Without the clear, quads of earlier frames would be counted too. The call itself runs
        // one frame of the scene, which matters wherever time is measured.
        drawn.quads.clear();
        step(1);
        Images names;
        for (const auto& q : drawn.quads)
            if (q.texture) names.push_back(fs::path(q.texture->getKey()).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Width on screen of one image as drawn by the last frame (0: not drawn).
    float drawnWidth(const std::string& image) const {
        // Takes the first quad with this image, from its bottom left to its bottom right corner.
        // Call drawnImages just before, or the quad may belong to an older frame.
        for (const auto& q : drawn.quads)
            if (q.texture && fs::path(q.texture->getKey()).filename() == image) return q.quad.br.x - q.quad.bl.x;
        return 0.f;
    }
    static bool consentStored() {
        // Dropping the settings object forces a new read of the file, so a consent held only in
        // memory does not count.
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance()->getBoolForKey("AllowPrivacyPolicy", false);
    }
    // Steps until the login scene runs; the frames it took, or -1.
    static int framesUntilLogin(int limit) {
        // Counts from 1, so a result of 1 means that the very next frame already had the login
        // scene. The limit keeps a scene that never leaves from looping for ever.
        for (int i = 1; i <= limit; ++i) {
            step(1);
            if (sceneName() == "LoginScene") return i;
        }
        return -1;
    }

    holdline_test::LogCapture quiet;  // the login scene's art is not in this test's package
    holdline_test::TempDir tmp{"health-tip"};
    holdline_test::RecordingRenderer drawn;
};

TEST_F(HealthTip, FirstStartAsksAndTheFirstTouchOutsideTheButtonsConsentsAndFades) {
    start();
    EXPECT_EQ(drawnImages(), kAll) << "ticked box, prompt, link";
    EXPECT_FALSE(consentStored());

    tap(kOutside);
    EXPECT_TRUE(consentStored()) << "stored in the settings file at once";
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director()->getRunningScene()), nullptr);
    const int frames = framesUntilLogin(60);
    // At 60 frames a second the 0.5 s fade takes 30 frames. The range leaves room for those that
    // pass inside tap.
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 31) << "a 0.5 s fade";
    ASSERT_NE(LoginScene::last_login_scene, nullptr);
    EXPECT_TRUE(LoginScene::last_login_scene->isAutoLogin());
}

TEST_F(HealthTip, ThePromptPulsesBetweenFullAndFivePercentLarger) {
    start();
    drawnImages();
    const float rest = drawnWidth("loading_start.png");
    EXPECT_NEAR(rest, 360.f, 1.f);
    // start() and drawnImages() have used two frames, so these 58 and the next drawnImages() make
    // 61, about one second. The prompt is then 360 x 1.05 = 378 wide.
    step(58);
    drawnImages();
    EXPECT_NEAR(drawnWidth("loading_start.png"), 378.f, 1.f) << "1.05 after one second";
    step(59);
    drawnImages();
    EXPECT_NEAR(drawnWidth("loading_start.png"), 360.f, 1.f) << "back after two";
}

TEST_F(HealthTip, UntickingHidesThePromptAndTouchesOutsideDoNothingUntilTickedAgain) {
    start();
    tap(kTickBox);
    EXPECT_EQ(drawnImages(), Images({"loading_kuang.png", "loading_privacy.png"}));
    tap(kOutside);
    tap(kOutside, 1);
    // 40 frames are more than the 30 a fade takes, so a fade started by either touch would show in
    // the scene name by now.
    step(40);
    EXPECT_EQ(sceneName(), "HealthTipScene");
    EXPECT_FALSE(consentStored());

    tap(kTickBox);
    EXPECT_EQ(drawnImages(), kAll);
    tap(kOutside);
    EXPECT_TRUE(consentStored());
    EXPECT_GT(framesUntilLogin(60), 0);
}

TEST_F(HealthTip, TheLinkOpensThePrivacyPageAndNeitherButtonConsents) {
    int pages = 0;
    // Registered before the scene starts. The signature "()V" means no arguments and no result, so
    // the handler returns an empty value.
    host::Bridge::registerMethod("org/hostapp/cpp/NativeCenter", "jumpToPrivacy", "()V",
                                 [&](const host::BridgeArgs&) {
                                     ++pages;
                                     return host::BridgeValue{};
                                 });
    start();
    // The touch is queued by hand instead of with tap, as tap would release it before the pressed
    // state could be measured. The drawnImages call runs the frame that delivers it.
    director()->queueDesignTouch(engine::Director::TouchPhase::Began, 0, kPrivacy);
    drawnImages();
    // A pressed link shrinks to 95 percent, here from 300 to 285.
    EXPECT_NEAR(drawnWidth("loading_privacy.png"), 300.f * 0.95f, 1.f) << "pressed";
    EXPECT_EQ(pages, 0) << "only a release opens the page";
    director()->queueDesignTouch(engine::Director::TouchPhase::Ended, 0, kPrivacy);
    drawnImages();
    EXPECT_NEAR(drawnWidth("loading_privacy.png"), 300.f, 1.f);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(drawnImages(), kAll) << "the tick is not changed";

    // Pressed, dragged off and released there: cancelled, nothing opens.
    director()->queueDesignTouch(engine::Director::TouchPhase::Began, 0, kPrivacy);
    step(1);
    director()->queueDesignTouch(engine::Director::TouchPhase::Moved, 0, kOutside);
    step(1);
    director()->queueDesignTouch(engine::Director::TouchPhase::Ended, 0, kOutside);
    drawnImages();
    EXPECT_NEAR(drawnWidth("loading_privacy.png"), 300.f, 1.f);
    EXPECT_EQ(pages, 1);
    step(40);
    EXPECT_EQ(sceneName(), "HealthTipScene");
    EXPECT_FALSE(consentStored());
}

TEST_F(HealthTip, LaterStartsShowNothingFor1point2SecondsThenFadeWithoutATouch) {
    storeConsent();
    start();
    EXPECT_EQ(drawnImages(), Images{});
    tap(kOutside);  // nobody listens
    step(60);       // about 1.08 s in
    EXPECT_EQ(sceneName(), "HealthTipScene");
    // Not even a pending change may exist yet: the wait ends at 1.2 s, about frame 72.
    EXPECT_EQ(director()->getNextScene(), nullptr);
    const int frames = framesUntilLogin(60);
    // 1.2 s wait and 0.5 s fade: about 102 frames in all, 64 of them done.
    EXPECT_GE(frames, 36);
    // Of the 102 frames 64 have passed (start 1, drawnImages 1, tap 2, step 60), which leaves 38
    // with a few frames' margin either way.
    EXPECT_LE(frames, 41);
    ASSERT_NE(LoginScene::last_login_scene, nullptr);
    EXPECT_TRUE(LoginScene::last_login_scene->isAutoLogin());
    EXPECT_TRUE(consentStored());
}

TEST_F(HealthTip, ASecondTouchWhileLeavingDoesNothing) {
    start();
    // Two touches in one frame: both reach the scene before it changes.
    engine::EventDispatcher* touches = director()->getEventDispatcher();
    // Sent straight to the dispatcher, because a queued touch needs a step and the step would
    // already change the scene.
    touches->touchBegan(0, kOutside);
    engine::Scene* leavingTo = director()->getNextScene();
    ASSERT_NE(leavingTo, nullptr);
    touches->touchBegan(1, kOutside);
    EXPECT_EQ(director()->getNextScene(), leavingTo) << "no second transition";
    touches->touchEnded(0, kOutside);
    touches->touchEnded(1, kOutside);
    step(1);
    // And during the fade.
    tap(kOutside, 2);
    // The same pointer as before the fade began: the touch has not put another transition in its
    // place.
    EXPECT_EQ(director()->getRunningScene(), leavingTo);
    EXPECT_GT(framesUntilLogin(60), 0);
}

TEST_F(HealthTip, LeavingEmptiesTheEngineCaches) {
    start();
    engine::Texture2D* unused = engine::TextureCache::getInstance()->addImage("loading_start.png");
    ASSERT_NE(unused, nullptr);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(unused, engine::Rect(0, 0, 4, 4)), "left_over.png");
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(), "left_over");
    step(1);  // the caches alone hold them now
    tap(kOutside);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("left_over"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u) << "the scene's own images were let go";
}

TEST_F(HealthTip, TheLoginSceneIsRecordedOnlyWhileItRuns) {
    ASSERT_EQ(LoginScene::last_login_scene, nullptr);
    // The argument comes back from isAutoLogin, false here and true when the health tip leads on.
    director()->runWithScene(LoginScene::createScene(false));
    step(1);
    LoginScene* running = LoginScene::last_login_scene;
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->isAutoLogin());
    EXPECT_EQ(director()->getRunningScene()->getSceneName(), "LoginScene");
    auto* other = engine::Scene::create();
    other->addChild(engine::Layer::create());
    director()->replaceScene(other);
    step(1);
    // The record has to be cleared when the scene goes, or it would point to a freed object.
    EXPECT_EQ(LoginScene::last_login_scene, nullptr);

    // Made but never shown: the record goes with it.
    LoginScene::createScene(true);
    // Creating the scene already sets the record, before it has ever been shown.
    EXPECT_NE(LoginScene::last_login_scene, nullptr);
    step(1);  // the release pool lets it go
    EXPECT_EQ(LoginScene::last_login_scene, nullptr);
}

}  // namespace
