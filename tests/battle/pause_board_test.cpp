// The pause board: the items saved as it shows, quit and retry through
// their confirm boxes (a retry spends only once confirmed), continue, and a
// retry the level's set-up refuses.

#include <memory>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "data/TaskEventInfo.h"
#include "ui/TheMessageBox.h"

namespace battle_test {
namespace {

// Presses the pause board's three buttons and follows each through its confirm box to the callback
// it should or should not reach. A spend is checked in three places that must agree: the profile
// in memory, a second profile loaded from storage, and the total of a stamina event. That event is
// added to the shared event tables before each test, and the tables are reloaded afterwards.
class PauseBoard : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // A skip in the base set-up returns from that method alone, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        // An event counting stamina spent (type 4), so a spend shows as its total.
        std::vector<TaskEventInfo> events = TaskEventInfo::infoList;
        TaskEventInfo row;
        row.id = 9004;
        row.type = 4;
        row.condition.push_back(TaskEventCondition(1, -1, 1000));
        events.push_back(row);
        TaskEventInfo::infoList = events;
        TaskEventInfo::searchMap.clear();
        // The map gives each id its index in the list, so it is rebuilt once the list has grown.
        // Without an entry for 9004 the new event could not be found by id.
        for (size_t i = 0; i < events.size(); ++i) TaskEventInfo::searchMap[events[i].id] = static_cast<int>(i);
        profile->pushNewEvent(EventData(9004, 0, -1, -1));
    }
    void TearDown() override {
        // The tables are static and outlive the test, so the added row is dropped by loading them
        // afresh.
        TaskEventInfo::preloadInfo();
        PanelFixture::TearDown();
    }

    void showPaused() {
        makePanel();
        panel->showPause();
        step(framesFor(0.2f) + 1);
    }
    // Reads the last event, so it counts stamina only while the event pushed in the set-up stays
    // at the back.
    int eventTotal() const { return profile->_events.back().total; }
    static void pressBox(ClickButton* button) {
        step(framesFor(0.3f));  // the box has slid in
        press(button);
    }
    static TheMessageBox* box() { return TheMessageBox::getInstance(); }
};

TEST_F(PauseBoard, ItemsAreSavedWhenThePauseShows) {
    profile->addItem(1000, 3);
    ASSERT_TRUE(profile->useItem(1000, 1));  // not saved by itself
    const int left = profile->getItemNumber(1000);
    showPaused();
    // A fresh profile knows just what was stored. It can match the count after use only if showing
    // the pause wrote the items out.
    UserInfo reloaded;
    reloaded.preloadData();
    EXPECT_EQ(reloaded.getItemNumber(1000), left);
}

TEST_F(PauseBoard, QuitAsksFirstAndQuitsOnConfirm) {
    showPaused();
    press(panel->getPauseButtons()[0]);
    EXPECT_TRUE(boxShows(DataController::readStrFromId("10104")));
    EXPECT_TRUE(calls.empty());
    // Cancel must leave the button usable: the same press brings the box up again below, and
    // confirming it quits once.
    pressBox(box()->getCancelButton());
    EXPECT_TRUE(calls.empty());

    press(panel->getPauseButtons()[0]);
    pressBox(box()->getConfirmButton());
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
}

// The action is replaced between two presses of one showing, so the button has to look it up when
// pressed rather than keep the one it was built with.
TEST_F(PauseBoard, ContinueRunsTheResumeActionSetLast) {
    showPaused();
    press(panel->getPauseButtons()[1]);
    panel->setResumeCallBack([this] { calls.push_back("second resume"); });
    press(panel->getPauseButtons()[1]);
    EXPECT_EQ(calls, (std::vector<std::string>{"resume", "second resume"}));
}

TEST_F(PauseBoard, RetryAsksFirstAndSpendsOnlyOnConfirm) {
    const int cost = LevelInfo::getInfoById(1000).costPower;
    // With a cost of zero, a retry that spent nothing would pass as one that had paid.
    ASSERT_GT(cost, 0);
    profile->_action = 60;
    // Storage and memory both start at 60, so the reload after a cancel has a known value to
    // match.
    ASSERT_TRUE(profile->writeAction(60));
    profile->_events.back().total = 0;
    showPaused();
    // Two rounds of retry and cancel take nothing and the battle goes on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(panel->getPauseButtons()[2]);
        ASSERT_TRUE(boxShows(DataController::readStrFromId("10103")));
        EXPECT_EQ(profile->_action, 60);
        pressBox(box()->getCancelButton());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(profile->_action, 60);
        EXPECT_EQ(eventTotal(), 0);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->getTouchListener()->isEnabled());
        // The cancelled box must hand control back to the board, with continue still unlocked.
        EXPECT_FALSE(panel->getPauseButtons()[1]->isLocked());
        UserInfo reloaded;
        reloaded.preloadData();
        EXPECT_EQ(reloaded._action, 60);
    }
    press(panel->getPauseButtons()[2]);
    pressBox(box()->getConfirmButton());
    EXPECT_EQ(calls, std::vector<std::string>{"restart"});
    EXPECT_EQ(profile->_action, 60 - cost);
    EXPECT_EQ(eventTotal(), cost);  // the spend reported once
    UserInfo reloaded;
    reloaded.preloadData();
    EXPECT_EQ(reloaded._action, 60 - cost);
}

TEST_F(PauseBoard, ARefusedRetrySpendsNothingAndItsMessageQuits) {
    struct Case {
        const char* what;
        int level;
        int stamina;
        int eliteLeft;
        const char* text;
    };
    // Each case lacks one thing and has the other: no stamina with 3 elite attempts left, then 60
    // stamina with none left on an elite level. The message id therefore shows which check
    // refused.
    for (const Case& c : {Case{"stamina short", 1000, 0, 3, "10105"}, Case{"no elite attempt", 1100, 60, 0, "10185"}}) {
        SCOPED_TRACE(c.what);
        calls.clear();
        useLevel(c.level);
        profile->_action = c.stamina;
        profile->setEliteNumber(c.eliteLeft);
        profile->_events.back().total = 0;
        showPaused();
        press(panel->getPauseButtons()[2]);
        ASSERT_TRUE(boxShows(DataController::readStrFromId("10103")));
        pressBox(box()->getConfirmButton());
        EXPECT_EQ(profile->_action, c.stamina);
        EXPECT_EQ(eventTotal(), 0);
        ASSERT_TRUE(boxShows(DataController::readStrFromId(c.text)));
        // The refusal alone does not leave the battle; quit is called after its message is
        // acknowledged.
        EXPECT_TRUE(calls.empty());
        pressBox(box()->getOkButton());
        EXPECT_EQ(calls, std::vector<std::string>{"quit"});
        EXPECT_EQ(profile->_action, c.stamina);
        // The next case builds its own panel in the same scene.
        panel->removeFromParent();
    }
}

}  // namespace
}  // namespace battle_test
