// The task page: which tab each opening value gives, the list slides
// between tabs and the press gate, the daily and mission filling, the tab
// badges, and leaving with the event tab open.

#include <string>
#include <vector>

#include "TasksFixture.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskMissionInfo.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuEventPage.h"
#include "tasks/MenuTaskPage.h"
#include "tasks/MenuTaskPageDaily.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"

namespace tasks_test {
namespace {

// Runs the whole task page and checks its tabs, the places of its lists, the filling with rows,
// the badges and the way it leaves. Some tests open it through the menu's page switch, others add
// it to the menu directly so that they can watch its first frames. Time is counted in frames
// worked out from the page's own constants, so the number of frames stepped between two checks is
// part of what is tested.
std::string daily(int id, int type) {
    return std::to_string(id) + ",24000,daily_level,24100," + std::to_string(type) + ",24200,3,0,300,2,5,0";
}

// Only id and type vary, so a difference between rows comes from the type: mission(1000, 0) gives
// "1000,23000,task_level,23100,0,23200,9,0,500,2,10,0,0".
std::string mission(int id, int type) {
    return std::to_string(id) + ",23000,task_level,23100," + std::to_string(type) + ",23200,9,0,500,2,10,0,0";
}

// Starts with two records in each list and no badge counts; tests that need other records replace
// them before they create the page.
class TaskPage : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UserInfo* profile = UserInfo::getInstance();
        profile->_daily_tasks = {TaskData(1, 0, false, false), TaskData(2, 0, false, false)};
        profile->_main_tasks = {TaskData(1000, 0, false, false), TaskData(1002, 0, false, false)};
        profile->_tip_data.clear();
    }
    // The page of that tab, through the menu's page switch, after waiting
    // for the switch, the page's first fillings and its slides.
    MenuTaskPage* open(int tab) {
        menu->replacePage([tab] { return MenuTaskPage::createPage(tab); });
        step(framesFor(MenuScene::kSwitchWait) + 1);
        step(framesFor(MenuTaskPage::kTabSlide) + 2);
        // The cast gives null when the switch has not brought the task page, and the callers
        // assert on it before they use it.
        auto* page = dynamic_cast<MenuTaskPage*>(menu->_current_page);
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Takes only the task cells among the children of the list's content. The tests read the
    // result as the order in which the rows were added.
    static std::vector<MenuTaskPageDaily*> cellsOf(const ScrollHolder* list) {
        std::vector<MenuTaskPageDaily*> cells;
        for (engine::Node* child : list->getContentNode()->getChildren())
            if (auto* cell = dynamic_cast<MenuTaskPageDaily*>(child)) cells.push_back(cell);
        return cells;
    }
    // A list on show stands 40 px below the middle. The parked mission list stands 102 px below
    // it, so the height also tells the two places apart.
    static engine::Vec2 rest() { return engine::Vec2(width() / 2, height() / 2 - 40.f); }
    static void expectAt(const engine::Node* node, const engine::Vec2& at) {
        EXPECT_NEAR(node->getPositionX(), at.x, 0.5f);
        EXPECT_NEAR(node->getPositionY(), at.y, 0.5f);
    }
    // A tab press: down and up where the button stands.
    void pressTab(const ClickButton* button) {
        press(button);
        // One frame is enough for the slides to start, so a list's position right after a tab
        // press shows the side it moves on.
        step(1);
    }
    // A tab press sooner than this after the last accepted one is ignored, so tests that switch
    // twice wait here in between.
    void waitGate() { step(framesFor(MenuTaskPage::kPressGate) + 1); }
};

TEST_F(TaskPage, EachOpeningValueGivesItsTab) {
    struct Case {
        int tab;
        int current;
        bool tiers;  // the event page on its top-up tiers
    };
    // Of the values tried, only 2, 3 and 4 lead away from the daily tab; 0, 5 and -1 fall back to
    // it. Both 3 and 4 open the event tab, and only 3 puts it on the tiers.
    const Case cases[] = {{0, 1, false}, {1, 1, false}, {5, 1, false}, {-1, 1, false},
                          {2, 2, false}, {3, 3, true},  {4, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        MenuTaskPage* page = open(c.tab);
        ASSERT_NE(page, nullptr);
        // The requested value is kept as it was passed, even when another tab is shown: 5 stays 5
        // while the current tab is 1.
        EXPECT_EQ(MenuTaskPage::_requested_tab, c.tab);
        EXPECT_EQ(page->_current_tab, c.current);
        ClickButton* buttons[] = {page->_daily_button, page->_mission_button, page->_event_button};
        // The button of the tab on show is the locked one. Tabs count from 1 and the array from 0,
        // hence k + 1.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(buttons[k]->isLocked(), k + 1 == c.current) << k;
        EXPECT_EQ(page->_event_page != nullptr, c.current == 3);
        if (page->_event_page) {
            EXPECT_EQ(page->_event_page->_recharge_tab->isLocked(), c.tiers);
            expectAt(page->_event_page, engine::Vec2(width() / 2, height() / 2));
        }
        if (c.current == 1) {
            expectAt(page->_daily_list, rest());
        } else {
            // The daily list has left to the left.
            expectAt(page->_daily_list, engine::Vec2(-width() / 2, height() / 2 - 40.f));
        }
        // The missions stand at rest only when opened on them; otherwise parked.
        expectAt(page->_mission_list,
                 c.current == 2 ? rest() : engine::Vec2(1.5f * width(), height() / 2 - 102.f));
        if (c.tab == 3) {
            // Every later opening of the event tab shows the tiers again.
            pressTab(page->_daily_button);
            // The event page is dropped when its tab is left and made anew on the next visit, so
            // the pointer has to be read again after each switch.
            EXPECT_EQ(page->_event_page, nullptr);
            waitGate();
            pressTab(page->_event_button);
            ASSERT_NE(page->_event_page, nullptr);
            EXPECT_TRUE(page->_event_page->_recharge_tab->isLocked());
        }
    }
}

TEST_F(TaskPage, OpenedOnTheMissionsTheListDoesNotSlideButIsPlacedWhenFilled) {
    menu->replacePage([] { return MenuTaskPage::createPage(MenuTaskPage::kMissionTab); });
    // Steps the switch wait and not a frame more, so that the page is current but its first
    // filling has not yet come.
    step(framesFor(MenuScene::kSwitchWait));
    auto* page = dynamic_cast<MenuTaskPage*>(menu->_current_page);
    ASSERT_NE(page, nullptr);
    // No running action means that the list is not sliding in; it gets its place together with its
    // rows.
    EXPECT_EQ(page->_mission_list->getNumberOfRunningActions(), 0u);
    step(framesFor(MenuTaskPage::kBuildInterval) + 1);
    expectAt(page->_mission_list, rest());
    EXPECT_EQ(cellsOf(page->_mission_list).size(), 2u);
}

TEST_F(TaskPage, TheMissionListEntersFromTheSideOfTheTabLeftAndAPressWithinTheGateIsIgnored) {
    MenuTaskPage* page = open(1);
    ASSERT_NE(page, nullptr);
    step(10);
    pressTab(page->_mission_button);
    EXPECT_EQ(page->_current_tab, 2);
    // After a single frame the list is still on its way, so being right of the middle shows where
    // it came from.
    EXPECT_GT(page->_mission_list->getPositionX(), width() / 2) << "from the right, after the daily tab";
    EXPECT_LT(page->_daily_list->getPositionX(), width() / 2) << "the daily list leaves to the left";

    // Within 0.4 s: ignored, and the button looks idle again.
    pressTab(page->_event_button);
    EXPECT_EQ(page->_current_tab, 2);
    EXPECT_EQ(page->_event_page, nullptr);
    EXPECT_FALSE(page->_event_button->isLocked());
    EXPECT_TRUE(shows(page->_event_button, "Menu_Task_Page_common_bt_event_0.png"));

    waitGate();
    pressTab(page->_event_button);
    EXPECT_EQ(page->_current_tab, 3);
    EXPECT_LT(page->_mission_list->getPositionX(), width() / 2) << "the missions leave to the left";
    waitGate();
    pressTab(page->_mission_button);
    EXPECT_LT(page->_mission_list->getPositionX(), width() / 2) << "from the left, after the event tab";
    EXPECT_EQ(page->_event_page, nullptr);
    step(framesFor(MenuTaskPage::kTabSlide) + 1);
    expectAt(page->_mission_list, rest());
    waitGate();
    pressTab(page->_daily_button);
    EXPECT_LT(page->_daily_list->getPositionX(), width() / 2) << "the daily list always enters from the left";
    EXPECT_LT(page->_mission_list->getPositionX(), 1.5f * width());
}

TEST_F(TaskPage, TheDailyListGainsOneRowPerTickAndHiddenTypesLeaveNoGap) {
    // Types 15, 16 and 17 are the hidden ones: records 2, 3 and 4 get no row, while 1 and 5 do.
    loadRows<TaskDailyInfo>({daily(1, 1), daily(2, 15), daily(3, 16), daily(4, 17), daily(5, 6)});
    loadRows<TaskMissionInfo>({mission(1000, 0), mission(1001, 2), mission(1002, 6)});
    UserInfo* profile = UserInfo::getInstance();
    profile->_daily_tasks = {TaskData(1, 0, false, false), TaskData(2, 0, false, false), TaskData(3, 0, false, false),
                             TaskData(4, 0, false, false), TaskData(5, 1, false, false)};
    profile->_main_tasks = {TaskData(1000, 0, false, false), TaskData(1001, 0, false, false),
                            TaskData(1002, 0, false, false)};
    // Added directly and not through the page switch, so that the ticks can be counted from the
    // page's first frame.
    MenuTaskPage* page = MenuTaskPage::createPage(1);
    ASSERT_NE(page, nullptr);
    menu->addChild(page, 3);
    const int tick = framesFor(MenuTaskPage::kBuildInterval);
    std::vector<size_t> counts;
    for (int k = 0; k < 7; ++k) {
        step(tick);
        counts.push_back(cellsOf(page->_daily_list).size());
    }
    // Each tick handles one record, and a hidden one uses up its tick without adding a row. Record
    // 1 comes on tick 1, ticks 2 to 4 add nothing, and record 5 makes it two on tick 5.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2}));
    EXPECT_FALSE(page->isScheduled(schedule_selector(MenuTaskPage::initDaily)));
    const auto cells = cellsOf(page->_daily_list);
    ASSERT_EQ(cells.size(), 2u);
    // Index and slot count differently: the index counts all records, so that a claim finds the
    // right one, while the slot counts only the rows shown. Record 5 thus has index 4 but stands
    // in the second slot.
    EXPECT_EQ(cells[1]->_task_id, 5);
    EXPECT_EQ(cells[1]->_list_index, 4) << "the index in the profile's list";
    EXPECT_NEAR(cells[0]->getPositionY() - cells[1]->getPositionY(), MenuTaskPage::kRowSpacing, 0.5f)
        << "the next slot";
    // One button for each shown row; the hidden records add none.
    EXPECT_EQ(page->_daily_list->getManagedButtonCount(), 2u);

    // The missions came in one pass, each in its slot after its slide.
    const auto missions = cellsOf(page->_mission_list);
    ASSERT_EQ(missions.size(), 3u);
    for (size_t k = 0; k < missions.size(); ++k) {
        EXPECT_EQ(missions[k]->_list_index, static_cast<int>(k));
        EXPECT_NEAR(missions[k]->getPositionX(), 0.f, 0.5f);
    }
}

TEST_F(TaskPage, ANewRowSlidesInFromTheRight) {
    MenuTaskPage* page = MenuTaskPage::createPage(1);
    ASSERT_NE(page, nullptr);
    menu->addChild(page, 3);
    // After exactly one tick the first row has just been added and its slide has barely begun.
    step(framesFor(MenuTaskPage::kBuildInterval));
    const auto cells = cellsOf(page->_daily_list);
    ASSERT_EQ(cells.size(), 1u);
    // The limit of 500 leaves room for the part of the 640 px that the row may already have
    // covered.
    EXPECT_GT(cells[0]->getPositionX(), 500.f) << "starts 640 px to the right";
    step(framesFor(MenuTaskPage::kSlideIn) + 1);
    EXPECT_NEAR(cells[0]->getPositionX(), 0.f, 0.5f);
}

TEST_F(TaskPage, EmptyListsStopTheFillingAndLeaveTheMissionsParked) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_daily_tasks.clear();
    profile->_main_tasks.clear();
    MenuTaskPage* page = MenuTaskPage::createPage(2);
    ASSERT_NE(page, nullptr);
    menu->addChild(page, 3);
    step(framesFor(MenuTaskPage::kBuildInterval) + 1);
    EXPECT_FALSE(page->isScheduled(schedule_selector(MenuTaskPage::initDaily)));
    EXPECT_TRUE(cellsOf(page->_daily_list).empty());
    EXPECT_TRUE(cellsOf(page->_mission_list).empty());
    expectAt(page->_mission_list, rest());  // opened on the missions
    // A second page over the same empty profile, differing only in its opening tab: this one must
    // leave the missions parked.
    MenuTaskPage* other = MenuTaskPage::createPage(1);
    ASSERT_NE(other, nullptr);
    menu->addChild(other, 3);
    step(framesFor(MenuTaskPage::kBuildInterval) + 1);
    expectAt(other->_mission_list, engine::Vec2(1.5f * width(), height() / 2 - 102.f));
}

TEST_F(TaskPage, BadgesStartFromTheCountsBeforeTheRefreshAndOnlyEverGo) {
    UserInfo* profile = UserInfo::getInstance();
    // Nothing daily to claim (the refresh lowers key 5 to 0); a mission to
    // claim (the refresh raises key 6 from 0); the top-up tiers count.
    profile->_daily_tasks = {TaskData(1, 3, true, true)};
    profile->_main_tasks = {TaskData(1000, 1, true, false)};
    // The event badge needs only one of its counts above 0: key 9 is 0, and the 1 at key 10 is
    // enough.
    profile->_tip_data = {{5, 2}, {6, 0}, {9, 0}, {10, 1}};
    MenuTaskPage* page = MenuTaskPage::createPage(1);
    ASSERT_NE(page, nullptr);
    // The badges are set from the counts as they stood before creation refreshed them. The daily
    // one shows for the old 2 although key 5 is now 0, and the mission one is missing although key
    // 6 is now 1.
    EXPECT_TRUE(page->_daily_button->isRedPointShown());
    EXPECT_FALSE(page->_mission_button->isRedPointShown());
    EXPECT_TRUE(page->_event_button->isRedPointShown());
    EXPECT_EQ(profile->_tip_data[5], 0);
    EXPECT_EQ(profile->_tip_data[6], 1);
    menu->addChild(page, 3);
    step(1);
    EXPECT_FALSE(page->_daily_button->isRedPointShown()) << "removed in the first frame";
    // A count above 0 does not bring a badge back: key 6 is 1 in this frame, yet the mission
    // button stays without one.
    EXPECT_FALSE(page->_mission_button->isRedPointShown());
    EXPECT_TRUE(page->_event_button->isRedPointShown());
    profile->_tip_data[5] = 3;
    step(2);
    EXPECT_FALSE(page->_daily_button->isRedPointShown()) << "never shown again";
    // Key 9 is 0 as well, so nothing is left for the event tab to count and its badge goes.
    profile->_tip_data[10] = 0;
    step(1);
    EXPECT_FALSE(page->_event_button->isRedPointShown());
    profile->_tip_data[10] = 1;
    step(1);
    EXPECT_FALSE(page->_event_button->isRedPointShown());
}

TEST_F(TaskPage, LeavingWithTheEventTabOpenMovesOnlyThePanelAndTheEventPageThenDropsTheAtlases) {
    MenuTaskPage* page = open(4);
    ASSERT_NE(page, nullptr);
    // Holds the page after the menu lets go of it, so that its address cannot be taken by the next
    // page and the comparison below stays meaningful.
    engine::RefPtr<MenuTaskPage> keep(page);
    // Both places are noted before leaving, since with the event tab open neither list may move.
    const engine::Vec2 daily = page->_daily_list->getPosition();
    const engine::Vec2 missions = page->_mission_list->getPosition();
    menu->replacePage(pageFactory("next"));
    step(framesFor(MenuTaskPage::kPanelOut) + 1);  // within the switch wait
    // The panel goes up and out, to 137 px above the top edge of the screen.
    expectAt(page->_panel, engine::Vec2(width() / 2, height() + 137.f));
    ASSERT_NE(page->_event_page, nullptr);
    expectAt(page->_event_page, engine::Vec2(width() / 2, height() / 2));
    expectAt(page->_daily_list, daily);
    expectAt(page->_mission_list, missions);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(MenuTaskPage::kAtlas));
    step(framesFor(MenuScene::kSwitchWait));
    EXPECT_NE(menu->_current_page, page);
    // The page is still alive through keep, so its atlases are dropped without waiting for its
    // destruction. The menu's own atlas has to stay, as the menu goes on using it.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(MenuTaskPage::kAtlas));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(MenuTaskPage::kShopAtlas));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(MenuScene::kAtlas));
}

TEST_F(TaskPage, LeavingFromTheDailyTabSlidesTheListOutAndLocksIt) {
    MenuTaskPage* page = open(1);
    ASSERT_NE(page, nullptr);
    engine::RefPtr<MenuTaskPage> keep(page);
    menu->replacePage(pageFactory("next"));
    step(framesFor(MenuTaskPage::kPanelOut) + 1);  // within the switch wait
    // The list leaves to the right here, while on a change of tab it leaves to the left; its
    // height stays 40 px below the middle.
    expectAt(page->_daily_list, engine::Vec2(1.5f * width(), height() / 2 - 40.f));
    // The lock keeps the rows' buttons from being pressed while the list slides away.
    EXPECT_TRUE(page->_daily_list->isButtonsLocked());
}

}  // namespace
}  // namespace tasks_test
