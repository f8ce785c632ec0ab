// The endless and farm result panels and the trial panel over a stand-in
// battle: the pause board without restart, one result board for defeat and
// victory with the mode's gold and coins, the gold added before the run is
// reported, OK quitting without a question; the trial panel quitting at
// once and showing nothing.

#include <functional>
#include <string>
#include <vector>

#include "ChildSprites.h"
#include "PanelFixture.h"
#include "app/MessageSender.h"
#include "battle/BattleRunningData.h"
#include "battle/GameEndlessUI.h"
#include "battle/GameFarmUI.h"
#include "battle/GameTrailUI.h"
#include "data/DataController.h"
#include "engine/AudioEngine.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace battle_test {
namespace {

using engine::Sprite;
using engine::Vec2;

// The result upload as the server would take it, with the gold the player
// had when it went out; every other request fails as offline.
class UploadWatch {
public:
    // One recorded upload. Both values are taken at the moment of sending, so the test can judge
    // the order of events after the call is over.
    struct Upload {
        std::string body;
        // Copied as an int inside the transport call. Reading the profile later would give the
        // same sum whether the gold was booked before or after the report.
        int goldAtSend;
    };
    explicit UploadWatch(UserInfo* profile) {
        MessageSender::setTransportForTests(
            [this, profile](const std::string& path, const std::string& body, const MessageCallback& failure,
                            const MessageCallback& success) {
                // Requests to other paths are refused before the push, which keeps the size of
                // uploads equal to the number of result reports.
                if (path != "/bitAdd.json") return failure("NONE");
                uploads.push_back({body, profile->_gold});
                success(R"({"resultCode":1,"data":{}})");
            });
    }
    // The installed lambda writes into uploads, so it has to be taken out before that vector is
    // destroyed.
    ~UploadWatch() { MessageSender::setTransportForTests(nullptr); }
    std::vector<Upload> uploads;
};

// What differs between the two modes, so that one test body can run both. The getters are member
// pointers and are applied to BattleRunningData::data with the .* operator, after the test has
// filled in the run's values.
struct ModeCase {
    const char* name;
    GamePauseUI* (*make)();
    const char* picture;
    int (BattleRunningData::*gold)() const;
    int (BattleRunningData::*coins)() const;
    const char* modeField;  // the upload's mode
};

// The cast inside each lambda makes its return type exactly GamePauseUI*. Without it the lambda
// would return the derived pointer and would not convert to the function pointer type of make.
const ModeCase kModes[] = {
    {"endless", [] { return static_cast<GamePauseUI*>(GameEndlessUI::create()); }, "gamepause_ui_pic_endless.png",
     &BattleRunningData::getGoldEndless, &BattleRunningData::getCoinEndless, "type=1"},
    {"farm", [] { return static_cast<GamePauseUI*>(GameFarmUI::create()); }, "gamepause_ui_pic_farm.png",
     &BattleRunningData::getGoldFarm, &BattleRunningData::getCoinFarm, "type=2"},
};

class ModePanel : public PanelFixture {
protected:
    GamePauseUI* makeModePanel(const ModeCase& mode) { return addPanel(mode.make()); }
    // Ends one round of a loop. The panel leaves the tree before its pointer is cleared, and the
    // recorded calls go with it, so the next round cannot pass on an action of the last one.
    void dropPanel() {
        if (panel) panel->removeFromParentAndCleanup(true);
        panel = nullptr;
        calls.clear();
        step(1);
    }
    // The coin view is reached through the two derived classes, hence the casts. Another kind of
    // panel gives null, which the caller asserts against before reading the number.
    static NumberView* coinView(GamePauseUI* p) {
        if (auto* endless = dynamic_cast<GameEndlessUI*>(p)) return endless->getCoinView();
        if (auto* farm = dynamic_cast<GameFarmUI*>(p)) return farm->getCoinView();
        return nullptr;
    }
    // Reads one value from a body of key=value pairs joined by ampersands. In "score=7&type=1" the
    // key "score" is found at 0, from moves to 6, the ampersand is at 7, and one character, "7",
    // is returned. For the last pair find gives npos, and substr cuts the oversized length at the
    // end of the body. A missing key gives an empty string.
    static std::string field(const std::string& body, const std::string& key) {
        const std::string at = key + "=";
        size_t from = body.find(at);
        if (from == std::string::npos) return "";
        from += at.size();
        return body.substr(from, body.find('&', from) - from);
    }
    // One frame more than the slide lasts, so the board is at rest before positions are compared
    // or buttons pressed.
    void slideIn() { step(framesFor(GamePauseUI::kSlide) + 1); }
};

TEST_F(ModePanel, PauseBoardHasQuitAndContinueOnlyAndItsQuitAsks10104) {
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.name);
        ASSERT_NE(makeModePanel(mode), nullptr);
        EXPECT_EQ(panel->getCurrentBoard(), nullptr) << "no board until the first is shown";
        EXPECT_EQ(panel->getTaskShortcut(), nullptr);
        EXPECT_EQ(panel->getItemShortcut(), nullptr);
        EXPECT_EQ(panel->getBoxHolder(), nullptr);
        const std::array<ClickButton*, 3> buttons = panel->getPauseButtons();
        ASSERT_NE(buttons[0], nullptr);
        ASSERT_NE(buttons[1], nullptr);
        EXPECT_EQ(buttons[2], buttons[1]) << "the retry slot is the continue button";
        Sprite* board = panel->getPauseBoard();
        // The pictures are nested: the sheet on the board, the text on the sheet, the mode's
        // picture on the text. The asserts stop the test early because each lookup starts from the
        // sprite found before it.
        Sprite* sheet = childShowing(board, "gamepause_ui_pause_text.png");
        ASSERT_NE(sheet, nullptr);
        Sprite* text = childShowing(sheet, "gamepause_ui_failed_text.png");
        ASSERT_NE(text, nullptr);
        EXPECT_NE(childShowing(text, mode.picture), nullptr);

