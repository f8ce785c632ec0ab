// The seven-day sign-in board and its day cells: the looks that the claimed
// and login days give, the rewards and arrows of each day, and a claim
// offline, refused, answered with code 1 or 2 and answered after the cell
// has gone.

#include <string>

#include "TasksFixture.h"
#include "app/MessageSender.h"
#include "data/DataController.h"
#include "data/TaskEventInfo.h"
#include "engine/Director.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/AdvertCell.h"
#include "tasks/MenuAdvertPage.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace tasks_test {
namespace {

// Checks a board built from the profile's sign-in record and the event table. A cell's look is
// read from its claimed stamp and the lock of its button, and a press on a claimable cell leads to
// a claim request. A reply first changes the profile and shows the reward box; the board is
// rebuilt one frame later, so cell pointers taken before that are stale afterwards. Record and
// table rows must be in place before board(). Claims go through a scripted transport or, in the
// last test, a callback that the test runs itself.
constexpr const char* kStamp = "Menu_Advert_Page_aj_1_ylq.png";
constexpr const char* kTick = "Menu_Advert_Page_gou_gou.png";
constexpr const char* kSeventh = "Menu_Advert_Page_aj_1_day_7A.png";
constexpr const char* kEventPath = "/getEvent.json";

class SignInBoard : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        // An ASSERT or a skip in the base SetUp only returns from that function, so this one has
        // to stop by itself before it loads the atlas.
        if (IsSkipped() || HasFatalFailure()) return;
        loadUiAtlas("UI/Menu_Endless_Page.plist", "UI/Menu_Endless_Page.pvr.ccz");
    }
    // A board built as the daily popup builds it, on the menu layer.
    MenuAdvertPage* board() {
        // Reports a failed creation with EXPECT and returns null, since ASSERT cannot be used in a
        // function with a return value.
        MenuAdvertPage* b = MenuAdvertPage::createPage();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        // Fills the board from the event before it joins the menu; the step below then runs one
        // frame with it in place.
        b->initDayEvent();
        b->setPosition(width() / 2.f, height() / 2.f);
        menu->addChild(b, 6);
        step(1);
        return b;
    }
    static std::string dayTitle(int day) { return "Day " + std::to_string(day); }
    // 0 waiting, 1 claimable, 2 claimed, from what the cell shows.
    static int lookOf(AdvertCell* cell) {
        // The stamp is tested before the lock, so a stamped cell counts as claimed whatever the
        // state of its button.
        const bool stamp = hasChildShowing(cell->_button, kStamp);
        if (stamp) return 2;
        return cell->_button->isLocked() ? 0 : 1;
    }
};

TEST_F(SignInBoard, ClaimedAndLoginDaysGiveEachCellItsLook) {
    const struct {
        // Days up to `claimed` are stamped. The next day is claimable if `login` has reached it,
        // and the rest wait. With 3 and 5, day 4 is claimable but day 5 waits, as one day opens at
        // a time; a login count of 9 changes nothing in that.
        int claimed, login;
        const char* looks;  // days 1 to 7: w waiting, c claimable, s stamped
    } cases[] = {
        {0, 1, "cwwwwww"}, {0, 0, "wwwwwww"}, {3, 5, "ssscwww"}, {6, 7, "ssssssc"},
        {7, 7, "sssssss"}, {2, 9, "sscwwww"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.claimed) + "/" + std::to_string(c.login));
        signIn(c.claimed, c.login);
        MenuAdvertPage* b = board();
        ASSERT_NE(b, nullptr);
        const auto cells = cellsOf(b->_background);
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE(day);
            // The cells are indexed by day number, 1 to 7, not from zero.
            AdvertCell* cell = cells[static_cast<size_t>(day)];
            ASSERT_NE(cell, nullptr);
            const char want = c.looks[day - 1];
            EXPECT_EQ(lookOf(cell), want == 'w' ? 0 : want == 'c' ? 1 : 2);
            if (day < 7) {
                // The title belongs to the waiting look; a claimable or claimed cell shows an
                // empty one.
                EXPECT_EQ(cell->_title->getString(), want == 'w' ? dayTitle(day) : "");
            } else {
                // The seventh day's picture goes only when the day can be claimed.
                EXPECT_EQ(hasChildShowing(cell->_button, kSeventh), want != 'c');
                EXPECT_EQ(cell->_title, nullptr);
            }
        }
        b->removeFromParent();
        step(1);
    }
}

