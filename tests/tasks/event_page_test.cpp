// The event page: its tabs and opening view, the day view, the tier grid
// (which tiers, in which order, in which look), the tier cells' reward
// boxes and claim chains, the countdown, the first-gift buttons and what
// bad top-up records and unknown reward ids give.

#include <climits>
#include <string>
#include <vector>

#include "TasksFixture.h"
#include "barracks/MenuShopPage.h"
#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "profile/UserInfo.h"
#include "tasks/AdvertCell.h"
#include "tasks/MenuEventPage.h"
#include "tasks/RechargeCell.h"
#include "ui/ClickButton.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"
#include "ui/UiScrollMatrix.h"

namespace tasks_test {
namespace {

constexpr const char* kClaimPath = "/getRechargeReward.json";
constexpr const char* kGoFrame = "Menu_Event_Page_bt_qcz1.png";
constexpr const char* kClaimFrame = "Menu_Event_Page_bt_lqfl1.png";
constexpr const char* kClaimedFrame = "Menu_Advert_Page_aj_1_day_7B.png";

std::string tier(int id, int type, int diamond, const std::string& days, const std::string& rewards, int name = 28002) {
    return std::to_string(id) + "," + std::to_string(name) + ",28102," + std::to_string(type) + "," +
           std::to_string(diamond) + "," + days + "," + rewards + ",0:0";
}

// The package's two first gifts (1001 needs `second` diamonds) and the rows.
std::vector<std::string> withGifts(std::vector<std::string> rows, int second = 30) {
    rows.insert(rows.begin(), {tier(1000, 0, 6, "1:7", "3:1001:1;0:0:1000", 28000),
                               tier(1001, 0, second, "1:7", "4:10201:1;8:2:1", 28001)});
    return rows;
}

class EventPage : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The character selector's atlas, which the menu keeps loaded.
        loadUiAtlas("UI/Menu_Character_Selecter.plist", "UI/Menu_Character_Selecter.pvr.ccz");
    }
    MenuEventPage* page() {
        MenuEventPage* p = MenuEventPage::createPage();
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->setPosition(width() / 2.f, height() / 2.f);
        menu->addChild(p, 3);
        step(1);
        return p;
    }
    static std::vector<RechargeCell*> tiersOf(const MenuEventPage* p) {
        std::vector<RechargeCell*> cells;
        for (engine::Node* child : p->_recharge_grid->getContentNode()->getChildren())
            if (auto* cell = dynamic_cast<RechargeCell*>(child)) cells.push_back(cell);
        return cells;
    }
    // 'g' go top-up, 'c' claim, 'x' claimed, from the button's look.
    static char lookOf(const ClickButton* button) {
        if (button->isLocked()) return shows(button, kClaimedFrame) ? 'x' : '?';
        if (shows(button, kClaimFrame)) return 'c';
        return shows(button, kGoFrame) ? 'g' : '?';
    }
    static std::vector<engine::Sprite*> boxesOf(const RechargeCell* cell) {
        std::vector<engine::Sprite*> boxes;
        for (engine::Node* child : cell->_background->getChildren())
            if (shows(dynamic_cast<engine::Sprite*>(child), "Menu_Event_Page_Menu_Event_Pagefl_jpbg.png"))
                boxes.push_back(static_cast<engine::Sprite*>(child));
        return boxes;
    }
    // The count and name labels of a box, in the order they were added.
    static std::vector<engine::Label*> labelsOf(const engine::Node* box) {
        std::vector<engine::Label*> labels;
        for (engine::Node* child : box->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        return labels;
    }
    static engine::Sprite* iconOf(const engine::Node* box) {
        for (engine::Node* child : box->getChildren())
            if (!dynamic_cast<engine::Label*>(child)) return static_cast<engine::Sprite*>(child);
        return nullptr;
    }
    // The swap and its loading overlay's fade.
    void waitForPageSwitch() { step(framesFor(MenuScene::kSwitchWait + 0.5f) + 2); }
    static void records(const std::string& lastRecords, const std::string& claimed = "") {
        UserInfo::getInstance()->_recharge_last = lastRecords;
        UserInfo::getInstance()->_recharge_exchange = claimed;
    }
};

// --- tabs and the opening view ---------------------------------------------------

TEST_F(EventPage, TheOpeningViewFollowsTheGuideAndTheFirstGift) {
    const struct {
        const char* what;
        int guide;
        const char* claimed;
        char view;  // d day, t tiers, f first gift
        float firstTabX, tierTabX;
    } cases[] = {
        {"no guide", 0, "", 'd', 128, 313},
        {"guide -1", -1, "", 'f', 128, 313},
        {"guide -1, first gift claimed", -1, "1000", 't', 313, 128},
        {"no guide, first gift claimed", 5, "1000", 'd', 128, 313},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo::getInstance()->_guide_data[1] = c.guide;
        records("", c.claimed);
        MenuEventPage* p = page();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->_day_view->getPositionY(), c.view == 'd' ? 0.f : MenuEventPage::kHidden);
        EXPECT_EQ(p->_recharge_view->getPositionY(), c.view == 't' ? 0.f : MenuEventPage::kHidden);
        EXPECT_EQ(p->_first_view->getPositionY(), c.view == 'f' ? 0.f : MenuEventPage::kHidden);
        EXPECT_EQ(p->_day_tab->isLocked(), c.view == 'd');
        EXPECT_EQ(p->_recharge_tab->isLocked(), c.view == 't');
        EXPECT_EQ(p->_first_tab->isLocked(), c.view == 'f');
        EXPECT_EQ(p->_first_tab->getPositionX(), c.firstTabX);
        EXPECT_EQ(p->_recharge_tab->getPositionX(), c.tierTabX);
        EXPECT_EQ(p->_day_tab->getPositionX(), 498.f);
        p->removeFromParent();
        step(1);
    }
}

