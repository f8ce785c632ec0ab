// The victory board: gold, the next button, the pack offer, the stars
// tested, recorded and lit one after another, the shortcuts and the battle
// clocks, and a second victory after a restart.

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "barracks/MenuShopPage.h"
#include "data/LevelInfo.h"
#include "tasks/MenuTaskPage.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"

namespace battle_test {
namespace {

// Star condition 1 always holds; 2 fails once the player was hit.
constexpr int kWon = 1;
constexpr int kLost = 2;
constexpr int kStar = 4000;  // a level of the test's own

// Each test first describes its level with useStars, or with addLevel and useLevel, then builds
// the panel with makePanel, and only then wins. The order counts, because the stars, the next
// level and the box are set up before the panel that shows them exists.
class VictoryBoard : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // A skip in the base set-up returns from that function only, so the derived one has to ask
        // and return as well, or it would go on in a test that is already skipped.
        if (IsSkipped()) return;
        // With the hit mark set, condition kLost fails. Without this line a star given as false in
        // useStars would be won like the others.
        BattleRunningData::data.hitMark = true;
    }
    // A level without a box whose three conditions hold as given.
    void useStars(bool s1, bool s2, bool s3, int id = kStar) {
        addLevel(1000, id, 0, {1001}, {s1 ? kWon : kLost, s2 ? kWon : kLost, s3 ? kWon : kLost});
        // This relies on addLevel putting the new level at the end of the list, so nothing may be
        // added between the two lines.
        LevelInfo::infoList.back().treasurebox = 0;  // also for the set-up of a restart
        useLevel(id);
    }
    // Runs the victory to the point where the board stands in place: it takes 0.2 s to slide in,
    // and the extra frame absorbs rounding in the number of frames.
    void win() {
        panel->showVictory();
        step(framesFor(0.2f) + 1);
    }
    // Counts over the whole test and not since the last call, so a second victory adds to the
    // stars of the first.
    int starSounds() { return countOf(effectsPlayed(), "ost/sfx/sfx_star.mp3"); }
};

TEST_F(VictoryBoard, WithoutABoxTheBoardComesAtOnceWithScoreAndGold) {
    useStars(true, true, true);
    BattleRunningData::data.score = 4000;
    BattleRunningData::data.droppedCoins = 35;
    const int gold = BattleRunningData::data.getGoldLevel();
    // Guards the gold checks below: if the level added nothing to the 35 dropped coins, a board
    // showing only those coins would pass too.
    ASSERT_GT(gold, 35);
    makePanel();
    panel->showVictory();
    // These checks come before any step, so they show that without a box the board is chosen and
    // touches are accepted within showVictory itself.
    EXPECT_TRUE(panel->getTouchListener()->isEnabled());
    EXPECT_EQ(panel->getCurrentBoard(), panel->getVictoryBoard());
    EXPECT_TRUE(panel->getVictoryBoard()->isVisible());
    step(framesFor(0.2f) + 1);
    EXPECT_EQ(panel->getVictoryBoard()->getPosition(), engine::Vec2(width() / 2, height() / 2));
    EXPECT_EQ(panel->getOpacity(), GamePauseUI::kShownOpacity);
    EXPECT_EQ(panel->getVictoryScore()->getNumber(), 4000);
    EXPECT_EQ(panel->getVictoryGold()->getNumber(), gold);
    // The 1000 is the gold the profile holds before the win, so the level's gold must be paid in
    // exactly once.
    EXPECT_EQ(profile->_gold, 1000 + gold);
    for (ClickButton* button : panel->getVictoryButtons()) EXPECT_FALSE(button->isLocked());
    EXPECT_EQ(panel->getBoxHolder()->getChildrenCount(), 0u);
}

TEST_F(VictoryBoard, NextIsLockedForAnEliteLevelAndForTheLastLevel) {
    struct Case {
        const char* what;
        int type;
        std::vector<int> next;
        bool locked;
    };
    // Raised before each use, giving levels 4101, 4102 and 4103, so no case meets a level or a
    // record of another.
    int id = 4100;
    for (const Case& c : {Case{"normal", 0, {1001}, false}, Case{"elite", 1, {1001}, true},
                          Case{"no next level", 0, {}, true}}) {
        SCOPED_TRACE(c.what);
        addLevel(1000, ++id, c.type, c.next);
        useLevel(id);
        // These levels don't go through useStars, so the box is taken out of the running set-up
        // instead. With a box the board would not come at once and win would step too little.
        profile->_battle_setup.treasureBox = 0;
        makePanel();
        win();
        EXPECT_EQ(panel->getVictoryButtons()[1]->isLocked(), c.locked);
        if (!c.locked) {
            press(panel->getVictoryButtons()[1]);
            EXPECT_EQ(calls, std::vector<std::string>{"next"});
        }
        calls.clear();
        // The old panel has to leave before the next case builds its own.
        panel->removeFromParent();
    }
}

