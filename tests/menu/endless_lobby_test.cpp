// The endless and the farm lobbies on the sample package: today's entry,
// the start gates, the exchange list and its rows, the farm's reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "barracks/MenuShopPage.h"
#include "battle/BattleRunningData.h"
#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/UserInitializationInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuEndlessPage.h"
#include "menu/MenuEndlessPageButton.h"
#include "menu/MenuFarmPage.h"
#include "profile/UserInfo.h"
#include "support/MenuFixture.h"
#include "support/ScriptedTransport.h"
#include "tasks/MenuRankingPage.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"

namespace {

using holdline_test::ScriptedTransport;

// The test of a bought reset scripts its reply under this path and reads back how often it was
// called and with what body.
constexpr const char* kSpendPath = "/rmb/rmbCost.json";
constexpr const char* kRankingPath = "/getRanking.json";
// In seconds, like the profile's time fields. The day constants below are whole multiples added to
// kNow, so the time of day stays the same and only the weekday changes.
constexpr int64_t kDay = 86400;
// kNow is a Friday.
constexpr int64_t kSaturday = menu_test::kNow + kDay, kSunday = menu_test::kNow + 2 * kDay,
                  kMonday = menu_test::kNow + 3 * kDay;

// Each test starts from the profile values set here, swaps a lobby in as the menu's current page,
// drives it with touches and frame steps, then reads the page's own fields. The open helpers
// return null when the menu is not running or another kind of page is current, so the tests assert
// on their result before using it.
class Lobbies : public menu_test::MenuFixture {
protected:
    void SetUp() override {
        // The zone is fixed before the base fixture runs, so whatever it or the menu works out
        // from local time is already in UTC. tzset makes the C library read TZ again; with another
        // zone a timestamp near midnight could fall on a different weekday.
        setenv("TZ", "UTC", 1);
        tzset();
        MenuFixture::SetUp();
        // A skip or a fatal assertion in the base SetUp returns only from that function, so it has
        // to be asked about here. Going on would start a menu on a half-built fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(DataController::tableTranslation());
        UserInfo::preloaStatic();
        UserInfo* p = UserInfo::getInstance();
        // Two attempts, no cooldown and no resets are the "ready" state of the start gates below,
        // so a test only has to write the value it wants to change.
        p->_endless_time = 2;
        p->_endless_cooldown_end = 0;
        p->_endless_reset_time = 0;
        p->_endless_exchange.clear();
        p->_endless_score = 0;
        p->_endless_coin = 0;
        p->_farm_time = 1;
        p->_farm_reset_time = 0;
        p->_vip_days = 0;
        // The menu starts last, so it is built over the profile prepared above. After an early
        // return it stays null.
        menu = runMenu();
    }