TEST_F(EventPage, EachTabShowsItsViewOnPress) {
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    const struct {
        ClickButton* tab;
        engine::Node* view;
    } tabs[] = {{p->_recharge_tab, p->_recharge_view}, {p->_first_tab, p->_first_view}, {p->_day_tab, p->_day_view}};
    for (const auto& t : tabs) {
        press(t.tab);
        for (const auto& other : tabs) {
            EXPECT_EQ(other.view->getPositionY(), other.view == t.view ? 0.f : MenuEventPage::kHidden);
            EXPECT_EQ(other.tab->isLocked(), other.tab == t.tab);
        }
    }
}

TEST_F(EventPage, TheTabsRedPointsFollowTheSignInAndTierCounts) {
    signIn(0, 1);
    records("100:1");
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:3", "0:0:10")}));
    UserInfo::getInstance()->updataEventRed();
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->_day_tab->isRedPointShown());
    EXPECT_TRUE(p->_recharge_tab->isRedPointShown());
    EXPECT_FALSE(p->_first_tab->isRedPointShown());
}

// --- the day view ----------------------------------------------------------------

TEST_F(EventPage, TheDayViewLaysTheCellsOutAndRebuildsThemTheFrameAfterAClaim) {
    transport.answer("/getEvent.json", R"({"resultCode":1,"data":{"rmb":40}})");
    signIn(0, 2);
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    const engine::Vec2 places[] = {{124, 475}, {311, 475}, {498, 475}, {498, 293}, {311, 293}, {124, 293}, {313, 113}};
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(cellOf(p->_day_view, day)->getPosition(), places[day - 1]) << day;
    EXPECT_TRUE(p->_day_tab->isRedPointShown());
    AdvertCell* first = cellOf(p->_day_view, 1);
    press(first->_button);
    EXPECT_TRUE(rewardBoxShows(500));
    step(1);
    AdvertCell* rebuilt = cellOf(p->_day_view, 1);
    ASSERT_NE(rebuilt, first);
    EXPECT_TRUE(hasChildShowing(rebuilt->_button, "Menu_Advert_Page_aj_1_ylq.png"));
    EXPECT_FALSE(cellOf(p->_day_view, 2)->_button->isLocked()) << "day 2 is next";
    EXPECT_TRUE(p->_day_tab->isRedPointShown());
}

// --- the tier view ---------------------------------------------------------------

TEST_F(EventPage, TheGridListsTodaysTiersReachedUnclaimedFirst) {
    // Amount 5 on day 1 and 10 on day 3, login day 2.
    UserInfo::getInstance()->_login_days = 2;
    records("5:1;10:3", "2003");
    loadRows<PayRewardInfo>(withGifts({
        tier(2000, 1, 6, "1:2", "0:0:1"),    // only the day-1 record counts: 5 < 6
        tier(2001, 1, 15, "1:3", "0:0:2"),   // reached
        tier(2002, 0, 1, "1:7", "0:0:3"),    // type 0: never listed
        tier(2003, 1, 1, "1:7", "0:0:4"),    // reached and claimed
        tier(2004, 1, 1, "4:7", "0:0:5"),    // not today
        tier(2005, 2, 10, "2:3", "0:0:6"),   // reached
    }));
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    const auto cells = tiersOf(p);
    std::string listed;
    for (RechargeCell* cell : cells) listed += std::to_string(cell->_pay_reward_id) + " ";
    ASSERT_EQ(cells.size(), 4u) << listed;
    const int ids[] = {2001, 2005, 2000, 2003};
    const char looks[] = {'c', 'c', 'g', 'x'};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->_pay_reward_id, ids[i]);
        EXPECT_EQ(lookOf(cells[i]->_button), looks[i]);
        EXPECT_EQ(cells[i]->getPosition(), engine::Vec2(280.f, 190.f - 200.f * static_cast<float>(i)));
        EXPECT_EQ(cells[i]->_page_tab, p->_recharge_tab);
    }
    EXPECT_EQ(cells[0]->_name_label->getString(), DataController::readStrFromId(28002));
    // The first-gift total counts every day: 15.
    EXPECT_EQ(UserInfo::getInstance()->topUpSum(INT_MIN, INT_MAX), 15);
}

