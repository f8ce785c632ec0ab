// A picture of the battle HUD over a test battle, drawn by the renderer:
// the low-HP overlay pulsing, the combo board up, the second gun selected.
// Kept in the build folder's artefacts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "HudFixture.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "support/Screen.h"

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
    renderer = holdline_test::openScreen("hud");
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";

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

    holdline_test::Screen screen;
    ASSERT_TRUE(holdline_test::readScreen(*renderer, &screen));
    ASSERT_EQ(screen.w, 640);
    const uint8_t* bare = screen.pixel(320, 700);  // open field under the red overlay
    EXPECT_FALSE(bare[0] == 70 && bare[1] == 74 && bare[2] == 66) << "the overlay tints the field";
    const uint8_t* board = screen.pixel(30, 10);
    EXPECT_FALSE(board[0] == 70 && board[1] == 74 && board[2] == 66) << "the bottom board is drawn";

    ASSERT_NE(std::getenv("HOLDLINE_BUILD_DIR"), nullptr);
    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "battle_hud.png");
}

}  // namespace