    MenuEndlessPage* openEndless(int difficulty) {
        if (!menu) return nullptr;
        // The difficulty is captured by value, so the factory stays valid even if the switch calls
        // it after this function has moved on.
        menu->replacePage([difficulty] { return MenuEndlessPage::createPage(difficulty); });
        settle();
        return dynamic_cast<MenuEndlessPage*>(menu->_current_page);
    }
    MenuFarmPage* openFarm(int difficulty) {
        if (!menu) return nullptr;
        menu->replacePage([difficulty] { return MenuFarmPage::createPage(difficulty); });
        settle();
        return dynamic_cast<MenuFarmPage*>(menu->_current_page);
    }
    // Until the page switch is over and the new page has slid in.
    void settle() {
        // The count is a ceiling: a switch that never finishes lets the test go on and fail on its
        // own checks after 600 frames instead of hanging. The steps after the loop cover the
        // slide-in, which the switching flag does not.
        for (int i = 0; i < 600 && switching(menu); ++i) step(1);
        step(framesFor(0.4f));
    }
    // The rows are made by the scheduled initButton, and its leaving the schedule is the sign that
    // the list is complete. Call this before rows, listed or rowOf, or they may see a partial
    // list. The limit of 1000 frames keeps a builder that never stops from hanging the test.
    void buildAll(MenuEndlessPage* page) {
        for (int i = 0; i < 1000 && page->isScheduled(schedule_selector(MenuEndlessPage::initButton)); ++i) step(1);
        step(framesFor(0.2f));
    }
    // The content node may hold other children, so the cast picks out the exchange rows and keeps
    // their order among the children.
    static std::vector<MenuEndlessPageButton*> rows(const MenuEndlessPage* page) {
        std::vector<MenuEndlessPageButton*> found;
        for (engine::Node* child : page->_exchange_list->getContentNode()->getChildren())
            if (auto* row = dynamic_cast<MenuEndlessPageButton*>(child)) found.push_back(row);
        return found;
    }
    // The ids come in the order of the rows, so the first and last elements can be checked as the
    // head and the tail of the list.
    static std::vector<int> listed(const MenuEndlessPage* page) {
        std::vector<int> ids;
        for (const MenuEndlessPageButton* row : rows(page)) ids.push_back(row->_exchange_id);
        return ids;
    }
    // Gives null for an id that is not listed at this difficulty; callers assert on it before they
    // touch the row.
    static MenuEndlessPageButton* rowOf(const MenuEndlessPage* page, int id) {
        for (MenuEndlessPageButton* row : rows(page))
            if (row->_exchange_id == id) return row;
        return nullptr;
    }
    // A selector that does not exist counts as closed, so tests can ask this before anything has
    // opened one.
    static bool selecterOpen() {
        MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance();
        return selecter && selecter->isVisible();
    }
    MenuScene* menu = nullptr;
};

TEST_F(Lobbies, TheEndlessEntryFollowsTheWeekdayAndTheDifficulty) {
    struct Case {
        int64_t day;
        int difficulty;
        int entry;
    };
    // The cases fit 100 + 10 * (difficulty - 1) + d, where d is 0 on Monday, 1 on Saturday and 2
    // on Sunday. Sunday at difficulty 2 gives 100 + 10 + 2 = 112, and Monday at difficulty 3 gives
    // 120.
    const Case cases[] = {
        {kSunday, 1, 102}, {kSaturday, 1, 101}, {kMonday, 1, 100}, {kMonday, 3, 120}, {kSunday, 2, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The clock moves before the page is opened, because the entry is chosen for the day on
        // which the lobby opens.
        now = c.day;
        // Cleared for each case: the first three share difficulty 1, so a value left by the one
        // before would otherwise pass for a fresh write.
        BattleRunningData::data.scoreMultiplier = 0;
        MenuEndlessPage* page = openEndless(c.difficulty);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(UserInfo::getInstance()->_selected_endless, c.entry);
        EXPECT_EQ(BattleRunningData::data.scoreMultiplier, c.difficulty);
        EXPECT_EQ(page->_difficulty, c.difficulty);
    }
}

TEST_F(Lobbies, TheAttemptsShowTheStoredValueOverTheAllowance) {
    UserInfo::getInstance()->_endless_time = 7;
    MenuEndlessPage* page = openEndless(1);
    ASSERT_NE(page, nullptr);
    // The stored 7 is not cut down to the allowance of 5.
    EXPECT_EQ(page->_attempts_label->getString(), "7/5");
    UserInfo::getInstance()->_endless_time = 0;
    // Asking for the difficulty already shown still refreshes the page, so the label picks up the
    // attempts changed behind its back.
    page->setDifficulty(1);
    EXPECT_EQ(page->_attempts_label->getString(), "0/5");
}

// One profile state and what Start must answer to it. The cooldown is given as seconds from now,
// because the absolute end is only known once the fixture's clock is set.
struct StartGate {
    const char* what;
    int attempts;
    int64_t cooldownLeft;
    int resets;
    const char* prompt;  // null: the selector opens
};

// Joins the lobby fixture with a parameter, so SetUp runs anew for each gate and the test body
// then overwrites the three values that matter.
class EndlessStart : public Lobbies, public ::testing::WithParamInterface<StartGate> {};

TEST_P(EndlessStart, IsGatedByAttemptsCooldownAndResets) {
    const StartGate& c = GetParam();
    UserInfo* p = UserInfo::getInstance();
    p->_endless_time = c.attempts;
    // Zero is stored when there is no cooldown; otherwise the end is absolute, so 300 becomes now
    // + 300. It is written before the page opens, like the other two values.
    p->_endless_cooldown_end = c.cooldownLeft ? now + c.cooldownLeft : 0;
    p->_endless_reset_time = c.resets;
    MenuEndlessPage* page = openEndless(1);
    ASSERT_NE(page, nullptr);
    // Start acts on the press.
    engine::Director::getInstance()->queueDesignTouch(Phase::Began, 0, onScreen(page->_start_button));
    step(2);
    if (c.prompt) {
        EXPECT_TRUE(promptShows(DataController::readStrFromId(c.prompt)));
        // Checked as well as the prompt, since a gate that warned and still opened the selector
        // would be no gate.
        EXPECT_FALSE(selecterOpen());
    } else {
        EXPECT_TRUE(selecterOpen());
        EXPECT_EQ(page->_attempts_left, c.attempts) << "refreshed from the profile";
    }
}

// The cooldown case keeps two attempts, so only the cooldown can stop it. The two cases without
// attempts differ just in the resets left: with one the reset is offered, with none the player
// gets the refusal text.
INSTANTIATE_TEST_SUITE_P(Gates, EndlessStart,
                         ::testing::Values(StartGate{"cooling down", 2, 300, 0, "10144"},
                                           StartGate{"no attempts, resets left", 0, 0, 1, "10145"},
                                           StartGate{"nothing left", 0, 0, 0, "10181"},
                                           StartGate{"ready", 2, 0, 0, nullptr}));

TEST_F(Lobbies, TheListShowsTheDifficultysRowsWithTheUnownedFirst) {
    MenuEndlessPage* easy = openEndless(1);
    ASSERT_NE(easy, nullptr);
    buildAll(easy);
    const std::vector<int> ids = listed(easy);
    // The table counts difficulty from 0 while the lobby counts from 1, so lobby 1 lists the rows
    // marked 0.
    for (int id : ids) EXPECT_EQ(EndlessExchangeInfo::getInfoById(id).difficulty, 0) << id;
    EXPECT_EQ(ids.size(), 3u);
    MenuEndlessPage* hard = openEndless(3);
    ASSERT_NE(hard, nullptr);
    buildAll(hard);
    EXPECT_EQ(listed(hard), std::vector<int>({5}));

    // A family the player owns goes behind the others; the table order
    // stays inside each group. The gift's family is not owned on a fresh
    // profile, so the gift leads.
    std::vector<std::string> pieces;
    // The starting weapons are one cell of ids split by semicolons. They stand in for what a fresh
    // profile owns, so the order can be tested without changing the profile.
    DataController::cutStringByFlag(UserInitializationInfo::infoList.at(0).weaponIds, pieces, ';');
    std::vector<int> freshGuns;
    for (const std::string& piece : pieces) freshGuns.push_back(DataController::str2int(piece));
    ASSERT_FALSE(freshGuns.empty());
    EXPECT_EQ(MenuEndlessPage::listOrder(freshGuns).front(), 1000);
    const int giftWeapon = EndlessExchangeInfo::getInfoById(1000).itemId;
    // With the gift's weapon as the only owned one, its row alone moves to the back. The remaining
    // ids must then still ascend, which shows that the move did not shuffle the others.
    const std::vector<int> order = MenuEndlessPage::listOrder({giftWeapon});
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), 1000);
    std::vector<int> rest(order.begin(), order.end() - 1);
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
}