        panel->showPause();
        slideIn();
        EXPECT_EQ(panel->getCurrentBoard(), board);
        EXPECT_TRUE(panel->getTouchListener()->isEnabled());
        EXPECT_EQ(buttons[0]->getParent(), board);
        EXPECT_EQ(buttons[1]->getParent(), board);
        EXPECT_LT(onScreen(buttons[0]).x, onScreen(buttons[1]).x) << "quit left, continue right";
        press(buttons[0]);
        step(framesFor(0.3f));
        EXPECT_TRUE(boxShows(DataController::readStrFromId("10104")));
        EXPECT_TRUE(calls.empty()) << "nothing before the answer";
        press(TheMessageBox::getInstance()->getConfirmButton());
        EXPECT_EQ(calls, std::vector<std::string>{"quit"});

        // The panel stays in use after the confirmed quit, so the record is emptied first and the
        // continue button has to account for "resume" alone.
        calls.clear();
        step(framesFor(0.3f));
        press(buttons[1]);
        EXPECT_EQ(calls, std::vector<std::string>{"resume"});
        dropPanel();
    }
}

TEST_F(ModePanel, DefeatAndVictoryShowOneResultBoardThatBooksGoldThenReportsTheRun) {
    UploadWatch watch(profile);
    for (const ModeCase& mode : kModes) {
        for (bool victory : {false, true}) {
            SCOPED_TRACE(std::string(mode.name) + (victory ? " victory" : " defeat"));
            // These inputs must give gold and coins above zero in both modes, which the asserts
            // below check. With zero rewards the gold comparisons would hold even if nothing had
            // been booked.
            BattleRunningData::data.score = 12840;
            BattleRunningData::data.droppedCoins = 57;
            BattleRunningData::data.coinTop = 300;
            BattleRunningData::data.farmTarget = 30;
            BattleRunningData::data.enemiesLeft = 10;
            const int gold = (BattleRunningData::data.*mode.gold)();
            const int coins = (BattleRunningData::data.*mode.coins)();
            ASSERT_GT(gold, 0);
            ASSERT_GT(coins, 0);
            ASSERT_NE(makeModePanel(mode), nullptr);
            engine::AudioEngine::getInstance()->clearRecord();
            watch.uploads.clear();
            // Read afresh in each round, because the same profile is paid in all four rounds and
            // its gold keeps growing.
            const int goldBefore = profile->_gold;

            victory ? panel->showVictory() : panel->showOver();
            slideIn();
            EXPECT_EQ(panel->getCurrentBoard(), panel->getOverBoard());
            EXPECT_FALSE(panel->getPauseBoard()->isVisible());
            EXPECT_FALSE(panel->getVictoryBoard()->isVisible()) << "the third board is never shown";
            EXPECT_EQ(countOf(effectsPlayed(), "ost/sfx/sfx_user_dead.mp3"), 1);
            EXPECT_EQ(panel->getOverScore()->getNumber(), 12840);
            EXPECT_EQ(panel->getOverGold()->getNumber(), gold);
            ASSERT_NE(coinView(panel), nullptr);
            EXPECT_EQ(coinView(panel)->getNumber(), coins);
            engine::Node* picture = coinView(panel)->getParent();
            EXPECT_TRUE(frameIs(dynamic_cast<Sprite*>(picture), mode.picture)) << "the coins sit on the picture";
            // The coin view's parent is the picture, and the board is two levels above that, so
            // the picture sits on a sheet of the result board and not on the board itself.
            EXPECT_EQ(picture->getParent()->getParent(), panel->getOverBoard());
            EXPECT_EQ(profile->_gold, goldBefore + gold);
            ASSERT_EQ(watch.uploads.size(), 1u) << "one report per result";
            // Both this copy and the final gold must equal the same sum. A report sent before the
            // booking would have recorded goldBefore alone.
            EXPECT_EQ(watch.uploads[0].goldAtSend, goldBefore + gold) << "the gold went in first";
            EXPECT_TRUE(holdline_test::ScriptedTransport::bodyHolds(watch.uploads[0].body, mode.modeField));
            EXPECT_EQ(field(watch.uploads[0].body, "bitcoin"), std::to_string(coins));
            EXPECT_EQ(field(watch.uploads[0].body, "score"), "12840");

            // The three slots hold one and the same button, so code that addresses any of them by
            // index reaches OK.
            const std::array<ClickButton*, 3> slots = panel->getOverButtons();
            ASSERT_NE(slots[0], nullptr);
            EXPECT_EQ(slots[1], slots[0]);
            EXPECT_EQ(slots[2], slots[0]);
            EXPECT_EQ(panel->getCurrentButtons(), slots);
            EXPECT_EQ(slots[0]->getParent(), panel->getOverBoard());
            press(slots[0]);
            EXPECT_EQ(calls, std::vector<std::string>{"quit"}) << "OK quits without a question";
            EXPECT_FALSE(boxShows(DataController::readStrFromId("10104")));
            dropPanel();
        }
    }
}

