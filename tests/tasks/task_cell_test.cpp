// The task cell: progress texts and the condition's place, the claim
// button's states, the reward icons and names, and the claims with their
// reward box, refill and late replies; rows and reward types the tables
// and the icon table lack.

#include <string>
#include <vector>

#include "TasksFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/WeaponInfo.h"
#include "engine/SpriteFrameCache.h"
#include "app/MessageSender.h"
#include "profile/UserInfo.h"
#include "tasks/MenuTaskPage.h"
#include "tasks/MenuTaskPageDaily.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace tasks_test {
namespace {

// Builds single task cells and checks what they show and what a claim does to them, the profile
// and the reward box. Table rows are written as comma-separated text and loaded, records are put
// into the profile singleton, and a cell is then filled from the first record of the profile's own
// list. The claim tests script the server's reply first, then press the button and step the
// frames, because the reply comes on a later frame. Tables, profile and message box are shared, so
// rows and records must be in place before a cell is filled.
constexpr const char* kTaskPath = "/taskSubmit.json";

// A daily row: id, type, condition, and the two rewards as type/value.
std::string daily(int id, int type, int condition, int type0, const std::string& reward0, int type1,
                  const std::string& reward1) {
    // For example daily(1, 6, 10, 0, "300", 2, "5") gives
    // "1,24000,daily_level,24100,6,24200,10,0,300,2,5,0"; 24200 is the string id that the progress
    // test looks up again for the condition text.
    return std::to_string(id) + ",24000,daily_level,24100," + std::to_string(type) + ",24200," +
           std::to_string(condition) + "," + std::to_string(type0) + "," + reward0 + "," + std::to_string(type1) +
           "," + reward1 + ",0";
}

// A mission row has one more column than a daily row: the id of the follow-up, just before the
// last 0. With next = 2001 and rewards 3/1001 and 0/300 the row ends in "3,1001,0,300,2001,0"; the
// default 0 means no follow-up.
std::string mission(int id, int type, int condition, int type0, int reward0, int type1, int reward1, int next = 0) {
    return std::to_string(id) + ",23000,task_level,23100," + std::to_string(type) + ",23200," +
           std::to_string(condition) + "," + std::to_string(type0) + "," + std::to_string(reward0) + "," +
           std::to_string(type1) + "," + std::to_string(reward1) + "," + std::to_string(next) + ",0";
}

// Puts a cell into the menu without a task page around it, so the tests themselves do what a list
// would do: choose the record and set the index.
class TaskCell : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the atlases are loaded.
        if (IsSkipped() || HasFatalFailure()) return;
        loadUiAtlas(MenuTaskPage::kAtlas, MenuTaskPage::kAtlasTexture);
        loadUiAtlas(MenuTaskPage::kShopAtlas, MenuTaskPage::kShopAtlasTexture);
    }
    // The menu owns the cell once it is added, so the returned pointer is only good until
    // removeFromParent. A fatal assertion cannot be used in a function that returns a value; a
    // failed creation is therefore recorded and handed on as null, which the callers assert on.
    MenuTaskPageDaily* cell() {
        MenuTaskPageDaily* c = MenuTaskPageDaily::createPage();
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        c->setPosition(width() / 2.f, height() / 2.f);
        menu->addChild(c, 3);
        return c;
    }
    // The profile's daily list (in display order) and a cell of record 0.
    MenuTaskPageDaily* dailyCell(std::vector<TaskData> records, int index = 0) {
        UserInfo* profile = UserInfo::getInstance();
        profile->_daily_tasks = std::move(records);
        // The list is read back through the profile rather than taken from the argument, since its
        // order may differ. At least one record must be passed: at(0) throws on an empty list.
        const std::vector<TaskData> list = profile->getDailyTaskDatas();
        MenuTaskPageDaily* c = cell();
        if (!c) return nullptr;
        c->setDataforDailyInfo(list.at(0));
        // The index picks the entry of the profile's list that refills the cell after a claim. The
        // default 0 matches the record shown; another value separates the two.
        c->_list_index = index;
        step(1);
        return c;
    }
    // The same steps as dailyCell, but over _main_tasks and the mission table, which have their
    // own getter and their own way to fill the cell.
    MenuTaskPageDaily* missionCell(std::vector<TaskData> records, int index = 0) {
        UserInfo* profile = UserInfo::getInstance();
        profile->_main_tasks = std::move(records);
        const std::vector<TaskData> list = profile->getMainTaskDatas();
        MenuTaskPageDaily* c = cell();
        if (!c) return nullptr;
        c->setDataforMissionInfo(list.at(0));
        c->_list_index = index;
        step(1);
        return c;
    }
    // Reads the state back from the nodes: 3 is the claimed mark with the button hidden, 2 a
    // locked button, 1 a button ready to press. A mark beside a visible button belongs to no state
    // and gives -1, which no expected value equals.
    static int stateOf(const MenuTaskPageDaily* c) {
        if (c->_claimed_mark->isVisible()) return c->_claim_button->isVisible() ? -1 : 3;
        return c->_claim_button->isLocked() ? 2 : 1;
    }
    // A null frame leaves the picture unchecked, for icons whose frame name the test does not
    // know. A missing box, slot or count view gives false instead of a crash.
    static bool slotShows(int index, const char* frame, int count) {
        TheMessageBox* box = TheMessageBox::getInstance();
        if (!box || !box->isVisible()) return false;
        MessageItemSlot* slot = box->getSlot(index);
        return slot && slot->isVisible() && slot->getCountView() && slot->getCountView()->getNumber() == count &&
               (!frame || shows(slot->getIcon(), frame));
    }
    // Used to show that a slot is absent, so a box that does not exist or is hidden counts the
    // same as a hidden slot.
    static bool slotShown(int index) {
        TheMessageBox* box = TheMessageBox::getInstance();
        return box && box->isVisible() && box->getSlot(index) && box->getSlot(index)->isVisible();
    }
    // Has to run before the button is pressed. The message is pasted into the JSON without
    // escaping, so it must hold no quotes or backslashes.
    void claimNextFrame(int code, const std::string& message = "") {
        transport.answer(kTaskPath,
                         R"({"resultCode":)" + std::to_string(code) + R"(,"resultMessage":")" + message +
                             R"(","data":{"rmb":40}})",
                         holdline_test::ScriptedTransport::Via::Success,
                         holdline_test::ScriptedTransport::When::NextFrame);
        // A main task's claim then saves the profile on the server.
        transport.answer("/updateCData.json", R"({"resultCode":1})");
    }
};