TEST_F(EventPage, ATiersBoxesLieTwoALineWithTheirIconsCountsAndNames) {
    // The package's tier 2002 (days 2 to 5): 50 diamonds, character 1001, 20 endless coins.
    UserInfo::getInstance()->_login_days = 2;
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    RechargeCell* cell = nullptr;
    for (RechargeCell* each : tiersOf(p))
        if (each->_pay_reward_id == 2002) cell = each;
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->_name_label->getString(), DataController::readStrFromId(28004));
    const auto boxes = boxesOf(cell);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->getPosition(), engine::Vec2(139.f, -65.f));
    EXPECT_EQ(boxes[1]->getPosition(), engine::Vec2(419.f, -65.f));
    EXPECT_EQ(boxes[2]->getPosition(), engine::Vec2(139.f, -180.f));
    const struct {
        const char* frame;  // null: a picture
        float scale;
        std::string count, name;
    } want[] = {
        {"Menu_Endless_Page_weapon_icon_bs.png", 1.f, "50", DataController::readStrFromId(10141)},
        {nullptr, 0.5f, DataController::readStrFromId(30101), DataController::readStrFromId(50013)},
        {"Menu_Endless_Page_weapon_icon_xz1.png", 1.f, "20", ""},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* icon = iconOf(boxes[i]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(77.f, 56.f));
        if (want[i].frame) {
            EXPECT_TRUE(shows(icon, want[i].frame));
        }
        EXPECT_EQ(icon->getScale(), want[i].scale);
        const auto labels = labelsOf(boxes[i]);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->getString(), want[i].count);
        EXPECT_EQ(labels[1]->getString(), want[i].name);
    }
    EXPECT_EQ(cell->_icon_path, "Textures/Characters/Icons/role_1001_0.pvr.ccz");
}

TEST_F(EventPage, AWeaponsBoxShowsItsNameRankFrameBadgeAndType) {
    UserInfo::getInstance()->_login_days = 1;
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:3", "4:10300:1;7:20200:1;4:10100:1")}));
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(tiersOf(p).size(), 1u);
    const auto boxes = boxesOf(tiersOf(p)[0]);
    ASSERT_EQ(boxes.size(), 3u);
    const struct {
        const char* badge;
        const char* frame;
        int rank, type, name;
    } want[] = {
        {"role_select_qzlv_ss.png", "Menu_Event_Page_s.png", 40005, 40006, 103},
        {"role_select_qzlv_a.png", "Menu_Event_Page_a.png", 40003, 40007, 202},
        {"role_select_qzlv_c.png", "Menu_Event_Page_c.png", 40001, 40006, 101},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* icon = iconOf(boxes[i]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getScale(), 0.9f);
        EXPECT_TRUE(hasChildShowing(icon, want[i].badge));
        EXPECT_TRUE(hasChildShowing(icon, want[i].frame));
        const auto labels = labelsOf(boxes[i]);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->getString(), DataController::readStrFromId(want[i].name)) << "the name, not the count";
        EXPECT_EQ(labels[1]->getString(),
                  DataController::readStrFromId(want[i].rank) + DataController::readStrFromId(want[i].type));
    }
}

TEST_F(EventPage, GoTopUpOpensTheShopOnItsWeaponsTab) {
    UserInfo::getInstance()->_login_days = 1;
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:3", "0:0:10")}));
    const auto buttonOf = [this](MenuEventPage* p, int which) {
        return which == 0 ? tiersOf(p)[0]->_button : which == 1 ? p->_first_button : p->_six_button;
    };
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        MenuShopPage::_requested_tab = -1;
        menu->replacePage(pageFactory("home"));
        waitForPageSwitch();
        MenuEventPage* p = page();
        ASSERT_NE(p, nullptr);
        if (which == 0) press(p->_recharge_tab);
        if (which > 0) press(p->_first_tab);
        ClickButton* button = buttonOf(p, which);
        EXPECT_EQ(lookOf(button), 'g');
        press(button);
        waitForPageSwitch();
        EXPECT_EQ(MenuShopPage::_requested_tab, 1);
        EXPECT_NE(dynamic_cast<MenuShopPage*>(menu->_current_page), nullptr);
        p->removeFromParent();
        step(1);
    }
}

