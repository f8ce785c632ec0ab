// The defeat board: sound, score and gold, the tip, its shortcuts by level
// and login, the pack offer, and the buttons that leave the battle or
// restart it.

#include <algorithm>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "barracks/MenuShopPage.h"
#include "battle/BattleRunningData.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "ui/TheMessageBox.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/MenuMainPage.h"
#include "menu/MenuScene.h"
#include "tasks/MenuTaskPage.h"
#include "ui/NumberView.h"

namespace battle_test {
namespace {

// Drives the defeat board through showOver() and checks what the player sees and which callbacks
// the panel fires. Quitting and restarting show up only as strings in calls, so one panel can be
// pressed several times within a test. The tests named LeavingTheBattle run on this same class
// through an alias, so a change here reaches them too.
class DefeatBoard : public PanelFixture {
protected:
    // Steps 0.2 s of frames and one more after opening, so the tests read the board at its resting
    // place and press buttons that have stopped moving.
    void lose() {
        panel->showOver();
        step(framesFor(0.2f) + 1);
    }
};

TEST_F(DefeatBoard, ShowsScoreAndGoldAddsTheGoldAndPlaysTheSound) {
    useLevel(1002);
    BattleRunningData::data.score = 4000;
    // The expected gold is worked out before the board opens. It must be above zero, or the
    // profile check below would pass with nothing added to the starting 1000.
    const int gold = BattleRunningData::data.getGoldLevelDefeated();
    ASSERT_GT(gold, 0);
    makePanel();
    lose();
    EXPECT_EQ(countOf(effectsPlayed(), "ost/sfx/sfx_user_dead.mp3"), 1);
    EXPECT_EQ(panel->getOverScore()->getNumber(), 4000);
    EXPECT_EQ(panel->getOverGold()->getNumber(), gold);
    EXPECT_EQ(profile->_gold, 1000 + gold);
    EXPECT_EQ(panel->getCurrentBoard(), panel->getOverBoard());
    EXPECT_EQ(panel->getOverBoard()->getPosition(), engine::Vec2(width() / 2, height() / 2));
    // The order of the buttons matters to the later tests: 0 quits, 1 goes to the next level, 2
    // retries.
    EXPECT_FALSE(panel->getOverButtons()[0]->isLocked());
    EXPECT_TRUE(panel->getOverButtons()[1]->isLocked());  // no next level from a defeat
    EXPECT_FALSE(panel->getOverButtons()[2]->isLocked());
}

TEST_F(DefeatBoard, TheTipIsOneOfTheFiveDrawnByTheSharedEngine) {
    makePanel();
    std::vector<bool> seen(5, false);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::seed(seed);
        const int r = engine::Random::randomInt(0, 4);
        seen[r] = true;
        // Seeding again rewinds the engine, so showOver() draws the same number the test just
        // drew. This holds only while the tip is the first draw showOver() makes and uses the
        // range 0 to 4; a draw of 3, for example, must show string 10203.
        engine::Random::seed(seed);
        panel->showOver();
        EXPECT_EQ(panel->getOverTip()->getString(), DataController::readStrFromId(10200 + r)) << seed;
        EXPECT_FALSE(panel->getOverTip()->getString().empty());
        panel->hideAll();
    }
    EXPECT_GE(std::count(seen.begin(), seen.end(), true), 2);  // the seeds reach more than one tip
}

TEST_F(DefeatBoard, ShortcutsNeedALaterLevelAndALogin) {
    struct Case {
        int level;
        int login;
        bool shown;
    };
    // The first field, 1, makes the top-up sum positive, which keeps the pack offer closed.
    profile->_recharge_last = "1:0";  // no offer in the way
    // Each hidden row fails one condition alone: 1001 is too early a level despite the login,
    // while 0 and -1 are not enough of a login at 1002. The shown rows pass both.
    for (const Case c : {Case{1001, 1, false}, Case{1002, 0, false}, Case{1002, -1, false}, Case{1002, 1, true},
                         Case{1003, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.level) + " login " + std::to_string(c.login));
        useLevel(c.level);
        profile->_login_type = c.login;
        makePanel();
        lose();
        for (ClickButton* shortcut : {panel->getItemShortcut(), panel->getOverWeaponShortcut()}) {
            EXPECT_EQ(shortcut->isVisible(), c.shown);
            EXPECT_EQ(shortcut->isLocked(), !c.shown);
        }
        EXPECT_TRUE(panel->getTaskShortcut()->isLocked());
        EXPECT_TRUE(panel->getVictoryWeaponShortcut()->isLocked());
        if (!c.shown) {
            EXPECT_FALSE(panel->getVictoryWeaponShortcut()->isVisible());
        }
        // Each case builds its own panel, so the old one leaves the scene first.
        panel->removeFromParent();
    }
}

TEST_F(DefeatBoard, ThePackOfferOpensForPlayersWhoNeverPaid) {
    struct Case {
        const char* what;
        int level;
        int login;
        const char* recharge;
        bool offer;
    };
    // Login 0 is enough for the offer, unlike the shortcuts, which need 1 or more. The last row
    // expects no offer for "0:5" although its first field is 0; the next test calls pushPayAd()
    // directly and gets an offer for zero sums, so the two ways in are not interchangeable.
    for (const Case& c : {Case{"logged in, no top-up", 1002, 0, "", true},
                          Case{"offline", 1002, -1, "", false},
                          Case{"first levels", 1001, 0, "", false},
                          Case{"first levels logged in", 1000, 1, "", false},
                          Case{"a top-up record", 1002, 1, "0:5", false}}) {
        SCOPED_TRACE(c.what);
        useLevel(c.level);
        profile->_login_type = c.login;
        profile->_recharge_last = c.recharge;
        makePanel();
        lose();
        EXPECT_EQ(panel->getOfferLayer() != nullptr, c.offer);
        panel->removeFromParent();
    }
}

TEST_F(DefeatBoard, TheOfferSumsTheFirstFieldsOfTheTopUps) {
    struct Case {
        const char* recharge;
        bool offer;
    };
    profile->_login_type = 0;
    // Only the number before each colon counts: "0:3;0:9" sums to 0 and "-4:1;4:1" to -4 + 4 = 0,
    // so both get the offer, while "0:1;2:1;" gives 2 and does not. Empty entries add nothing. The
    // last row adds up to 4294967294, which would wrap to -2 in 32 bits.
    for (const Case& c : {Case{"", true}, Case{"0:3;0:9", true}, Case{"-4:1;4:1", true}, Case{";;", true},
                          Case{"6:0", false}, Case{"0:1;2:1;", false},
                          Case{"2147483647:0;2147483647:0", false}}) {  // a sum past the int range
        SCOPED_TRACE(c.recharge);
        profile->_recharge_last = c.recharge;
        makePanel();
        panel->pushPayAd();
        EXPECT_EQ(panel->getOfferLayer() != nullptr, c.offer);
        panel->removeFromParent();
    }
}

TEST_F(DefeatBoard, ClosingTheOfferDropsItsLayerFramesAndTextures) {
    profile->_login_type = 1;
    makePanel();
    panel->pushPayAd();
    engine::LayerColor* layer = panel->getOfferLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 3);
    EXPECT_EQ(layer->getOpacity(), 128);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> keys;
    for (const char* name : {"ad_pay_battle.png", "ad_pay_battle_back.png"}) {
        engine::SpriteFrame* frame = frames->findSpriteFrame(name);
        ASSERT_NE(frame, nullptr) << name;
        // The keys are copied while the frames are still loaded; after closing, the frames can no
        // longer be looked up to reach their textures.
        keys.push_back(frame->getTexture()->getKey());
    }
    // Two different textures, so the check at the end covers both.
    ASSERT_NE(keys[0], keys[1]);
    step(framesFor(0.2f) + 1);  // the sheet has risen

