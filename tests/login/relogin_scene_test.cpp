// The re-login scene: an empty screen for 1.2 s, then the cached art goes
// and the login scene fades in with the flag the bounce was made with.

#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "login/LoginScene.h"
#include "login/ReLoginScene.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// The login scene that follows runs its start-up chain (install, load, a
// discovery that fails) in a folder of the test's own.
class ReLogin : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(tmp.string()));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::AnimationCache::destroyInstance();
    }
    holdline_test::LogCapture quiet;  // the login scene's art is not in this test's package
    holdline_test::TempDir tmp{"relogin"};
};

TEST_F(ReLogin, TheLoginSceneGetsTheFlagTheBounceWasMadeWith) {
    for (bool autoLogin : {true, false}) {
        director()->reset();
        director()->runWithScene(ReLoginScene::createScene(autoLogin));
        step(120);
        ASSERT_NE(LoginScene::last_login_scene, nullptr) << autoLogin;
        EXPECT_EQ(LoginScene::last_login_scene->isAutoLogin(), autoLogin);
        // Either way the offline transport ends its start-up at the error panel.
        EXPECT_EQ(LoginScene::last_login_scene->getPanelHolder()->getPositionX(), 640.f) << autoLogin;
    }
}

TEST_F(ReLogin, WaitsOnAnEmptyScreenThenDropsTheCachesAndFadesIntoTheLoginScene) {
    engine::Scene* bounce = ReLoginScene::createScene(true);
    ASSERT_NE(bounce, nullptr);
    director()->runWithScene(bounce);
    engine::Texture2D* texture = engine::Texture2D::createEmpty(8, 8, engine::PixelFormat::RGBA8888, "left_over");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, 8, 8)), "left_over.png");
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(), "left_over");

    step(71);  // 1.18 s
    EXPECT_EQ(director()->getRunningScene(), bounce);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 1u);

    step(2);  // past 1.2 s: the fade starts
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("left_over"), nullptr);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director()->getRunningScene());
    if (!fade) fade = dynamic_cast<engine::TransitionFade*>(director()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);

    step(40);
    ASSERT_NE(LoginScene::last_login_scene, nullptr);
    EXPECT_TRUE(LoginScene::last_login_scene->isAutoLogin());
}

}  // namespace