TEST_F(Lobbies, AWeaponRowWearsItsGrade) {
    MenuEndlessPage* page = openEndless(1);
    ASSERT_NE(page, nullptr);
    buildAll(page);
    MenuEndlessPageButton* gift = rowOf(page, 1000);
    ASSERT_NE(gift, nullptr);
    const WeaponInfo weapon = WeaponInfo::getInfoById(EndlessExchangeInfo::getInfoById(1000).itemId);
    // The frame names and the text id below belong to grade 4 only, so a changed sample table
    // stops the test here with a clear message.
    ASSERT_EQ(weapon.specialrank, 4) << "the sample gift is the top grade";
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(gift->_badge->getSpriteFrame(), frames->getSpriteFrameByName("Menu_Endless_Page_ss.png"));
    EXPECT_EQ(gift->_background->getSpriteFrame(), frames->getSpriteFrameByName("Menu_Endless_Page_wqtz_bg_s.png"));
    EXPECT_EQ(gift->_grade_label->getString(), DataController::readStrFromId("40005"));
    EXPECT_EQ(gift->_name_label->getString(), DataController::readStrFromId(weapon.name));
    EXPECT_TRUE(gift->_name_label->isOutlineEnabled());
}

TEST_F(Lobbies, AnEmptyExchangeTableGivesAnEmptyList) {
    loadRows<EndlessExchangeInfo>({});
    MenuEndlessPage* page = openEndless(1);
    ASSERT_NE(page, nullptr);
    buildAll(page);
    EXPECT_TRUE(listed(page).empty());
    // buildAll also returns when its frame limit is reached. This check shows that the builder
    // really ended on an empty table and did not just run out of frames.
    EXPECT_FALSE(page->isScheduled(schedule_selector(MenuEndlessPage::initButton)));
}