TEST_F(TaskCell, TheProgressTextFollowsTheDailyOrTheMissionRule) {
    struct Case {
        const char* what;
        bool isMission;
        int type, condition, progress;
        bool done;
        const char* text;
    };
    // Daily types -1 and 0 show only whether the task is done, as 0/1 or 1/1, while for missions
    // types 0 and 1 do so and -1 counts. These types come before the rule that a target of 0 gives
    // no text: daily type 0 with target 0 still reads 1/1. Counted progress is capped at the
    // target, so 12 of 10 reads 10/10.
    const Case cases[] = {
        {"daily, no target", false, 3, 0, 5, false, ""},
        {"daily, under the target", false, 6, 200, 37, false, "37/200"},
        {"daily, above the target", false, 6, 10, 12, true, "10/10"},
        {"daily type -1 running", false, -1, 5, 3, false, "0/1"},
        {"daily type -1 done", false, -1, 5, 5, true, "1/1"},
        {"daily type 0 done", false, 0, 0, 0, true, "1/1"},
        {"daily type 1 counts", false, 1, 3, 1, false, "1/3"},
        {"mission type -1 counts", true, -1, 4, 2, false, "2/4"},
        {"mission type 1 running", true, 1, 1100, 700, false, "0/1"},
        {"mission type 1 done", true, 1, 1100, 1100, true, "1/1"},
        {"mission type 0 running", true, 0, 0, 0, false, "0/1"},
        {"mission type 2, no target", true, 2, 0, 9, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuTaskPageDaily* row = nullptr;
        if (c.isMission) {
            // Type and condition come from the table row, progress and the done flag from the
            // record; the shared id 7 joins them.
            loadRows<TaskMissionInfo>({mission(7, c.type, c.condition, 0, 10, 2, 5)});
            row = missionCell({TaskData(7, c.progress, c.done, false)});
        } else {
            loadRows<TaskDailyInfo>({daily(7, c.type, c.condition, 0, "10", 2, "5")});
            row = dailyCell({TaskData(7, c.progress, c.done, false)});
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_progress_label->getString(), c.text);
        // The condition text moves left by 13 px for each character of the progress text. "37/200"
        // has six, so x is 590 - 78 = 512; with no progress text it stays at 590.
        const float x = 590.f - 13.f * static_cast<float>(std::string(c.text).size());
        EXPECT_FLOAT_EQ(row->_condition_label->getPositionX(), x);
        EXPECT_EQ(row->_condition_label->getString(), DataController::readStrFromId(c.isMission ? 23200 : 24200));
        row->removeFromParent();
    }
}

TEST_F(TaskCell, TheButtonStateFollowsTheRecord) {
    loadRows<TaskDailyInfo>({daily(1, 6, 10, 0, "10", 2, "5")});
    struct Case {
        bool done, claimed;
        int state;
    } cases[] = {{false, false, 2}, {true, false, 1}, {true, true, 3}, {false, true, 2}};
    // The done flag decides first: an unfinished record gives the locked button, state 2, even
    // when it is marked as claimed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + std::to_string(c.claimed));
        MenuTaskPageDaily* row = dailyCell({TaskData(1, 3, c.done, c.claimed)});
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(stateOf(row), c.state);
        if (c.state == 2) EXPECT_TRUE(shows(row->_claim_button, "Menu_Task_Page_daily_1.png"));
        if (c.state == 1) EXPECT_TRUE(shows(row->_claim_button, "Menu_Task_Page_daily_0.png"));
        row->setType(7);  // not a state: nothing changes
        EXPECT_EQ(stateOf(row), c.state);
        row->removeFromParent();
    }
}

