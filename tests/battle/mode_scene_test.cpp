// The endless, farm and trial battle scenes started as the character
// selector starts them: their HUD views and panels, the farm's end once its
// target is spawned, the way back to the mode's lobby (logged in) or
// through the re-login scene (offline), and the trial's end without a
// result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeBattleFixture.h"
#include "battle/EnemyWave.h"
#include "battle/GameEndlessUI.h"
#include "battle/GameFarmUI.h"
#include "battle/GamePlayUI.h"
#include "battle/GameTrailUI.h"
#include "data/DataController.h"
#include "login/LoginScene.h"
#include "login/ReLoginScene.h"
#include "menu/MenuEndlessPage.h"
#include "menu/MenuFarmPage.h"
#include "menu/MenuMainPage.h"
#include "menu/MenuScene.h"
#include "ui/LoadingMask.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"
#include "weapons/WeaponController.h"

namespace battle_test {
namespace {

// Adds the steps these tests share: reading the farm's end mark, quitting through the pause board
// and waiting for a scene by name.
class ModeScene : public ModeBattleFixture {
protected:
    static EnemyWave* wave(size_t i) { return EnemyWave::currentBattleList.at(i); }
    // The farm's own end leaves this special index behind. A level that merely runs out of waves
    // does not, so the mark tells the two ways of ending apart.
    bool farmEnded() const { return battle->nextWaveIndex == BattleScene::kClearingIndex; }
    // The pause board's quit, confirmed.
    void quitFromPause() {
        // Goes through the buttons as a player would, with 0.3 s after each of the first two
        // presses for the board and then the question to come up. The assert leaves just this
        // helper when it fails, so callers still wait for the scene they expect.
        press(battle->hud->getPauseButton());
        step(framesFor(0.3f));
        press(battle->pauseUI->getPauseButtons()[0]);
        step(framesFor(0.3f));
        ASSERT_TRUE(boxShows(DataController::readStrFromId("10104")));
        press(TheMessageBox::getInstance()->getConfirmButton());
    }
    // The limit is turned into frames, so it measures stepped game time and not the time the test
    // takes to run.
    bool waitForScene(const std::string& name, float seconds) {
        return waitUntil([&name] { return sceneName() == name; }, framesFor(seconds));
    }
};

// --- endless ------------------------------------------------------------------------

TEST_F(ModeScene, EndlessHidesTheEnemyCounterAndEndsOnOneResultBoard) {
    writeLevel("mode_endless", level({formation(0, 3)}));
    for (bool victory : {false, true}) {
        SCOPED_TRACE(victory ? "victory" : "defeat");
        ASSERT_NE(startEndless(1, "mode_endless"), nullptr);
        ASSERT_NE(dynamic_cast<EndlessScene*>(battle), nullptr);
        ASSERT_NE(dynamic_cast<GameEndlessUI*>(battle->pauseUI), nullptr);
        untilActive();
        run(2);
        EXPECT_FALSE(battle->hud->getEnemyView()->isVisible()) << "still hidden once in play";
        EXPECT_TRUE(battle->hud->getEndlessMark()->isVisible());
        EXPECT_EQ(battle->pauseUI->getPauseButtons()[2], battle->pauseUI->getPauseButtons()[1]) << "no restart";

        // Cleared right before the end is brought about, so the music and the effect checked below
        // belong to this ending and not to the start or the previous round.
        engine::AudioEngine::getInstance()->clearRecord();
        // Victory is played out by killing until the run stops, while defeat takes far more health
        // in one step than the player can have. Both must lead to the over board, and the music
        // alone tells them apart.
        if (victory)
            ASSERT_TRUE(killUntil([this] { return !battle->running; }, framesFor(10.f)));
        else
            BattleRunningData::data.changeHP(-1e6f);
        ASSERT_TRUE(waitUntil([this] { return boardUp(&GamePauseUI::getOverBoard); }, framesFor(2.f)));
        EXPECT_FALSE(battlePanel()->getVictoryBoard()->isVisible());
        EXPECT_TRUE(heard(victory ? "bgm_victory" : "bgm_defeated"));
        EXPECT_TRUE(heard("ost/sfx/sfx_user_dead.mp3"));
        const std::array<ClickButton*, 3> slots = battlePanel()->getOverButtons();
        EXPECT_TRUE(slots[0] == slots[1] && slots[1] == slots[2]) << "OK is the only button";
    }
}

// --- farm -------------------------------------------------------------------------------

TEST_F(ModeScene, TheFarmTargetIsTheEnemyCountAndStopsTheSpawningInItsFrame) {
    // Walkers every 0.5 s for 10 s, and a later wave the farm never reaches.
    writeLevel("mode_farm", level({stream(0, 20, 10000), formation(8000, 4)}));
    // The target of 5 lies well below the 24 enemies of the level. With a walker due every 0.5 s
    // the fifth comes after about 2.5 s, long before the second wave begins at 8 s.
    ASSERT_NE(startFarm(1, "mode_farm", [] { BattleRunningData::data.setFarm(5); }), nullptr);
    ASSERT_NE(dynamic_cast<GameFarmUI*>(battle->pauseUI), nullptr);
    EXPECT_EQ(BattleRunningData::data.totalEnemies, 5) << "the target replaces the level's total";
    EXPECT_EQ(BattleRunningData::data.enemiesLeft, 5);
    untilActive();
    run(1);
    EXPECT_EQ(battle->hud->getEnemyView()->getNumber(), 5);
    EXPECT_TRUE(battle->hud->getEnemyView()->isVisible());

    int frames = 0;
    // The end mark is checked before each frame is run, and the loop stops right after the frame
    // that brings the fifth enemy. The checks below therefore see the state of that very frame.
    for (; frames < framesFor(20.f) && BattleRunningData::data.spawnedEnemies < 5; ++frames) {
        EXPECT_FALSE(farmEnded()) << "before the target, frame " << frames;
        run(1);
    }
    ASSERT_EQ(BattleRunningData::data.spawnedEnemies, 5);
    EXPECT_TRUE(farmEnded()) << "in the frame the target was reached";
    EXPECT_TRUE(battle->activeWaves.empty());
    EXPECT_TRUE(battle->isScheduled(BattleScene::kVictoryCheckKey));

    // Twelve seconds pass both the 8 s begin of the second wave and the 10 s length of the first,
    // so either one would show up in the count if it were still running.
    run(framesFor(12.f));  // past the later wave's begin
    EXPECT_EQ(BattleRunningData::data.spawnedEnemies, 5) << "no wave spawns or starts again";
    EXPECT_EQ(living(), 5);

    // A later farm step changes nothing: a wave put back stays as it is.
    battle->activeWaves.push_back(wave(1));
    // The step is called by hand with the target already reached. If the end ran a second time it
    // would empty the list again, and the wave put back would be gone.
    battle->modeStep();
    EXPECT_EQ(battle->activeWaves.size(), 1u);
    // The wave added by hand is taken out again, so the field can be cleared and the run can
    // finish in the normal way.
    battle->activeWaves.clear();

    ASSERT_TRUE(killUntil([this] { return !battle->running; }, framesFor(10.f)));
    ASSERT_TRUE(waitUntil([this] { return boardUp(&GamePauseUI::getOverBoard); }, framesFor(2.f)));
}

// The eight enemies come together, so the count jumps from 0 to 8 and is never exactly 5. The end
// has to react to a target that is reached or passed, and it must not cut the formation short.
TEST_F(ModeScene, AFormationCrossingTheTargetSpawnsAllItsPoints) {
    writeLevel("mode_cross", level({formation(0, 8)}));
    ASSERT_NE(startFarm(1, "mode_cross", [] { BattleRunningData::data.setFarm(5); }), nullptr);
    untilActive();
    run(2);
    EXPECT_EQ(BattleRunningData::data.spawnedEnemies, 8);
    EXPECT_EQ(living(), 8);
    EXPECT_TRUE(farmEnded());
}

TEST_F(ModeScene, AFarmTargetOfZeroEndsTheSpawningInTheFirstFrameOfPlay) {
    writeLevel("mode_zero", level({formation(500, 3)}));
    ASSERT_NE(startFarm(1, "mode_zero", [] { BattleRunningData::data.setFarm(0); }), nullptr);
    untilActive();
    // No frame of play has been run yet, so a target of 0 is already met by 0 spawned enemies but
    // not yet acted upon. The next single frame does that, ahead of the formation due at 0.5 s.
    EXPECT_FALSE(farmEnded());
    run(1);
    EXPECT_TRUE(farmEnded());
    // Two seconds go well past the 0.5 s begin of the formation, so an empty field shows that it
    // was dropped and not just late.
    run(framesFor(2.f));
    EXPECT_EQ(living(), 0) << "no wave started";
    EXPECT_TRUE(waitUntil([this] { return boardUp(&GamePauseUI::getOverBoard); }, framesFor(8.f)))
        << "the empty field ends the run";
}

TEST_F(ModeScene, AFarmLevelSpawningFewerEndsLikeACampaignLevel) {
    writeLevel("mode_few", level({formation(0, 3)}));
    // With 3 enemies in the level a target of 50 cannot be met, so the run has to end by the
    // ordinary check for an empty field.
    ASSERT_NE(startFarm(1, "mode_few", [] { BattleRunningData::data.setFarm(50); }), nullptr);
    untilActive();
    run(2);
    ASSERT_EQ(living(), 3);
    EXPECT_TRUE(battle->isScheduled(BattleScene::kVictoryCheckKey))
        << "every wave started and none active: the field is checked";
    EXPECT_FALSE(farmEnded()) << "the farm end never ran";
    ASSERT_TRUE(killUntil([this] { return !battle->running; }, framesFor(10.f)));
    // Asked again after the run has stopped, since the ordinary victory must not set the farm's
    // mark either.
    EXPECT_FALSE(farmEnded());
    ASSERT_TRUE(waitUntil([this] { return boardUp(&GamePauseUI::getOverBoard); }, framesFor(8.f)));
    EXPECT_TRUE(heard("bgm_victory"));
}

// --- leaving ----------------------------------------------------------------------------

TEST_F(ModeScene, LoggedInTheRunReturnsToItsLobbyAtTheDifficultyPlayed) {
    writeLevel("mode_leave", level({formation(0, 2)}));
    server.answer("/bitAdd.json", R"({"resultCode":1,"data":{}})");
    // The lobby opens at the score multiplier held when the run is left, not at the difficulty
    // passed to the start. The third case starts at 3, has the multiplier set to 2 during play and
    // must come back to 2. The first two leave it alone and return to 3.
    struct Case {
        bool endless;
        int difficulty;
        int laterMultiplier;  // written during the run; 0 leaves it
        int lobbyDifficulty;
    } cases[] = {{true, 3, 0, 3}, {false, 3, 0, 3}, {true, 3, 2, 2}, {false, 1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endless ? "endless " : "farm ") + std::to_string(c.difficulty) + " then " +
                     std::to_string(c.laterMultiplier));
        // Set anew in each round. The value 0 stands for a logged-in player here, while the
        // offline tests use -1.
        profile->_login_type = 0;
        ASSERT_NE(c.endless ? startEndless(c.difficulty, "mode_leave") : startFarm(c.difficulty, "mode_leave"),
                  nullptr);
        untilActive();
        if (c.laterMultiplier) BattleRunningData::data.scoreMultiplier = c.laterMultiplier;
        quitFromPause();
        ASSERT_TRUE(waitForScene("MenuScene", 10.f));
        run(framesFor(0.5f));
        MenuScene* menu = MenuScene::getInstance();
        ASSERT_NE(menu, nullptr);
        if (c.endless) {
            // The page's type shows which lobby was opened, and its difficulty is read only after
            // that cast has succeeded.
            auto* page = dynamic_cast<MenuEndlessPage*>(menu->_current_page);
            ASSERT_NE(page, nullptr) << "the endless lobby";
            EXPECT_EQ(page->_difficulty, c.lobbyDifficulty);
        } else {
            auto* page = dynamic_cast<MenuFarmPage*>(menu->_current_page);
            ASSERT_NE(page, nullptr) << "the farm lobby";
            EXPECT_EQ(page->_difficulty, c.lobbyDifficulty);
        }
        // The menu has taken the battle's place, so the pointer is dropped before the next round
        // starts a new one.
        battle = nullptr;
    }
}

TEST_F(ModeScene, OfflineTheRunLeavesThroughTheReLoginSceneForTheLogin) {
    writeLevel("mode_offline", level({formation(0, 2)}));
    for (bool endless : {true, false}) {
        SCOPED_TRACE(endless ? "endless" : "farm");
        profile->_login_type = -1;
        ASSERT_NE(endless ? startEndless(1, "mode_offline") : startFarm(1, "mode_offline"), nullptr);
        untilActive();
        // Kept for comparison alone. The wait below stops at the first running scene that differs
        // from it, so a transition scene put in between would be caught there instead of the
        // re-login scene.
        engine::Scene* battleScene = director()->getRunningScene();
        quitFromPause();
        ASSERT_TRUE(waitUntil([battleScene] { return director()->getRunningScene() != battleScene; }, framesFor(10.f)));
        engine::Scene* bounce = director()->getRunningScene();
        EXPECT_EQ(sceneName(), "ReLoginScene") << "no transition in between";
        EXPECT_EQ(MenuScene::getInstance(), nullptr) << "no menu on the way";
        LoadingMask* mask = LoadingMask::getInstance();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getParent(), bounce) << "a curtain of its own";
        step(framesFor(LoadingMask::kCurtainFade) + 1);
        EXPECT_EQ(mask->getOpacity(), 0) << "the curtain opened";

        // 1.2 s on the empty scene, then the 0.5 s fade.
        step(framesFor(ReLoginScene::kWait) - framesFor(LoadingMask::kCurtainFade) - 2);
        EXPECT_EQ(director()->getRunningScene(), bounce);
        // One second leaves room for the last frame of the wait and the 0.5 s fade.
        ASSERT_TRUE(waitForScene("LoginScene", 1.f));
        battle = nullptr;
    }
}