TEST_F(Lobbies, ARowIsExchangedOnlyWhenAPieceIsItsWholeId) {
    // Split at the commas this gives an empty piece, 1003, 10001 and 1. Row 1 matches the last
    // piece, while the gift's 1000 is only the start of 10001; a plain substring search would
    // wrongly mark the gift as exchanged.
    UserInfo::getInstance()->_endless_exchange = ",1003,10001,1";
    MenuEndlessPage* page = openEndless(1);
    ASSERT_NE(page, nullptr);
    buildAll(page);
    MenuEndlessPageButton* one = rowOf(page, 1);
    MenuEndlessPageButton* gift = rowOf(page, 1000);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(one->_type, MenuEndlessPageButton::kExchanged);
    EXPECT_TRUE(one->_stamp->isVisible());
    EXPECT_EQ(gift->_type, MenuEndlessPageButton::kAvailable);
    EXPECT_FALSE(gift->_stamp->isVisible());

    // An exchanged row's button leads to the shop's weapon tab.
    MenuShopPage::_requested_tab = -1;
    // The requested tab is static and was set to -1 just before, so the 0 read below can only come
    // from this tap.
    tapNode(one->_exchange_button);
    step(framesFor(0.4f));
    EXPECT_EQ(MenuShopPage::_requested_tab, 0);
}

TEST_F(Lobbies, OfflineTheGiftRowGrantsItsWeaponAndKeepsTheKills) {
    UserInfo* p = UserInfo::getInstance();
    p->_login_type = -1;
    loadRows<EndlessExchangeInfo>({"1000,500,4,30101,1,0,1,0,0", "5,2000,5,1001,1,0,1,2,10000"});
    const int coins = p->_endless_coin;
    // The first pass grants the weapon; the second opens the lobby again with the weapon already
    // owned, where a tap must not add another kill record.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        MenuEndlessPage* page = openEndless(1);
        ASSERT_NE(page, nullptr);
        buildAll(page);
        MenuEndlessPageButton* gift = rowOf(page, 1000);
        ASSERT_NE(gift, nullptr);
        ASSERT_FALSE(listed(page).empty());
        EXPECT_EQ(listed(page).front(), 1000);
        EXPECT_EQ(gift->_type, MenuEndlessPageButton::kAvailable) << "offered again on every build";
        // Counted before the tap. Only the second pass compares it, because the first grant is
        // allowed to add a record.
        const size_t records = p->_weapon_kills.size();
        tapNode(gift->_exchange_button);
        step(2);
        EXPECT_EQ(gift->_type, MenuEndlessPageButton::kExchanged);
        EXPECT_GT(p->getWvisibleWeaponsDataByName(301).weaponId, 0);
        if (build == 1) {
            EXPECT_EQ(p->_weapon_kills.size(), records) << "no second record";
        }
        EXPECT_EQ(p->_endless_coin, coins);
        // An offline grant is not written to the exchange list, which is why the next build finds
        // the gift available again.
        EXPECT_TRUE(p->_endless_exchange.empty());
        // The unlock box goes before the next build.
        TheMessageBox::getInstance()->hideAll();
        step(framesFor(0.5f));
    }
}