TEST_F(VictoryBoard, TwoLevelsOfferThePackUntilTheirFirstStar) {
    profile->_login_type = 0;
    struct Case {
        int level;
        bool starBefore;
        bool offer;
    };
    // Level 1009 is the control that gets no offer even without a star. The starless 1015 must
    // stay ahead of the starred one: the cases share a profile, and a star recorded earlier would
    // break the assertion on star1.
    for (const Case c : {Case{1015, false, true}, Case{1008, false, true}, Case{1015, true, false},
                         Case{1009, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.starBefore ? " with its star" : ""));
        addLevel(1000, c.level, 0, {1001});
        useLevel(c.level);
        profile->_battle_setup.treasureBox = 0;
        if (c.starBefore) profile->updateLevelStar(c.level, true, false, false);
        ASSERT_EQ(profile->getLevelDataById(c.level).star1, c.starBefore);
        makePanel();
        win();
        EXPECT_EQ(panel->getOfferLayer() != nullptr, c.offer);
        panel->removeFromParent();
    }
}

TEST_F(VictoryBoard, StarsAreTestedRecordedAndMarkedOnThePauseBoard) {
    struct Case {
        bool s1, s2, s3;
    };
    int id = 4200;
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.s1) + std::to_string(c.s2) + std::to_string(c.s3));
        // A new level for each case, so a star recorded by one case cannot pass for a star of the
        // next, as it could in the second case, where none is won.
        useStars(c.s1, c.s2, c.s3, ++id);
        // Read before the win, so the check below compares with the level's own count and needs no
        // fixed start value.
        const int clears = profile->getLevelDataById(id).clears;
        makePanel();
        win();
        const LevelData record = profile->getLevelDataById(id);
        EXPECT_EQ(record.star1, c.s1);
        EXPECT_EQ(record.star2, c.s2);
        EXPECT_EQ(record.star3, c.s3);
        EXPECT_EQ(record.clears, clears + 1);  // recorded even without a star
        const bool won[3] = {c.s1, c.s2, c.s3};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(frameIs(panel->getPauseStars()[i],
                                won[i] ? "gamepause_ui_star_10.png" : "gamepause_ui_star_0.png"))
                << i;
        panel->removeFromParent();
    }
}

TEST_F(VictoryBoard, WonStarsLightUpOneAfterAnotherWithASound) {
    useStars(true, false, true);
    makePanel();
    panel->showVictory();
    // Steps on from where the last call stopped. The times add up: 0.55, 0.65, 1.05, 1.45 and
    // finally 2.65 s after showVictory.
    const auto at = [this](float seconds) { step(framesFor(seconds)); };
    at(0.55f);
    EXPECT_EQ(starSounds(), 0);
    at(0.1f);  // 0.65 s
    EXPECT_EQ(starSounds(), 1);
    // The star has left its unlit frame but may still be in its animation, so the final lit frame
    // is checked only at the end.
    EXPECT_FALSE(frameIs(panel->getVictoryStars()[0], "gamepause_ui_star_0.png"));
    at(0.4f);  // 1.05 s: the second star is lost
    // The count stays at one: the lost star makes no sound, and the third has not come early to
    // fill the gap.
    EXPECT_EQ(starSounds(), 1);
    at(0.4f);  // 1.45 s
    EXPECT_EQ(starSounds(), 2);
    at(1.2f);  // every animation has ended
    EXPECT_TRUE(frameIs(panel->getVictoryStars()[0], "gamepause_ui_star_10.png"));
    EXPECT_TRUE(frameIs(panel->getVictoryStars()[1], "gamepause_ui_star_0.png"));
    EXPECT_TRUE(frameIs(panel->getVictoryStars()[2], "gamepause_ui_star_10.png"));
}

TEST_F(VictoryBoard, NoStarWonPlaysNoSound) {
    useStars(false, false, false);
    makePanel();
    panel->showVictory();
    // Three seconds lie beyond the 2.65 s by which the test with won stars finds every animation
    // over, so a late sound would be caught too.
    step(framesFor(3.f));
    EXPECT_EQ(starSounds(), 0);
    for (engine::Sprite* star : panel->getVictoryStars()) EXPECT_TRUE(frameIs(star, "gamepause_ui_star_0.png"));
}

TEST_F(VictoryBoard, BothClocksRunTenTimesFasterBehindTheBoard) {
    useStars(true, true, true);
    makePanel();
    win();
    EXPECT_FLOAT_EQ(LogicTimer::logicScale, 10.f);
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale(), 10.f);
}