    // The close button, found on the sheet by its look.
    ClickButton* close = nullptr;
    ClickButton* offer = nullptr;
    // Relies on the layer's first child being a full button and on that button's first child being
    // the sheet.
    auto* back = dynamic_cast<ClickButton*>(layer->getChildren().at(0));
    ASSERT_NE(back, nullptr);
    engine::Node* sheet = back->getChildren().at(0);
    for (engine::Node* child : sheet->getChildren())
        if (auto* button = dynamic_cast<ClickButton*>(child)) {
            if (button->getFrameNormal()->getName() == "ad_pay_battle_quit_0.png") close = button;
            if (button->getFrameNormal()->getName() == "ad_pay_battle.png") offer = button;
        }
    ASSERT_TRUE(close && offer);
    EXPECT_EQ(sheet->getPosition(), engine::Vec2(360, 640));
    // The offer's nodes go with this press, so layer, sheet, close and offer must not be used
    // after it.
    press(close);
    EXPECT_EQ(panel->getOfferLayer(), nullptr);
    // A null getter could still leave the layer attached, so the children are searched as well.
    for (engine::Node* child : panel->getChildren()) EXPECT_EQ(dynamic_cast<engine::LayerColor*>(child), nullptr);
    for (const char* name : {"ad_pay_battle.png", "ad_pay_battle_quit_1.png", "ad_pay_battle_back.png",
                             "ad_pay_battle_quit_back.png"})
        EXPECT_EQ(frames->findSpriteFrame(name), nullptr) << name;
    for (const std::string& key : keys) EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(key), nullptr);
    // Closing the offer neither quits nor restarts the battle.
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(frames->findSpriteFrame("gamepause_ui_back.png"), nullptr);  // the battle's own frames stay
}