TEST_F(Lobbies, ExchangesTheProfileRefusesLeaveTheRowAvailable) {
    struct Case {
        int score, coins;
        const char* prompt;
    };
    const EndlessExchangeInfo row = EndlessExchangeInfo::getInfoById(4);
    // Both limits must be above zero, or "one less" would be a negative score or balance and the
    // cases would not test a real shortage.
    ASSERT_GT(row.needscore, 0);
    ASSERT_GT(row.price, 0);
    // Each case falls short by one in a single value and meets the other exactly. The second one
    // thus also shows that a score equal to the requirement is enough to get as far as the coin
    // check.
    const Case cases[] = {{row.needscore - 1, row.price, "50003"}, {row.needscore, row.price - 1, "10150"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        UserInfo* p = UserInfo::getInstance();
        p->_endless_score = c.score;
        p->_endless_coin = c.coins;
        // A new transport for each case starts with an empty request list, so the check below
        // speaks for this tap alone.
        ScriptedTransport server;
        MenuEndlessPage* page = openEndless(2);
        ASSERT_NE(page, nullptr);
        buildAll(page);
        MenuEndlessPageButton* weapon = rowOf(page, 4);
        ASSERT_NE(weapon, nullptr);
        tapNode(weapon->_exchange_button);
        step(2);
        EXPECT_TRUE(promptShows(DataController::readStrFromId(c.prompt)));
        EXPECT_EQ(weapon->_type, MenuEndlessPageButton::kAvailable);
        EXPECT_TRUE(server.requests().empty()) << "nothing sent";
        TheMessageBox::getInstance()->hideAll();
        step(framesFor(0.5f));
    }
}

TEST_F(Lobbies, ARankingReplyShowsThePopupOverTheLobby) {
    struct Case {
        bool farm;
        const char* scoreKey;
    };
    for (const Case& c : {Case{false, "endlessScore"}, Case{true, "farmScore"}}) {
        SCOPED_TRACE(c.scoreKey);
        ScriptedTransport server;
        // The two lobbies share one request but read different score keys, so the key is spliced
        // into both places of the reply. For the endless lobby the first part ends in
        // "myRank":3,"endlessScore":900.
        server.answer(kRankingPath, std::string(R"({"resultCode":1,"data":{"myRanking":{"userId":7,"myRank":3,")") +
                                        c.scoreKey + R"(":900},"allList":[{"userId":8,"nickname":"ace",")" +
                                        c.scoreKey + R"(":1200}]}})");
        // The two arms have unrelated pointer types, so one is cast to the common base to give the
        // conditional a single type.
        engine::Node* page = c.farm ? static_cast<engine::Node*>(openFarm(1)) : openEndless(1);
        ASSERT_NE(page, nullptr);
        engine::Node* button = c.farm ? static_cast<engine::Node*>(static_cast<MenuFarmPage*>(page)->_ranking_button)
                                      : static_cast<MenuEndlessPage*>(page)->_ranking_button;
        tapNode(button);
        step(2);
        EXPECT_EQ(server.count(kRankingPath), 1u);
        MenuRankingPage* popup = nullptr;
        // The popup is looked for among the page's direct children, so one attached elsewhere
        // would not be found.
        for (engine::Node* child : page->getChildren())
            if (auto* found = dynamic_cast<MenuRankingPage*>(child)) popup = found;
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 5);
        // Only the one entry of allList is stored; the player's own rank does not count as a
        // second.
        ASSERT_EQ(UserInfo::getInstance()->_rankings.size(), 1u);
    }
}