TEST_F(ModeScene, TheAfterQuitGuardFadesIntoTheReLoginScene) {
    writeLevel("mode_guard", level({formation(0, 2)}));
    ASSERT_NE(startEndless(1, "mode_guard"), nullptr);
    profile->_login_type = -1;
    // Called directly, without the pause board. This way out goes through a fade, unlike the
    // confirmed quit, which puts the re-login scene up at once.
    battle->afterQuit();
    step(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director()->getRunningScene());
    // After one step the fade may be running already or still be waiting as the next scene, and
    // either is accepted.
    if (!fade) fade = dynamic_cast<engine::TransitionFade*>(director()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    ASSERT_TRUE(waitForScene("ReLoginScene", 1.f));
    battle = nullptr;
}

// --- trial ------------------------------------------------------------------------------

TEST_F(ModeScene, TheTrialHasItsViewAndDoesNotPauseOnTheForegroundHook) {
    writeLevel("mode_trial", level({formation(0, 2)}));
    ASSERT_NE(startTrail("mode_trial"), nullptr);
    ASSERT_NE(dynamic_cast<GameTrailUI*>(battle->pauseUI), nullptr);
    EXPECT_EQ(battle->hud->getPauseButton(), nullptr) << "the trial view";
    untilActive();
    // Calls the hook that runs when the game returns to the foreground. The trial has no pause
    // button, and the run must go on without being halted.
    UserInfo::doResumeCall();
    run(framesFor(0.5f));
    EXPECT_FALSE(battle->halted);
    EXPECT_TRUE(battle->running);
}

TEST_F(ModeScene, ATrialLostOrWonQuitsToTheHomePageWithoutABoard) {
    writeLevel("mode_trial_end", level({formation(0, 4)}));
    for (bool victory : {false, true}) {
        SCOPED_TRACE(victory ? "victory" : "defeat");
        ASSERT_NE(startTrail("mode_trial_end"), nullptr);
        untilActive();
        // Puts the finger down so that the gun is firing when the run ends. The assert makes sure
        // of it, as the check that firing stops would otherwise prove nothing.
        sweepFrame();  // the finger aims
        ASSERT_TRUE(WeaponController::_running_controller->isFiring());
        const int goldBefore = profile->_gold;
        if (victory) {
            lift();
            ASSERT_TRUE(killUntil([this] { return !battle->running; }, framesFor(10.f)));
        } else {
            BattleRunningData::data.changeHP(-1e6f);
            // No frame is stepped after the health change, so the release of the gun and the new
            // time scale must both happen within that call.
            EXPECT_FALSE(WeaponController::_running_controller->isFiring()) << "the finger let go";
            // The battle itself let go of the finger, so the fixture's own record of it is brought
            // into line, where the victory branch uses lift.
            fingerDown = false;
            EXPECT_FLOAT_EQ(LogicTimer::logicScale, 2.f) << "quitting at once";
        }
        ASSERT_TRUE(waitForScene("MenuScene", 15.f));
        EXPECT_EQ(profile->_gold, goldBefore) << "no result paid";
        run(framesFor(0.5f));
        ASSERT_NE(MenuScene::getInstance(), nullptr);
        EXPECT_NE(dynamic_cast<MenuMainPage*>(MenuScene::getInstance()->_current_page), nullptr);
        battle = nullptr;
    }
}

}  // namespace
}  // namespace battle_test