TEST_F(SignInBoard, CellsLieInASnakeWithTheirArrowsAndTheFirstDayIsGuided) {
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    const struct {
        // Days 1 to 3 run to the right, 4 to 6 back to the left. The arrow sits on the edge facing
        // the next day: (172, 86) to the right, (0, 86) to the left, and (86, 0) where the path
        // drops to the next row.
        float x, y, rotation, arrowX, arrowY;
    } places[] = {
        {104, 525, 0, 172, 86}, {291, 525, 0, 172, 86}, {478, 525, 90, 86, 0},
        {478, 343, 180, 0, 86}, {291, 343, 180, 0, 86}, {104, 343, 90, 86, 0},
    };
    const auto cells = cellsOf(b->_background);
    for (int day = 1; day <= 6; ++day) {
        SCOPED_TRACE(day);
        const auto& p = places[day - 1];
        AdvertCell* cell = cells[static_cast<size_t>(day)];
        EXPECT_EQ(cell->getPosition(), engine::Vec2(p.x, p.y));
        EXPECT_EQ(cell->_arrow->getRotation(), p.rotation);
        EXPECT_EQ(cell->_arrow->getPosition(), engine::Vec2(p.arrowX, p.arrowY));
    }
    EXPECT_EQ(cells[7]->getPosition(), engine::Vec2(291.f, 168.f));
    // The last day has no successor to point to.
    EXPECT_EQ(cells[7]->_arrow, nullptr);
    EXPECT_EQ(b->_background->getChildrenCount(), 7u);
}

TEST_F(SignInBoard, EachDayShowsItsRewardsIconAndCount) {
    // The package's row: gold 500, stamina 10, item pack 1, gold 1000,
    // stamina 20, character 1001, and on the seventh day a weapon.
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    const auto cells = cellsOf(b->_background);
    EXPECT_TRUE(shows(cells[1]->_icon, "Menu_Endless_Page_weapon_icon_jb.png"));
    EXPECT_EQ(cells[1]->_count->getString(), "500");
    EXPECT_TRUE(shows(cells[2]->_icon, "Menu_Endless_Page_weapon_icon_nl.png"));
    // Items, characters and weapons name a texture of their own in _icon_path, while gold and
    // stamina are checked as atlas frames.
    EXPECT_EQ(cells[3]->_icon_path, "Textures/Items/item_1000_0.pvr.ccz");
    EXPECT_EQ(cells[3]->_icon->getScale(), 0.5f);
    EXPECT_EQ(cells[3]->_count->getString(), "1");
    // A character: its icon at half scale and its name in place of a count.
    EXPECT_EQ(cells[6]->_reward_type, 3);
    EXPECT_EQ(cells[6]->_icon_path, "Textures/Characters/Icons/role_1001_0.pvr.ccz");
    EXPECT_EQ(cells[6]->_icon->getScale(), 0.5f);
    EXPECT_EQ(cells[6]->_count->getString(), DataController::readStrFromId(30101));
    // Without this check a missing text, empty on both sides, would pass the comparison above.
    EXPECT_FALSE(cells[6]->_count->getString().empty());
    EXPECT_EQ(cells[7]->_reward_type, 4);
    EXPECT_EQ(cells[7]->_icon_path, "Textures/Weapons/Icons/weapon_102_0.pvr.ccz");
}

TEST_F(SignInBoard, OtherKindsKeepTheTickAndDaysWithoutAnEntryShowNoCount) {
    // Reward entries read type:id:count and are split by semicolons. Types 5, 6 and 7 have no icon
    // of their own here, 4 is a weapon, and with four entries in the list days 5 and 6 are left
    // without one.
    loadRows<TaskEventInfo>({"1000,25000,25100,25200,25300,0,1:-1:1;2:-1:2;3:-1:3,5:0:3;6:0:4;7:30101:1;4:10201:1,"
                             "0:0:100,2024-01-01 00:00:00,2030-12-31 23:59:59,1"});
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    const auto cells = cellsOf(b->_background);
    const char* counts[] = {"3", "4", "1"};
    for (int day = 1; day <= 3; ++day) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(shows(cells[static_cast<size_t>(day)]->_icon, kTick));
        EXPECT_EQ(cells[static_cast<size_t>(day)]->_count->getString(), counts[day - 1]);
        EXPECT_TRUE(cells[static_cast<size_t>(day)]->_icon_path.empty());
    }
    EXPECT_EQ(cells[4]->_icon->getScale(), 0.57f) << "a weapon";
    for (int day = 5; day <= 6; ++day) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(shows(cells[static_cast<size_t>(day)]->_icon, kTick));
        EXPECT_EQ(cells[static_cast<size_t>(day)]->_count->getString(), "");
        // A reward type of -1 marks a day without an entry.
        EXPECT_EQ(cells[static_cast<size_t>(day)]->_reward_type, -1);
    }
}