TEST_F(EventPage, AClaimShowsTheRewardsOneBoxAfterAnotherThenRefreshesTheTab) {
    UserInfo::getInstance()->_login_days = 1;
    records("100:1");
    const struct {
        const char* what;
        const char* rewards;
        std::vector<int> counts;  // the boxes in turn
    } cases[] = {
        {"no item", "", {}},
        {"one item", "0:0:10", {10}},
        {"two items", "0:0:10;2:0:5", {10, 5}},
        {"items without a box are skipped", "9:0:1;0:0:10;9:0:2;5:0:7;9:0:3", {10, 7}},
        {"none with a box", "9:0:1;6:0:2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        records("100:1", "");
        loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:3", c.rewards)}));
        UserInfo::getInstance()->updataEventRed();
        transport.answer(kClaimPath, R"({"resultCode":1,"data":{"rmb":40,"rechargeExchangeIds":"2000","reward":""}})");
        MenuEventPage* p = page();
        ASSERT_NE(p, nullptr);
        press(p->_recharge_tab);
        ASSERT_TRUE(p->_recharge_tab->isRedPointShown());
        RechargeCell* cell = tiersOf(p).at(0);
        ASSERT_EQ(lookOf(cell->_button), 'c');
        press(cell->_button);
        ASSERT_EQ(transport.count(kClaimPath), 1u);
        EXPECT_EQ(lookOf(cell->_button), 'x');
        for (size_t i = 0; i < c.counts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(rewardBoxShows(c.counts[i]));
            // The refresh comes as the last box shows.
            EXPECT_EQ(p->_recharge_tab->isRedPointShown(), i + 1 < c.counts.size());
            pressBoxOk();
        }
        step(framesFor(TheMessageBox::kSlide) + 1);
        EXPECT_FALSE(TheMessageBox::getInstance()->isListening()) << "the last OK shows nothing more";
        EXPECT_FALSE(p->_recharge_tab->isRedPointShown());
        EXPECT_EQ(UserInfo::getInstance()->_tip_data[10], 0);
        p->removeFromParent();
        transport.clearRequests();
        step(1);
    }
}

TEST_F(EventPage, OfflineATierClaimEndsAtTheReconnectPromptAndKeepsItsLook) {
    UserInfo::getInstance()->_login_days = 1;
    records("100:1");
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:3", "0:0:10")}));
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    press(p->_recharge_tab);
    RechargeCell* cell = tiersOf(p).at(0);
    press(cell->_button);
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10136")));
    EXPECT_EQ(lookOf(cell->_button), 'c');
}

TEST_F(EventPage, TheCountdownRunsToTheEndOfTheLastListedTiersDays) {
    // Login day 1, the last listed tier ends on day 2: the end is two days
    // after today's midnight.
    UserInfo::getInstance()->_login_days = 1;
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:2", "0:0:10")}));
    now = menu_test::kNow + 22 * 3600 + 58 * 60 + 59;
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_count_down_end, menu_test::kNow + 2 * 86400);
    step(1);
    EXPECT_EQ(p->_count_down->getString(), "25:01:01") << "hours are not taken modulo 24";
    EXPECT_TRUE(p->_count_down->isVisible());
    advance(25 * 3600 + 61);
    step(1);
    EXPECT_EQ(p->_count_down->getString(), "00:00:00");
    advance(3600);
    step(1);
    EXPECT_EQ(p->_count_down->getString(), "00:00:00") << "an end in the past";
}

TEST_F(EventPage, WithoutAListedTierTheCountdownEndsWithLoginDayOne) {
    UserInfo::getInstance()->_login_days = 3;
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "5:7", "0:0:10")}));
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(tiersOf(p).empty());
    // last = 1: midnight + (2 - L) days.
    EXPECT_EQ(p->_count_down_end, menu_test::kNow - 86400);
    step(1);
    EXPECT_EQ(p->_count_down->getString(), "00:00:00");
}