using LeavingTheBattle = DefeatBoard;

TEST_F(LeavingTheBattle, TheItemShortcutHidesThePanelQuitsAndOpensTheItemShop) {
    profile->_recharge_last = "1:0";
    useLevel(1002);
    profile->_login_type = 1;
    makePanel();
    lose();
    press(panel->getItemShortcut());
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    // Input is cut off in the same press, before the panel has finished hiding, so a second tap
    // cannot ask for another quit.
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());
    for (ClickButton* button : panel->getOverButtons()) EXPECT_TRUE(button->isLocked());
    EXPECT_TRUE(panel->getItemShortcut()->isLocked());
    EXPECT_TRUE(panel->getOverWeaponShortcut()->isLocked());
    step(framesFor(0.2f) + 1);
    EXPECT_FALSE(panel->isVisible());
    // The requested tab is read only after the step that follows the quit has run.
    runAfterQuit();
    EXPECT_EQ(MenuShopPage::_requested_tab, GamePauseUI::kShopItemTab);
    // -1 means no tab was requested.
    EXPECT_EQ(MenuTaskPage::_requested_tab, -1);
}

TEST_F(LeavingTheBattle, TheWeaponShortcutOpensTheShopOnItsWeapons) {
    profile->_recharge_last = "1:0";
    useLevel(1002);
    profile->_login_type = 1;
    makePanel();
    lose();
    press(panel->getOverWeaponShortcut());
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    runAfterQuit();
    EXPECT_EQ(MenuShopPage::_requested_tab, GamePauseUI::kShopWeaponTab);
}

TEST_F(LeavingTheBattle, TheOfferOpensTheShopOnItsOfferTab) {
    // With login 0 at level 1002, lose() opens the offer by itself.
    profile->_login_type = 0;
    useLevel(1002);
    makePanel();
    lose();
    ASSERT_NE(panel->getOfferLayer(), nullptr);
    panel->quitToMoney();
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    EXPECT_NE(panel->getOfferLayer(), nullptr);  // the scene change drops it
    runAfterQuit();
    EXPECT_EQ(MenuShopPage::_requested_tab, GamePauseUI::kOfferShopTab);
}

TEST_F(LeavingTheBattle, QuitOpensTheHomePage) {
    makePanel();
    lose();
    press(panel->getOverButtons()[0]);
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
    EXPECT_NE(dynamic_cast<MenuMainPage*>(runAfterQuit()), nullptr);
    EXPECT_EQ(MenuShopPage::_requested_tab, -1);
    EXPECT_EQ(MenuTaskPage::_requested_tab, -1);
}

TEST_F(DefeatBoard, RetryRestartsAtOnceOrLeavesTheRefusalAlone) {
    // Read from level 1000, the one the panel plays when useLevel() is not called.
    const int cost = LevelInfo::getInfoById(1000).costPower;
    makePanel();
    lose();
    press(panel->getOverButtons()[2]);
    EXPECT_EQ(calls, std::vector<std::string>{"restart"});
    // The profile starts with 60 action, and a retry pays the level's cost at once.
    EXPECT_EQ(profile->_action, 60 - cost);

    // Forgets the first restart, so an empty list below proves that the refused retry called
    // nothing.
    calls.clear();
    profile->_action = 0;
    press(panel->getOverButtons()[2]);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(boxShows(DataController::readStrFromId("10105")));
    // Gives the message box time to open before its button is pressed.
    step(framesFor(0.3f));
    press(TheMessageBox::getInstance()->getOkButton());
    EXPECT_TRUE(calls.empty());  // its OK does not quit here
}

}  // namespace
}  // namespace battle_test