// With both shortcuts shown they stand at x 115 and 403. One alone moves to the middle, (115 +
// 403) / 2 = 259. The x values of hidden shortcuts are never compared.
TEST_F(VictoryBoard, ShortcutsShowWhatWaitsAndShareTheRow) {
    struct Case {
        const char* what;
        int login;
        bool guide;
        bool task, weapon;
        bool taskShown, weaponShown;
        float taskX, weaponX;
    };
    const std::vector<Case> cases{
        {"both", 0, false, true, true, true, true, 115, 403},
        {"task alone", 1, false, true, false, true, false, 259, 403},
        {"weapon alone", 1, false, false, true, false, true, 115, 259},
        {"none waits", 1, false, false, false, false, false, 115, 403},
        {"offline", -1, false, true, true, false, false, 115, 403},
        {"a tutorial runs", 1, true, true, true, false, false, 115, 403},
    };
    int id = 4300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useStars(true, true, true, ++id);
        profile->_login_type = c.login;
        profile->_recharge_last = "1:0";
        GuideUI::_guide_is_running = c.guide;
        // A finished main task with a weapon reward waits to be claimed;
        // the gold pays for an upgrade or does not.
        profile->_main_tasks.clear();
        if (c.task) profile->_main_tasks.emplace_back(1002, 0, true, false);
        profile->_gold = c.weapon ? 1000000 : 0;
        makePanel();
        win();
        ClickButton* task = panel->getTaskShortcut();
        ClickButton* weapon = panel->getVictoryWeaponShortcut();
        EXPECT_EQ(task->isVisible(), c.taskShown);
        // A hidden shortcut must be locked too, so that it cannot be pressed while out of sight.
        EXPECT_EQ(task->isLocked(), !c.taskShown);
        EXPECT_EQ(weapon->isVisible(), c.weaponShown);
        EXPECT_EQ(weapon->isLocked(), !c.weaponShown);
        if (c.taskShown) {
            EXPECT_EQ(task->getPositionX(), c.taskX);
        }
        if (c.weaponShown) {
            EXPECT_EQ(weapon->getPositionX(), c.weaponX);
        }
        // The item shortcut and the second weapon shortcut stay locked whatever the case, so the
        // victory board unlocks none but its own two.
        EXPECT_TRUE(panel->getItemShortcut()->isLocked());
        EXPECT_TRUE(panel->getOverWeaponShortcut()->isLocked());
        panel->removeFromParent();
    }
}

TEST_F(VictoryBoard, TheTaskShortcutOpensTheDailyTasks) {
    useStars(true, true, true);
    profile->_login_type = 1;
    profile->_recharge_last = "1:0";
    profile->_main_tasks.clear();
    profile->_main_tasks.emplace_back(1002, 0, true, false);
    makePanel();
    win();
    ASSERT_FALSE(panel->getTaskShortcut()->isLocked());
    press(panel->getTaskShortcut());
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    // The first press turns touches off and locks the shortcut, so a second press cannot ask for
    // another quit.
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());
    EXPECT_TRUE(panel->getTaskShortcut()->isLocked());
    // The press only asks to quit. The tab is requested by what runs after the quit, so it can be
    // checked only from here on.
    runAfterQuit();
    EXPECT_EQ(MenuTaskPage::_requested_tab, GamePauseUI::kTaskDailyTab);
    // -1 stands for no request: the task shortcut must leave the shop alone.
    EXPECT_EQ(MenuShopPage::_requested_tab, -1);
}

TEST_F(VictoryBoard, TheWeaponShortcutOpensTheShopsWeapons) {
    useStars(true, true, true);
    profile->_login_type = 1;
    profile->_recharge_last = "1:0";
    // Enough gold for an upgrade, which is what makes the weapon shortcut appear.
    profile->_gold = 1000000;
    makePanel();
    win();
    ASSERT_FALSE(panel->getVictoryWeaponShortcut()->isLocked());
    press(panel->getVictoryWeaponShortcut());
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    runAfterQuit();
    EXPECT_EQ(MenuShopPage::_requested_tab, GamePauseUI::kShopWeaponTab);
}

TEST_F(VictoryBoard, ARestartAndASecondWinShowTheStarsAgainFromUnlit) {
    useStars(true, true, true);
    makePanel();
    panel->showVictory();
    // Long enough for the three stars to sound and reach their lit frames, so the second victory
    // starts from a fully lit board.
    step(framesFor(3.f));
    ASSERT_EQ(starSounds(), 3);
    press(panel->getVictoryButtons()[2]);  // retry: the set-up accepts
    ASSERT_EQ(calls, std::vector<std::string>{"restart"});
    panel->hideAll();  // the battle's restart resumes
    step(framesFor(0.3f));

    panel->showVictory();
    // Checked before any step: showVictory itself must put the stars back to unlit and the board
    // below the screen, or the old result would show while the board slides in.
    for (engine::Sprite* star : panel->getVictoryStars()) EXPECT_TRUE(frameIs(star, "gamepause_ui_star_0.png"));
    EXPECT_EQ(panel->getVictoryBoard()->getPositionY(), -height() / 2);
    step(framesFor(0.5f));
    // Still the three sounds of the first victory, as the first star of the second is not due at
    // 0.5 s.
    EXPECT_EQ(starSounds(), 3);
    for (engine::Sprite* star : panel->getVictoryStars()) EXPECT_TRUE(frameIs(star, "gamepause_ui_star_0.png"));
    step(framesFor(2.5f));
    // Three from each victory, 3 + 3 = 6, so the second win plays its stars in full.
    EXPECT_EQ(starSounds(), 6);
    for (engine::Sprite* star : panel->getVictoryStars()) EXPECT_TRUE(frameIs(star, "gamepause_ui_star_10.png"));
}

}  // namespace
}  // namespace battle_test