TEST_F(TaskCell, RewardIconsByTypeAndTheRoleAndWeaponNamesOfAMission) {
    // For types 3 and 4 the value is the id of a role or a weapon, so the label shows a name; for
    // types 5 and 6 it is an amount and is shown as it is.
    loadRows<TaskMissionInfo>({mission(2001, 6, 500, 3, 1001, 4, 10201), mission(2002, 6, 500, 5, 30, 6, 40)});
    MenuTaskPageDaily* row = missionCell({TaskData(2001, 0, false, false)});
    ASSERT_NE(row, nullptr);
    const std::string role = DataController::readStrFromId(CharacterInfo::getInfoById(1001).name);
    const std::string weapon = DataController::readStrFromId(WeaponInfo::getInfoById(10201).name);
    // Without these two checks an empty name would equal an empty label and the comparison below
    // would pass with nothing on the cell.
    ASSERT_FALSE(role.empty());
    ASSERT_FALSE(weapon.empty());
    EXPECT_EQ(row->_reward_count_1->getString(), role);
    EXPECT_EQ(row->_reward_count_2->getString(), weapon);
    EXPECT_TRUE(shows(row->_reward_icon_1, "Menu_Task_Page_dyx.png"));
    EXPECT_TRUE(shows(row->_reward_icon_2, "Menu_Task_Page_dyx.png"));
    // Fills the same cell a second time, so icons and labels left by the first record must be
    // replaced.
    row->setDataforMissionInfo(TaskData(2002, 0, false, false));
    EXPECT_TRUE(shows(row->_reward_icon_1, "Menu_Task_Page_endless.png"));
    EXPECT_TRUE(shows(row->_reward_icon_2, "Menu_Task_Page_farm.png"));
    EXPECT_EQ(row->_reward_count_1->getString(), "30");
    EXPECT_EQ(row->_name_label->getString(), DataController::readStrFromId(23000));
    EXPECT_TRUE(shows(row->_task_icon, "task_level.png"));

    // A daily cell maps no role: the icon keeps its look, the count shows the value.
    loadRows<TaskDailyInfo>({daily(1, 6, 10, 3, "1001", 1, "20")});
    MenuTaskPageDaily* day = dailyCell({TaskData(1, 0, false, false)});
    ASSERT_NE(day, nullptr);
    // Gold is the icon a fresh cell starts with, so it shows that type 3 changed nothing here,
    // while type 1 in the second place did set the gem.
    EXPECT_TRUE(shows(day->_reward_icon_1, "shop_page_common_gold.png"));
    EXPECT_EQ(day->_reward_count_1->getString(), "1001");
    EXPECT_TRUE(shows(day->_reward_icon_2, "shop_page_common_gem.png"));
}

TEST_F(TaskCell, AFreshCellShowsItsPlaceholdersAndItsButtonDoesNothing) {
    MenuTaskPageDaily* row = cell();
    ASSERT_NE(row, nullptr);
    step(1);
    EXPECT_EQ(row->_name_label->getString(), "NOBOOY");
    EXPECT_EQ(row->_progress_label->getString(), "50/50");
    EXPECT_TRUE(shows(row->_reward_icon_1, "shop_page_common_gold.png"));
    EXPECT_TRUE(shows(row->_reward_icon_2, "shop_page_common_gold.png"));
    EXPECT_FALSE(row->_claimed_mark->isVisible());
    // No data was set on this cell, so the press has no task to claim and must neither send a
    // request nor open the box.
    press(row->_claim_button);
    step(2);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_FALSE(TheMessageBox::getInstance() && TheMessageBox::getInstance()->isVisible());
}

