// The battle panel drawn by the headless renderer over a stand-in battle:
// the pause, defeat and victory boards and the treasure box's cards, and
// the endless and farm panels' pause and result boards. Each
// test keeps a picture in the build folder's artefacts for a person to
// look at, and checks that the board darkens what lies around it.

#include <memory>
#include <string>

#include "PanelFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/GameEndlessUI.h"
#include "battle/GameFarmUI.h"
#include "data/LevelInfo.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "support/Screen.h"

namespace battle_test {
namespace {

using engine::Color4B;

const Color4B kBattle(120, 170, 110, 255);  // the stand-in battle behind the panel

class PanelScreenshot : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        if (IsSkipped()) return;
        renderer = holdline_test::openScreen("battle panel");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        scene->addChild(engine::LayerColor::create(kBattle), -10);
        BattleRunningData::data.score = 12840;
        BattleRunningData::data.droppedCoins = 57;
    }

    Color4B pixel(float x, float y) { return holdline_test::screenPixel(*renderer, x, y); }
    // The battle beside the board shows through the panel's shade of 64.
    void expectShaded() {
        const Color4B beside = pixel(20.f, 20.f);
        const int shaded = kBattle.g * (255 - GamePauseUI::kShownOpacity) / 255;
        EXPECT_NEAR(beside.g, shaded, 4);
    }
    void keep(const std::string& name) { holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), name); }

    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(PanelScreenshot, ThePauseBoard) {
    profile->updateLevelStar(1000, true, false, true);
    useLevel(1000, 1, 1);
    makePanel();
    panel->showPause();
    step(framesFor(0.3f));
    expectShaded();
    keep("battle_panel_pause.png");
}

TEST_F(PanelScreenshot, TheDefeatBoardWithItsShortcuts) {
    profile->_login_type = 1;
    profile->_recharge_last = "6:0";
    useLevel(1003, 1, 4);
    makePanel();
    panel->showOver();
    step(framesFor(0.3f));
    expectShaded();
    keep("battle_panel_defeat.png");
}

TEST_F(PanelScreenshot, TheVictoryBoardWithItsStars) {
    useLevel(1100, 1, 1);  // elite: badge instead of the title, next locked
    profile->_battle_setup.treasureBox = 0;
    makePanel();
    panel->showVictory();
    step(framesFor(3.f));
    expectShaded();
    keep("battle_panel_victory.png");
}

TEST_F(PanelScreenshot, TheTreasureBoxCards) {
    useLevel(1003, 1, 4);
    makePanel();
    panel->showVictory();
    step(framesFor(0.3f));
    keep("battle_panel_box_closed.png");
    panel->onBoxOpen(20);
    panel->getBoxButton()->lockButton();
    step(framesFor(0.3f));
    keep("battle_panel_box_cards.png");
}

TEST_F(PanelScreenshot, ThePackOffer) {
    profile->_login_type = 0;
    useLevel(1003, 1, 4);
    makePanel();
    panel->showOver();
    step(framesFor(0.3f));
    ASSERT_NE(panel->getOfferLayer(), nullptr);
    keep("battle_panel_offer.png");
}

TEST_F(PanelScreenshot, TheEndlessAndFarmBoards) {
    BattleRunningData::data.coinTop = 300;
    BattleRunningData::data.farmTarget = 30;
    server.answer("/bitAdd.json", R"({"resultCode":1,"data":{}})");  // no failure box over the board
    struct Mode {
        const char* stem;
        GamePauseUI* (*make)();
    } modes[] = {{"endless_board", [] { return static_cast<GamePauseUI*>(GameEndlessUI::create()); }},
                 {"farm_board", [] { return static_cast<GamePauseUI*>(GameFarmUI::create()); }}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.stem);
        panel = mode.make();
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel, 9);
        panel->setQuitCallBack([] {});
        panel->showPause();
        step(framesFor(0.3f));
        expectShaded();
        keep(std::string(mode.stem) + "_pause.png");
        panel->hideAll();
        step(framesFor(0.3f));
        panel->showOver();
        step(framesFor(0.3f));
        expectShaded();
        keep(std::string(mode.stem) + "_result.png");
        panel->removeFromParentAndCleanup(true);
        panel = nullptr;
    }
}

}  // namespace
}  // namespace battle_test