// Zero rewards must not suppress the report. The body has to carry "0" as a written value, which
// differs from the empty string that field returns for a missing key.
TEST_F(ModePanel, ARunWithoutGoldOrCoinsIsStillReported) {
    UploadWatch watch(profile);
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.name);
        BattleRunningData::data = BattleRunningData();
        BattleRunningData::data.score = 7;  // under every divisor
        ASSERT_EQ((BattleRunningData::data.*mode.gold)(), 0);
        ASSERT_EQ((BattleRunningData::data.*mode.coins)(), 0);
        watch.uploads.clear();
        const int goldBefore = profile->_gold;
        ASSERT_NE(makeModePanel(mode), nullptr);
        // No frame is stepped before the checks that follow, so the report has to go out within
        // showOver itself and not at the end of the slide.
        panel->showOver();
        EXPECT_EQ(profile->_gold, goldBefore);
        ASSERT_EQ(watch.uploads.size(), 1u);
        EXPECT_EQ(field(watch.uploads[0].body, "bitcoin"), "0");
        EXPECT_EQ(field(watch.uploads[0].body, "score"), "7");
        dropPanel();
    }
}

TEST_F(ModePanel, TheTrialPanelShowsNothingAndQuitsAtTheEnd) {
    // Both ends of a run are called through a member pointer, since the trial panel must treat
    // defeat and victory alike.
    for (void (GamePauseUI::*end)() : {&GamePauseUI::showOver, &GamePauseUI::showVictory}) {
        ASSERT_NE(addPanel(GameTrailUI::create()), nullptr);
        EXPECT_EQ(panel->getOpacity(), 0);
        EXPECT_TRUE(panel->getChildren().empty());
        EXPECT_EQ(panel->getTouchListener(), nullptr);
        const int goldBefore = profile->_gold;

        panel->showPause();
        panel->hideAll();  // a resume with nothing shown
        // Gives a delayed action time to arrive, so the empty record also rules out a quit that
        // comes a few frames late.
        step(framesFor(0.3f));
        EXPECT_TRUE(calls.empty());
        (panel->*end)();
        EXPECT_EQ(calls, std::vector<std::string>{"quit"}) << "the only action kept";
        EXPECT_EQ(profile->_gold, goldBefore) << "no result";
        EXPECT_TRUE(panel->getChildren().empty());
        dropPanel();
    }
}

}  // namespace
}  // namespace battle_test