TEST_F(TaskCell, OfflineAClaimAsksForTheLoginAndSendsNothing) {
    UserInfo::getInstance()->_login_type = -1;
    // The record is done and unclaimed, so the missing login is the only thing that can stop this
    // claim.
    MenuTaskPageDaily* row = dailyCell({TaskData(1, 3, true, false)});
    ASSERT_NE(row, nullptr);
    press(row->_claim_button);
    step(2);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10127")));
    // The row stays claimable, so the same button can be pressed again after a login.
    EXPECT_EQ(stateOf(row), 1);
}

TEST_F(TaskCell, ACodeOneClaimShowsTheRewardsThatCountAndRefillsTheRow) {
    struct Case {
        const char* what;
        std::string row;
        int slots;
        const char* frame1;
        int count1;
        const char* frame2;
        int count2;
        const char* countText = nullptr;  // put on the first count label before the claim
    };
    // A reward gets a slot only if its count is above 0 and its type has an icon, which 9 and 12
    // lack. Slots are filled without a gap: with a first count of 0, the 50 of the second reward
    // stand in slot 0.
    const Case cases[] = {
        {"two rewards", daily(1, 6, 10, 0, "300", 2, "5"), 2, "common_icon_gold.png", 300,
         "common_icon_item_action.png", 5},
        {"first count 0", daily(1, 6, 10, 1, "0", 6, "50"), 1, "common_icon_farm.png", 50, nullptr, 0},
        {"second type unknown", daily(1, 6, 10, 5, "70", 9, "50"), 1, "common_icon_endless.png", 70, nullptr, 0},
        // str2int reads "1x" as 1 * 10 + ('x' - '0').
        {"count not a number", daily(1, 6, 10, 1, "3", 9, "50"), 1, "common_icon_diamond.png", 82, nullptr, 0, "1x"},
        {"neither counts", daily(1, 6, 10, 0, "0", 12, "50"), 0, nullptr, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Task 2 is unfinished, so a refill from the wrong entry would show state 2 instead of the
        // expected 3.
        loadRows<TaskDailyInfo>({c.row, daily(2, 6, 10, 0, "1", 0, "1")});
        MenuTaskPageDaily* row = dailyCell({TaskData(1, 10, true, false), TaskData(2, 0, false, false)});
        ASSERT_NE(row, nullptr);
        // The claim reads the count from the label, not from the table: the row says 3, but "1x"
        // gives 10 + (120 - 48) = 82 in the box.
        if (c.countText) row->_reward_count_1->setString(c.countText);
        claimNextFrame(1);
        press(row->_claim_button);
        step(2);
        ASSERT_EQ(transport.count(kTaskPath), 1u);
        if (c.slots == 0) {
            EXPECT_FALSE(slotShown(0));
        } else {
            EXPECT_TRUE(slotShows(0, c.frame1, c.count1));
            if (c.slots == 2)
                EXPECT_TRUE(slotShows(1, c.frame2, c.count2));
            else
                EXPECT_FALSE(slotShown(1));
            pressBoxOk();
        }
        EXPECT_EQ(stateOf(row), 3) << "refilled from the profile's claimed record";
        EXPECT_TRUE(UserInfo::getInstance()->_daily_tasks[0].claimed);
        row->removeFromParent();
        // The requests are counted for each case; without this the second pass would find two.
        transport.clearRequests();
        step(framesFor(0.5f));
    }
}

TEST_F(TaskCell, AMissionClaimTurnsTheRowIntoItsFollowUpAndShowsItsRoleAsAPicture) {
    // Row 2000 names 2001 as its follow-up, so the claim replaces the record in the profile's list
    // instead of only marking it.
    loadRows<TaskMissionInfo>({mission(2000, 6, 100, 3, 1001, 0, 300, 2001), mission(2001, 6, 500, 0, 1000, 2, 5)});
    MenuTaskPageDaily* row = missionCell({TaskData(2000, 100, true, false)});
    ASSERT_NE(row, nullptr);
    claimNextFrame(1);
    press(row->_claim_button);
    step(2);
    ASSERT_EQ(transport.count(kTaskPath), 1u);
    EXPECT_TRUE(slotShows(0, nullptr, 1)) << "the role, one of it";
    TheMessageBox* box = TheMessageBox::getInstance();
    ASSERT_NE(box, nullptr);
    // The role's picture is not compared by name, only that the icon holds a frame at all.
    EXPECT_NE(box->getSlot(0)->getIcon()->getSpriteFrame(), nullptr);
    EXPECT_TRUE(slotShows(1, "common_icon_gold.png", 300));
    EXPECT_EQ(row->_task_id, 2001);
    // The follow-up may start with progress already made, so the expected text and state are
    // worked out from the record the profile now holds.
    const TaskData next = UserInfo::getInstance()->_main_tasks.at(0);
    ASSERT_EQ(next.id, 2001);
    EXPECT_EQ(row->_progress_label->getString(), std::to_string(next.progress) + "/500");
    EXPECT_EQ(stateOf(row), next.done ? 1 : 2);
    EXPECT_EQ(row->_reward_count_1->getString(), "1000");
}

TEST_F(TaskCell, AnIndexOutsideTheListRefillsNothingButTheBoxShows) {
    loadRows<TaskDailyInfo>({daily(1, 6, 10, 0, "300", 2, "5")});
    // The list has one entry and the cell points at index 4, so there is nothing to refill from:
    // the cell keeps state 1 while the profile's record is already claimed.
    MenuTaskPageDaily* row = dailyCell({TaskData(1, 10, true, false)}, 4);
    ASSERT_NE(row, nullptr);
    claimNextFrame(1);
    press(row->_claim_button);
    step(2);
    EXPECT_TRUE(slotShows(0, "common_icon_gold.png", 300));
    EXPECT_EQ(stateOf(row), 1) << "not refilled";
    EXPECT_TRUE(UserInfo::getInstance()->_daily_tasks[0].claimed);
}

TEST_F(TaskCell, ACodeTwoClaimEndsWithTheServersMessage) {
    loadRows<TaskDailyInfo>({daily(1, 6, 10, 0, "300", 2, "5")});
    MenuTaskPageDaily* row = dailyCell({TaskData(1, 10, true, false)});
    ASSERT_NE(row, nullptr);
    claimNextFrame(2, "already taken");
    press(row->_claim_button);
    step(2);
    EXPECT_TRUE(promptShows("already taken"));
    // Code 2 closes the row just as a successful claim does, with the server's text in a prompt.
    EXPECT_EQ(stateOf(row), 3);
}

TEST_F(TaskCell, AReplyAfterTheCellHasGoneDoesNothing) {
    MessageCallback reply;
    // Keeps the success callback instead of answering, so that the test decides when the reply
    // comes. The lambda refers to the local variable, so it must not be called after this test has
    // ended.
    MessageSender::setTransportForTests(
        [&reply](const std::string&, const std::string&, const MessageCallback&, const MessageCallback& success) {
            reply = success;
        });
    loadRows<TaskDailyInfo>({daily(1, 6, 10, 0, "300", 2, "5")});
    MenuTaskPageDaily* row = dailyCell({TaskData(1, 10, true, false)});
    ASSERT_NE(row, nullptr);
    press(row->_claim_button);
    // No frame is stepped before this check: the request goes out within the press itself.
    ASSERT_TRUE(reply);
    row->removeFromParent();
    step(2);
    // The cell has left the menu by now, so the callback must not touch it; the part that updates
    // the profile still has to run.
    reply(R"({"resultCode":1,"data":{"rmb":40}})");
    step(2);
    EXPECT_FALSE(slotShown(0));
    EXPECT_TRUE(UserInfo::getInstance()->_daily_tasks[0].claimed) << "the profile took the reply";
}

TEST_F(TaskCell, AnIdTheTableLacksShowsItsFirstRow) {
    loadRows<TaskDailyInfo>({daily(1, 6, 10, 0, "300", 2, "5"), daily(2, 6, 20, 1, "9", 2, "5")});
    MenuTaskPageDaily* row = dailyCell({TaskData(99, 4, false, false)});
    ASSERT_NE(row, nullptr);
    // The cell keeps the id it was given although its texts come from row 1. Row 2 would have read
    // 4/20 with a reward of 9.
    EXPECT_EQ(row->_task_id, 99);
    EXPECT_EQ(row->_progress_label->getString(), "4/10");
    EXPECT_EQ(row->_reward_count_1->getString(), "300");
}

}  // namespace
}  // namespace tasks_test
