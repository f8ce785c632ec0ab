// Whole endless and farm runs on the sample package's own rows and levels,
// played with the sweeping aim from the mode scene to its result board and,
// offline, back through the re-login scene to the login scene.

#include <gtest/gtest.h>

#include <string>

#include "ModeBattleFixture.h"
#include "battle/BattleRunningData.h"
#include "data/DataController.h"
#include "engine/Clock.h"
#include "login/LoginScene.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace battle_test {
namespace {

struct RunCase {
    const char* name;
    bool endless;
    int (BattleRunningData::*gold)() const;
    int (BattleRunningData::*coins)() const;
};

class ModeRun : public ModeBattleFixture {};

TEST_F(ModeRun, SampleRunsEndOnTheirBoardAndLeaveThroughTheReLoginScene) {
    const RunCase cases[] = {{"endless", true, &BattleRunningData::getGoldEndless, &BattleRunningData::getCoinEndless},
                             {"farm", false, &BattleRunningData::getGoldFarm, &BattleRunningData::getCoinFarm}};
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        profile->_login_type = -1;
        ASSERT_NE(c.endless ? startEndless(1) : startFarm(1), nullptr);
        if (!c.endless) {
            EXPECT_EQ(BattleRunningData::data.totalEnemies, FarmInfo::getInfoByType(2).maxMonster);
        }
        untilActive();
        ASSERT_TRUE(sweepUntil([this] { return boardUp(&GamePauseUI::getOverBoard); }, 60 * 120))
            << "no result within two minutes";
        lift();
        EXPECT_GT(BattleRunningData::data.getScore(), 0) << "the gun killed";
        GamePauseUI* board = battlePanel();
        EXPECT_EQ(board->getOverScore()->getNumber(), BattleRunningData::data.getScore());
        EXPECT_EQ(board->getOverGold()->getNumber(), (BattleRunningData::data.*c.gold)());
        EXPECT_GT((BattleRunningData::data.*c.coins)(), 0);

        // Offline the upload fails and the profile says so over the board.
        ASSERT_TRUE(waitUntil([] { return boxShows(DataController::readStrFromId("10136")); }, framesFor(1.f)));
        step(framesFor(0.3f));
        press(TheMessageBox::getInstance()->getOkButton());
        step(framesFor(0.3f));
        press(board->getOverButtons()[0]);
        ASSERT_TRUE(waitUntil([] { return runningSceneName() == "ReLoginScene"; }, framesFor(20.f)));
        battle = nullptr;
        EXPECT_EQ(engine::Clock::liveWorkers(), 0u) << "every worker of the battle has ended";
        ASSERT_TRUE(waitUntil([] { return runningSceneName() == "LoginScene"; }, framesFor(2.f)));
        step(framesFor(1.f));
    }
}

}  // namespace
}  // namespace battle_test