TEST_F(SignInBoard, WithoutARecordOfTheEventEveryCellWaits) {
    noSignInRecord();
    // Seven login days would make day 1 claimable if there were a record, so the waiting looks
    // come from its absence.
    UserInfo::getInstance()->_login_days = 7;
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    const auto cells = cellsOf(b->_background);
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(lookOf(cells[static_cast<size_t>(day)]), 0) << day;
    // The button is locked, so the press must not reach the transport.
    press(cells[1]->_button);
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(SignInBoard, OfflineAClaimEndsAtTheReconnectPromptAndTheBoardStays) {
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    AdvertCell* first = cellOf(b->_background, 1);
    press(first->_button);
    // The claim does go out and is counted; with no answer scripted it ends at the prompt.
    EXPECT_EQ(transport.count(kEventPath), 1u);
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10136")));
    // A rebuild would come within a frame of a reply, so thirty frames are ample to notice one.
    step(30);
    EXPECT_EQ(cellOf(b->_background, 1), first) << "not rebuilt";
    EXPECT_EQ(lookOf(first), 1);
    // -1 means that no step is claimed; 0 would be the first step, as the steps count from zero.
    EXPECT_EQ(UserInfo::getInstance()->_events[0].claimed, -1);
}

TEST_F(SignInBoard, AClaimOfTheStepAlreadyClaimedSendsNothing) {
    signIn(1, 2, 0);  // day 2 shows claimable, but step 0, the one reached, is claimed
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    AdvertCell* second = cellOf(b->_background, 2);
    ASSERT_EQ(lookOf(second), 1);
    press(second->_button);
    step(2);
    EXPECT_TRUE(transport.requests().empty());
    // The instance may be null when no mask was made. A mask put up here would have no reply to
    // take it down, as nothing was sent.
    EXPECT_FALSE(LoadingMask::getInstance() && LoadingMask::getInstance()->isBlockingTouches());
    EXPECT_EQ(UserInfo::getInstance()->_events[0].claimed, 0);
    EXPECT_EQ(cellOf(b->_background, 2), second);
}

TEST_F(SignInBoard, ACodeOneClaimShowsTheBoxThenRebuildsTheBoardOnTheNextFrame) {
    const struct {
        int code;
    } cases[] = {{1}, {2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        signIn(0, 1);
        // Taken before the claim, so the difference is what the claim pays: 500 + 100 for code 1
        // and nothing for code 2. Code 2 still shows the box and marks the step as claimed.
        const int goldBefore = UserInfo::getInstance()->_gold;
        transport.answer(kEventPath, R"({"resultCode":)" + std::to_string(c.code) + R"(,"data":{"rmb":40}})",
                         holdline_test::ScriptedTransport::Via::Success,
                         holdline_test::ScriptedTransport::When::NextFrame);
        MenuAdvertPage* b = board();
        ASSERT_NE(b, nullptr);
        AdvertCell* first = cellOf(b->_background, 1);
        const engine::Vec2 at = onScreen(first->_button);
        // The touch is queued by hand, one phase per frame, because the frames between the
        // release, the box and the rebuild are counted below.
        director()->queueDesignTouch(Phase::Began, 0, at);
        step(1);
        director()->queueDesignTouch(Phase::Ended, 0, at);
        step(1);  // the press sends the claim, the reply comes after it: the box, the old cell in place
        ASSERT_EQ(transport.count(kEventPath), 1u);
        EXPECT_NE(transport.lastBody(kEventPath).find("eventId=1000&condition1=1&condition2=-1&condition3=1"),
                  std::string::npos);
        EXPECT_TRUE(rewardBoxShows(500));
        EXPECT_EQ(cellOf(b->_background, 1), first);
        step(1);  // the rebuild
        // Looked up again because the rebuild replaced the cells; `first` serves only as an
        // address to compare with from here on.
        AdvertCell* rebuilt = cellOf(b->_background, 1);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, first);
        EXPECT_EQ(lookOf(rebuilt), 2) << "the rebuilt board has the stamp";
        // Day 2 stays waiting after the claim, since the login count is still 1.
        EXPECT_EQ(lookOf(cellOf(b->_background, 2)), 0);
        EXPECT_EQ(UserInfo::getInstance()->_events[0].claimed, 0);
        // Code 1 pays the day's reward and its second reward (100 gold).
        EXPECT_EQ(UserInfo::getInstance()->_gold, goldBefore + (c.code == 1 ? 600 : 0));
        // Closes the box, so that the check in the next case cannot be met by the one of this
        // case.
        pressBoxOk();
        b->removeFromParent();
        transport.clearRequests();
        step(1);
    }
}

TEST_F(SignInBoard, AReplyAfterTheCellHasGoneDoesNothing) {
    // A server that answers when the test says so.
    MessageCallback reply;
    MessageSender::setTransportForTests(
        [&reply](const std::string&, const std::string&, const MessageCallback&, const MessageCallback& success) {
            // Keeps the success callback instead of answering, which leaves the request open until
            // the test calls it.
            reply = success;
        });
    MenuAdvertPage* b = board();
    ASSERT_NE(b, nullptr);
    press(cellOf(b->_background, 1)->_button);
    // Shows that the press really sent a claim; calling an empty callback would throw.
    ASSERT_TRUE(reply);
    b->removeFromParent();  // the board, and its cells, go before the reply
    step(2);
    reply(R"({"resultCode":1,"data":{"rmb":40}})");
    step(2);
    // The box depends on the cell and must not appear, while the claimed step is held by the
    // profile and is updated without it.
    EXPECT_FALSE(rewardBoxShows(500));
    EXPECT_EQ(UserInfo::getInstance()->_events[0].claimed, 0) << "the profile took the reply";
}

}  // namespace
}  // namespace tasks_test
