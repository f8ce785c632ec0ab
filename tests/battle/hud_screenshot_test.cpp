// A picture of the battle HUD over a test battle, drawn by the renderer:
// the low-HP overlay pulsing, the combo board up, the second gun selected.
// Kept in the build folder's artefacts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Screenshot.h"

namespace {

using engine::Vec2;

class HudPicture : public hud_test::HudFixture {
protected:
    void TearDown() override {
        HudFixture::TearDown();
        renderer.reset();
    }
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(HudPicture, ScreenshotOfTheHudOverABattle) {
    engine::GLView* view = engine::GLView::createWithFrameSize("hud", engine::Size(640.f, 1136.f));
    view->setDesignResolutionSize(640.f, 1136.f, engine::ResolutionPolicy::ShowAll);
    director()->setOpenGLView(view);
    renderer = engine::GLRenderer::create();
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    director()->setRenderer(renderer.get());

    scene->addChild(engine::LayerColor::create(engine::Color4B(70, 74, 66, 255)), -20);
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}, {2, gunData(0, 2, 301)}});
    tap(onScreen(slotButton(1)));
    BattleRunningData::data.score = 4321;
    BattleRunningData::data.enemiesLeft = 17;
    BattleRunningData::data.droppedCoins = 250;
    BattleRunningData::data.fury = 0.6f;
    BattleRunningData::data.changeHP(-780);  // a hit: the combo starts again
    BattleRunningData::data.combo = 25;
    run(0.6f);  // the pulse at its lowest, half covering
    ASSERT_TRUE(hud->isLowHpAlarm());
    ASSERT_TRUE(hud->getComboBoard()->isVisible());

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readScreen(&rgba, &w, &h));
    ASSERT_EQ(w, 640);
    auto pixel = [&](int x, int y) { return &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]; };
    const uint8_t* bare = pixel(320, 700);  // open field under the red overlay
    EXPECT_FALSE(bare[0] == 70 && bare[1] == 74 && bare[2] == 66) << "the overlay tints the field";
    const uint8_t* board = pixel(30, 10);
    EXPECT_FALSE(board[0] == 70 && board[1] == 74 && board[2] == 66) << "the bottom board is drawn";

    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::filesystem::path out = std::filesystem::path(build) / "artefacts";
    std::filesystem::create_directories(out);
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot((out / "battle_hud.png").string(), &error)) << error;
}

}  // namespace