TEST_F(Lobbies, EveryRefreshKeepsTwoBlinkFrames) {
    MenuEndlessPage* page = openEndless(1);
    ASSERT_NE(page, nullptr);
    // Sets the difficulties 1, 2, 3, 1, 2. If each refresh added its frames without dropping the
    // old ones, the list would grow past two here.
    for (int i = 0; i < 5; ++i) page->setDifficulty(1 + i % 3);
    EXPECT_EQ(page->_blink_frames.size(), 2u);
    step(framesFor(3.f));
    EXPECT_EQ(page->_blink_frames.size(), 2u);
}

TEST_F(Lobbies, WithoutItsRowALobbyKeepsTheLastEntryAndStartsNothing) {
    UserInfo* p = UserInfo::getInstance();
    p->_selected_endless = 101;
    // Starts at 2 so that the 7 below proves the multiplier is written even when the lobby finds
    // no row, while the selected entry is left alone.
    BattleRunningData::data.scoreMultiplier = 2;
    MenuEndlessPage* page = openEndless(7);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(p->_selected_endless, 101);
    EXPECT_EQ(BattleRunningData::data.scoreMultiplier, 7);
    buildAll(page);
    EXPECT_TRUE(listed(page).empty());
    engine::Director::getInstance()->queueDesignTouch(Phase::Began, 0, onScreen(page->_start_button));
    step(2);
    EXPECT_FALSE(selecterOpen());
    EXPECT_FALSE(TheMessageBox::getInstance()->isListening()) << "no box";

    MenuFarmPage* farm = openFarm(0);
    ASSERT_NE(farm, nullptr);
    // The farm's row is missing as well: the id is -1, yet the multiplier still takes the
    // difficulty asked for.
    EXPECT_EQ(farm->_row_id, -1);
    EXPECT_EQ(BattleRunningData::data.scoreMultiplier, 0);
    tapNode(farm->_start_button);
    step(2);
    EXPECT_FALSE(selecterOpen());
    EXPECT_FALSE(TheMessageBox::getInstance()->isListening()) << "no box";
}

TEST_F(Lobbies, TheFarmShowsItsRowAndAlwaysOutOfOne) {
    UserInfo::getInstance()->_farm_time = 3;
    MenuFarmPage* page = openFarm(2);
    ASSERT_NE(page, nullptr);
    // The farm looks its row up by type, one above the difficulty: difficulty 2 shows the row of
    // type 3.
    EXPECT_EQ(page->_row_id, FarmInfo::getInfoByType(3).id);
    EXPECT_EQ(page->_attempts_label->getString(), "3/1");
    EXPECT_EQ(BattleRunningData::data.scoreMultiplier, 2);
}

TEST_F(Lobbies, TheFarmResetOffersThePriceAndTheResetsLeft) {
    UserInfo* p = UserInfo::getInstance();
    p->_farm_time = 0;
    p->_farm_reset_time = 2;
    MenuFarmPage* page = openFarm(1);
    ASSERT_NE(page, nullptr);
    tapNode(page->_start_button);
    step(2);
    EXPECT_TRUE(promptShows(DataController::formatIntegers(DataController::readStrFromId("10145"),
                                                           {page->_reset_price, 2})));
    // Guards the check above: if the text had no placeholder, formatting would change nothing and
    // the prompt would match without showing any numbers.
    EXPECT_NE(DataController::readStrFromId("10145").find("%d"), std::string::npos);
    EXPECT_FALSE(selecterOpen());
}