TEST_F(EventPage, FromTheFourthLoginDayTheCountdownGivesWayToTheSecondTitle) {
    UserInfo::getInstance()->_login_days = 4;
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    step(2);
    EXPECT_FALSE(p->_count_down->isVisible());
    EXPECT_EQ(p->_count_down->getString(), "59:59:59");
    bool second = false;
    for (engine::Node* child : p->_recharge_view->getChildren())
        if (shows(dynamic_cast<engine::Sprite*>(child), "Menu_Event_Page_Menu_Event_Pagefl_bg_text2.png"))
            second = child->getPosition() == engine::Vec2(125.f, 515.f);
    EXPECT_TRUE(second);
}

TEST_F(EventPage, ExtremeDaysAndAmountsNeitherOverflowNorWrap) {
    UserInfo::getInstance()->_login_days = 1;
    records("9223372036854775807:1;9223372036854775807:1;-5:1");
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 2147483647, "1:2147483647", "0:0:10")}, 2147483647));
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(UserInfo::getInstance()->topUpSum(1, 1), INT64_MAX);
    EXPECT_EQ(lookOf(tiersOf(p).at(0)->_button), 'c');
    EXPECT_EQ(lookOf(p->_six_button), 'c');
    EXPECT_EQ(p->_count_down_end, menu_test::kNow + int64_t{2147483647} * 86400);
    step(1);
    EXPECT_EQ(p->_count_down->getString(), std::to_string((int64_t{2147483647} * 86400) / 3600) + ":00:00");
}

// --- the first gift --------------------------------------------------------------

TEST_F(EventPage, TheFirstGiftButtonsFollowTheRecordsAndTheClaimedList) {
    const struct {
        const char* what;
        const char* records;
        const char* claimed;
        char first, six;
    } cases[] = {
        {"no record", "", "", 'g', 'g'},
        {"one record below the second gift", "1:4", "", 'c', 'g'},
        {"every day counts for the total", "10:1;20:6", "", 'c', 'c'},
        {"claimed wins over claimable", "10:1;20:6", "1001;1000", 'x', 'x'},
        {"a record without a day is none", "5", "", 'g', 'g'},
        {"a record that is no number is none", "a:b", "", 'g', 'g'},
        {"a third field is left out", "30:1:9", "", 'c', 'c'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        records(c.records, c.claimed);
        MenuEventPage* p = page();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(lookOf(p->_first_button), c.first);
        EXPECT_EQ(lookOf(p->_six_button), c.six);
        EXPECT_EQ(p->_first_button->getPosition(), engine::Vec2(173.f, 70.f));
        EXPECT_EQ(p->_six_button->getPosition(), engine::Vec2(453.f, 70.f));
        p->removeFromParent();
        step(1);
    }
}

TEST_F(EventPage, AFirstGiftClaimShowsItsWeaponAndTheClaimedLook) {
    const struct {
        int id;
        bool box;  // 1000 pays a character and gold, 1001 a weapon
    } cases[] = {{1000, false}, {1001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        records("40:1");
        transport.answer(kClaimPath, R"({"resultCode":1,"data":{"rmb":40,"rechargeExchangeIds":")" +
                                         std::to_string(c.id) + R"(","reward":""}})");
        MenuEventPage* p = page();
        ASSERT_NE(p, nullptr);
        press(p->_first_tab);
        ClickButton* button = c.id == 1000 ? p->_first_button : p->_six_button;
        press(button);
        ASSERT_EQ(transport.count(kClaimPath), 1u);
        EXPECT_NE(transport.lastBody(kClaimPath).find("&topuprewardId=" + std::to_string(c.id) + "&"),
                  std::string::npos);
        EXPECT_EQ(p->_claiming_id, c.id);
        EXPECT_EQ(lookOf(button), 'x');
        EXPECT_EQ(rewardBoxShows(1), c.box);
        if (c.box) pressBoxOk();
        p->removeFromParent();
        transport.clearRequests();
        step(framesFor(TheMessageBox::kSlide) + 1);
    }
}

TEST_F(EventPage, RewardIdsTheTablesLackShowTheirFirstRows) {
    UserInfo::getInstance()->_login_days = 1;
    loadRows<PayRewardInfo>(withGifts({tier(2000, 1, 60, "1:3", "3:99999:1;8:99999:2;4:99999:1")}));
    MenuEventPage* p = page();
    ASSERT_NE(p, nullptr);
    const auto boxes = boxesOf(tiersOf(p).at(0));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(labelsOf(boxes[0])[0]->getString(), DataController::readStrFromId(30100)) << "role 1000";
    EXPECT_EQ(labelsOf(boxes[2])[0]->getString(), DataController::readStrFromId(101)) << "weapon 10100";
    EXPECT_EQ(tiersOf(p).at(0)->_icon_path, "Textures/Weapons/Icons/weapon_101_0.pvr.ccz");
}

}  // namespace
}  // namespace tasks_test