TEST_F(Lobbies, ABoughtResetGivesOneAttemptAndOpensTheSelector) {
    UserInfo* p = UserInfo::getInstance();
    p->_farm_time = 0;
    p->_farm_reset_time = 2;
    p->_diamond = 100;
    ScriptedTransport server;
    // The reply carries the new balance and not the cost, so the 100 diamonds become 85 by being
    // replaced.
    server.answer(kSpendPath, R"({"resultCode":1,"data":85})");
    MenuFarmPage* page = openFarm(1);
    ASSERT_NE(page, nullptr);
    tapNode(page->_start_button);
    // The confirm button is tapped only once the box has finished sliding in, with one frame to
    // spare. From there one press runs through the request, the reply, the new attempt and the
    // selector, with no second press on Start.
    step(framesFor(TheMessageBox::kSlide) + 1);
    tapNode(TheMessageBox::getInstance()->getConfirmButton());
    step(2);
    EXPECT_EQ(server.count(kSpendPath), 1u);
    EXPECT_TRUE(ScriptedTransport::bodyHolds(server.lastBody(kSpendPath), "type=7"));
    EXPECT_EQ(p->_diamond, 85);
    EXPECT_EQ(p->_farm_time, 1);
    EXPECT_TRUE(selecterOpen());
    EXPECT_EQ(page->_attempts_label->getString(), "1/1");
}

TEST_F(Lobbies, AResetTextWithTheWrongPlaceholdersIsShownSafely) {
    struct Case {
        const char* text;
        const char* shown;  // "P" stands for the price
    };
    // Values go in only at %d, in order: first the price, then the 2 resets. Other specifiers stay
    // as text and use up no value, so the %d after %s still gets the price. A third %d has no
    // value left and stays, and %% becomes a single %.
    const Case cases[] = {
        {"pay %s for %d", "pay %s for P"},
        {"%d %d %d", "P 2 %d"},
        {"reset now", "reset now"},
        {"%n%d%%", "%nP%"},
    };
    UserInfo* p = UserInfo::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataController::inputNewText(10145, c.text);
        p->_farm_time = 0;
        p->_farm_reset_time = 2;
        MenuFarmPage* page = openFarm(1);
        ASSERT_NE(page, nullptr);
        std::string shown = c.shown;
        // The search is for a capital P, so the small p of "pay" is left alone; a text without the
        // mark is compared as it is.
        const size_t at = shown.find('P');
        if (at != std::string::npos) shown.replace(at, 1, DataController::int2str(page->_reset_price));
        tapNode(page->_start_button);
        step(2);
        EXPECT_TRUE(promptShows(shown));
        TheMessageBox::getInstance()->hideAll();
        step(framesFor(0.5f));
    }
}

TEST_F(Lobbies, TheBonusCutsTheResetPriceTowardZero) {
    // Seven tenths of 15 is 10.5, cut to 10. For 30 the result must be exactly 21, so a product
    // that lands just under 21 must not be cut to 20.
    EXPECT_EQ(MenuFarmPage::resetPrice(15, true), 10);
    EXPECT_EQ(MenuFarmPage::resetPrice(15, false), 15);
    EXPECT_EQ(MenuFarmPage::resetPrice(30, true), 21);
}

TEST_F(Lobbies, TheFarmStockReachesTheProfile) {
    UserInfo* p = UserInfo::getInstance();
    const FarmInfo row = FarmInfo::getInfoByType(2);
    p->_farm_data_time = 0;
    // Three full recovery periods lie between the last time and now. The cast comes before the
    // multiplication, so the product is worked out in 64 bits.
    p->_farm_last_time = now - static_cast<int64_t>(row.recoverTime) * 3;
    // A value no stock should have: ending at 3, and not at -2, shows that the old value is not
    // simply added to.
    p->_farm_data_value = -5;
    ASSERT_NE(openFarm(1), nullptr);
    EXPECT_EQ(p->_farm_data_value, 3);
}

}  // namespace
