// The options page's record tab: the rating texts (win rate, play time,
// battles) and what server-updated formats give, the weapon split by type
// and level, the tab switch while a list fills, the enemy rows with their
// totals (64-bit, shown saturated), and the ranking button offline, online,
// failing and answered after the tab has gone.

#include <climits>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/WeaponInfo.h"
#include "engine/SpriteFrameCache.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"
#include "support/ScriptedTransport.h"
#include "tasks/MenuOptionPageMonster.h"
#include "tasks/MenuOptionPageWeapon.h"
#include "tasks/MenuRankingPage.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"

namespace tasks_test {
namespace {

using holdline_test::ScriptedTransport;
using Rows = std::vector<WeaponForKill>;

// Builds the record tab from a profile and tables set up by each test, then steps frames to follow
// its timed parts. The rating texts are made with the tab, the play time is refreshed each second,
// and the weapon and enemy lists gain one row per tick. Profile values, texts and table rows must
// be set before buildTab(), and a test that loops over cases takes the tab down before it builds
// the next. Ranking requests go to a scripted transport, which lets a test act between the press
// and the reply.
constexpr const char* kRankingPath = "/getRanking.json";
const int kTick = 3;  // frames of one 0.05 s row tick

// Ids rise from 100 and scores fall from 5000, one per row. The comma goes before each row but the
// first, so zero rows still give valid JSON with an empty allList.
std::string rankingReply(int rows) {
    std::string list;
    for (int i = 0; i < rows; ++i)
        list += std::string(i ? "," : "") + R"({"userId":)" + std::to_string(100 + i) + R"(,"nickname":"p)" +
                std::to_string(i) + R"(","enemyScore":)" + std::to_string(5000 - i) + "}";
    return R"({"resultCode":1,"data":{"myRanking":{"userId":7,"myRank":12,"enemyScore":345},"allList":[)" + list +
           "]}}";
}

// Searches direct children only and returns the first match, or null when no popup is there.
MenuRankingPage* rankingOn(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* popup = dynamic_cast<MenuRankingPage*>(child)) return popup;
    return nullptr;
}

// Adds nothing to the fixture; the class gives these tests a suite name of their own.
class RecordTab : public RecordFixture {};

TEST_F(RecordTab, TheRatingPanelShowsBattlesAndTheWinRate) {
    const struct {
        int games, wins;
        const char* battles;
        // The rate is cut off, not rounded: 3 wins of 7 are 42.86 percent and show as 42. Zero
        // games must give 0 and not divide by zero.
        const char* rate;
    } cases[] = {{0, 0, "Battles: 0", "Won 0%"}, {7, 3, "Battles: 7", "Won 42%"}};
    for (const auto& c : cases) {
        UserInfo::getInstance()->_games = c.games;
        UserInfo::getInstance()->_wins = c.wins;
        MenuOptionPageRecord* built = buildTab();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->_games_label->getString(), c.battles);
        EXPECT_EQ(built->_winrate_label->getString(), c.rate);
        built->removeFromParent();
    }
}

TEST_F(RecordTab, ThePlayTimeIsSplitIntoDaysHoursMinutesAndSeconds) {
    const struct {
        // Seconds since the start of the game. 86400 + 3600 + 61 is one day, one hour, one minute
        // and one second. Division truncates toward zero and the remainder keeps the sign, so the
        // negated value gives -1 in each part.
        int64_t played;
        const char* shown;
    } cases[] = {
        {86400 + 3600 + 61, "Play time: 1 d 1 h 1 m 1 s"},
        {59, "Play time: 0 d 0 h 0 m 59 s"},
        {-(86400 + 3600 + 61), "Play time: -1 d -1 h -1 m -1 s"},  // a start in the future
    };
    for (const auto& c : cases) {
        UserInfo::getInstance()->_game_data_time = now - c.played;
        MenuOptionPageRecord* built = buildTab();
        ASSERT_NE(built, nullptr);
        // Still before the first refresh at one second, so the label holds its initial text. The
        // first case has the same text for its real value; the other two show that the refresh
        // replaced it.
        step(framesFor(0.9f));
        EXPECT_EQ(built->_time_label->getString(), "Play time: 1 d 1 h 1 m 1 s") << "the placeholder";
        step(framesFor(0.2f));
        EXPECT_EQ(built->_time_label->getString(), c.shown);
        // Moves the clock, not the frames. With 60 s more, 59 s becomes 1 m 59 s, and the future
        // start goes from -1 m -1 s to 0 m -1 s, so the text differs in each case.
        advance(60);
        step(framesFor(1.f));
        EXPECT_NE(built->_time_label->getString(), c.shown) << "refreshed every second";
        built->removeFromParent();
        // Puts the clock back so that each case starts from the same time.
        advance(-60);
    }
}

TEST_F(RecordTab, ServerTextsThatAreNotFormatsOfTheirValuesAreShownAsTheFormatterLeavesThem) {
    UserInfo::getInstance()->_games = 7;
    UserInfo::getInstance()->_wins = 3;
    const struct {
        // The time is checked without stepping, so its four values are the ones of the
        // placeholder, all 1. Only %d takes a value and %% becomes one percent sign. Other
        // specifiers stay as text, and so does a %d left over once the values run out: the fifth
        // one in the last case.
        const char* time;
        const char* battles;
        // The percent sign after the rate is added outside the text, so "%s" shows as "%s%" and
        // "rate" as "rate%".
        const char* rate;
        const char* timeShown;
        const char* battlesShown;
        const char* rateShown;
    } cases[] = {
        {"%s %d", "%n%d", "%d %d", "%s 1", "%n7", "42 %d%"},
        {"%d:%d", "none", "%s", "1:1", "none", "%s%"},
        {"%d %d %d %d %d %lld", "%d%%", "rate", "1 1 1 1 %d %lld", "7%", "rate%"},
    };
    for (const auto& c : cases) {
        // The texts go in before the tab is built, because its labels are compared right after
        // building.
        DataController::inputNewText(10123, c.time);
        DataController::inputNewText(10124, c.battles);
        DataController::inputNewText(10125, c.rate);
        MenuOptionPageRecord* built = buildTab();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->_time_label->getString(), c.timeShown);
        EXPECT_EQ(built->_games_label->getString(), c.battlesShown);
        EXPECT_EQ(built->_winrate_label->getString(), c.rateShown);
        built->removeFromParent();
    }
}

TEST_F(RecordTab, WeaponsAreListedUnderTheirTypeOnlyWhenOwned) {
    loadRows<WeaponInfo>({weaponRow(10100, "weapon_101", 0, 1), weaponRow(10200, "weapon_102", 0, 0),
                          weaponRow(20100, "weapon_201", 1, 2), weaponRow(30100, "weapon_301", 2, 1),
                          weaponRow(40100, "weapon_401", 3, 1), weaponRow(50100, "weapon_501", 5, 1),
                          weaponRow(10300, "weapon_103", 0, 3)});
    // Two entries must drop out: 10200, whose table row ends in 0 (not owned), despite its 99
    // kills, and 50100, whose type 5 has no tab among types 0 to 3.
    UserInfo::getInstance()->_weapon_kills = {{10100, 11}, {10200, 99}, {20100, 22}, {30100, 33},
                                              {50100, 55}, {10300, 13}, {40100, 44}};
    MenuOptionPageRecord* built = buildTab();
    ASSERT_NE(built, nullptr);
    const std::vector<std::vector<int>> expected = {{10100, 10300}, {20100}, {30100}, {40100}};
    for (int type = 0; type < 4; ++type) {
        std::vector<int> ids;
        for (const WeaponForKill& r : built->_kills_by_type[type]) ids.push_back(r.weaponId);
        EXPECT_EQ(ids, expected[static_cast<size_t>(type)]) << "type " << type;
    }
    // Tab M is selected and fills one row per tick.
    EXPECT_TRUE(built->_tab_buttons[0]->isLocked());
    for (int t = 1; t < 4; ++t) EXPECT_FALSE(built->_tab_buttons[t]->isLocked());
    // The first frame adds no row; after it each tick brings exactly one, which is why the counts
    // run 0, 1, 2.
    step(1);
    EXPECT_EQ(rowsOf<MenuOptionPageWeapon>(built->_weapon_list).size(), 0u);
    step(kTick);
    EXPECT_EQ(rowsOf<MenuOptionPageWeapon>(built->_weapon_list).size(), 1u);
    step(kTick);
    const auto rows = rowsOf<MenuOptionPageWeapon>(built->_weapon_list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->_kills_view->getNumber(), 11);
    EXPECT_EQ(rows[1]->_kills_view->getNumber(), 13);
    EXPECT_GT(rows[1]->getPositionX(), 160.f + 320.f) << "sliding in from the right";
    // The slide of a row takes 0.15 s and ends at x 160. The extra frame lets it reach the exact
    // end position that is compared here.
    step(framesFor(0.15f) + 1);
    EXPECT_EQ(rows[1]->getPositionX(), 160.f);
    step(kTick * 2);
    EXPECT_FALSE(built->isScheduled(MenuOptionPageRecord::kWeaponFillKey)) << "the fill stops by itself";

    // The pressed tab is locked: pressing it again starts nothing.
    press(built->_tab_buttons[0]);
    // Two ticks would be enough for a restarted fill to change the row count.
    step(kTick * 2);
    EXPECT_EQ(rowsOf<MenuOptionPageWeapon>(built->_weapon_list).size(), 2u);

    press(built->_tab_buttons[3]);
    step(kTick * 3);
    const auto rockets = rowsOf<MenuOptionPageWeapon>(built->_weapon_list);
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(rockets[0]->_kills_view->getNumber(), 44);
    EXPECT_TRUE(built->_tab_buttons[3]->isLocked());
    EXPECT_FALSE(built->_tab_buttons[0]->isLocked());
}

TEST_F(RecordTab, ASwitchWhileFillingDiscardsTheRowsAndStartsTheNewList) {
    loadRows<WeaponInfo>({weaponRow(10100, "weapon_101", 0, 1), weaponRow(10101, "weapon_101", 0, 2),
                          weaponRow(10102, "weapon_101", 0, 3), weaponRow(20100, "weapon_201", 1, 1)});
    // Each weapon has its own kill count, so the 7 checked below can only come from the new list
    // and not from a leftover of the first.
    UserInfo::getInstance()->_weapon_kills = {{10100, 1}, {10101, 2}, {10102, 3}, {20100, 7}};
    MenuOptionPageRecord* built = buildTab();
    ASSERT_NE(built, nullptr);
    // Leaves the first list with one of its three rows shown and the fill still running, the state
    // in which the switch has to work.
    step(kTick + 1);
    ASSERT_EQ(rowsOf<MenuOptionPageWeapon>(built->_weapon_list).size(), 1u);
    press(built->_tab_buttons[1]);
    EXPECT_LE(rowsOf<MenuOptionPageWeapon>(built->_weapon_list).size(), 1u) << "the rows added are gone";
    // Four ticks would also be enough for the two rows still waiting in the old list, so a fill
    // that went on with them would give more than one row.
    step(kTick * 4);
    const auto rows = rowsOf<MenuOptionPageWeapon>(built->_weapon_list);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->_kills_view->getNumber(), 7);

    // An empty type gives an empty list.
    press(built->_tab_buttons[2]);
    step(kTick * 3);
    EXPECT_TRUE(rowsOf<MenuOptionPageWeapon>(built->_weapon_list).empty());
    EXPECT_FALSE(built->isScheduled(MenuOptionPageRecord::kWeaponFillKey));
}

TEST_F(RecordTab, EnemyRowsScoreKillsTimesPointAndTheTotalCountsUp) {
    // 99999 lacks a table row: it reads the first one (point 10).
    UserInfo::getInstance()->_enemies = {{11000, 4}, {21020, 0}, {31025, 3}, {99999, 2}};
    MenuOptionPageRecord* built = buildTab();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->_kills_total_label->getString(), "9") << "right from the start";
    step(1);
    const std::vector<std::string> totals = {"40", "40", "61", "81"};
    for (const std::string& total : totals) {
        step(kTick);
        EXPECT_EQ(built->_score_total_label->getString(), total);
    }
    const auto rows = rowsOf<MenuOptionPageMonster>(built->_enemy_list);
    ASSERT_EQ(rows.size(), 4u);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const struct {
        int kills, score;
        const char* frame;
        // An enemy with no kills keeps its row, but its icon is tinted black and drawn at opacity
        // 129.
        bool unknown;
    } expected[] = {{4, 40, "zombie_0.png", false},
                    {0, 0, "big_0.png", true},
                    {3, 21, "quick_0.png", false},
                    {2, 20, "zombie_0.png", false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->_kills_view->getNumber(), expected[i].kills);
        EXPECT_EQ(rows[i]->_score_view->getNumber(), expected[i].score);
        EXPECT_TRUE(rows[i]->_icon->isFrameDisplayed(frames->getSpriteFrameByName(expected[i].frame)));
        const engine::Color3B color = rows[i]->_icon->getColor();
        EXPECT_EQ(color.r == 0 && color.g == 0 && color.b == 0, expected[i].unknown);
        EXPECT_EQ(rows[i]->_icon->getOpacity(), expected[i].unknown ? 129 : 255);
    }
    step(kTick * 2);
    EXPECT_FALSE(built->isScheduled(MenuOptionPageRecord::kEnemyFillKey));
}

TEST_F(RecordTab, KillsNearTheIntLimitDoNotOverflow) {
    loadRows<EnemyInfo>({enemyRow(11000, "zombie_0", INT_MAX), enemyRow(21020, "big_0", 3)});
    // The entry with point 3 comes first on purpose of the sums: 3 * INT_MAX plus two squares is
    // 2^63 - 2^31 - 1, which still fits in 64 bits, and the third square does not.
    UserInfo::getInstance()->_enemies = {{21020, INT_MAX}, {11000, INT_MAX}, {11000, INT_MAX}, {11000, INT_MAX}};
    MenuOptionPageRecord* built = buildTab();
    ASSERT_NE(built, nullptr);
    // Four times INT_MAX is 8589934588, beyond an int, so the kills are summed in 64 bits as well.
    EXPECT_EQ(built->_kills_total_label->getString(), std::to_string(4 * int64_t{INT_MAX}));
    step(1 + kTick * 3);
    // The left factor is widened first; a product of two ints would overflow before it was stored.
    const int64_t square = int64_t{INT_MAX} * INT_MAX;
    EXPECT_EQ(built->_score_total_label->getString(), std::to_string(3 * int64_t{INT_MAX} + 2 * square));
    step(kTick * 2);
    const auto rows = rowsOf<MenuOptionPageMonster>(built->_enemy_list);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->_score_view->getNumber(), INT_MAX) << "saturated where the view takes an int";
    EXPECT_EQ(rows[1]->_score_view->getNumber(), INT_MAX);
    EXPECT_EQ(built->_score_total_label->getString(), std::to_string(INT64_MAX)) << "a third square passes 64 bits";
}

TEST_F(RecordTab, TheRankingButtonOfflineAsksToLogInAndSendsNothing) {
    // A login type of -1 stands for offline here. The press ends at the prompt before any request
    // is made.
    UserInfo::getInstance()->_login_type = -1;
    MenuOptionPageRecord* built = buildTab();
    ASSERT_NE(built, nullptr);
    step(1);
    press(built->_ranking_button);
    EXPECT_TRUE(promptShows(text("10127")));
    EXPECT_EQ(transport.count(kRankingPath), 0u);
    // Time enough for a popup that opens late to be noticed.
    step(framesFor(0.5f));
    EXPECT_EQ(rankingOn(built), nullptr);
}

TEST_F(RecordTab, TheRankingPopupOpensOnlyAfterASuccessfulReplyWhileTheTabIsThere) {
    using Via = ScriptedTransport::Via;
    using When = ScriptedTransport::When;
    const struct {
        const char* name;
        std::string reply;
        Via via;
        // Takes the tab down between the press and the reply, which is possible because the reply
        // is set to come on the next frame.
        bool leaveFirst;
        bool opens;
    } cases[] = {
        {"success", rankingReply(2), Via::Success, false, true},
        {"failure", "NONE", Via::Failure, false, false},
        {"code 3", R"({"resultCode":3})", Via::Success, false, false},
        {"after the tab left", rankingReply(2), Via::Success, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::getInstance()->_login_type = 1;  // the reconnect prompt logged out
        transport.answer(kRankingPath, c.reply, c.via, When::NextFrame);
        MenuOptionPageRecord* built = buildTab();
        ASSERT_NE(built, nullptr);
        // Removing the tab would otherwise free it, and its children and parent are still read
        // after that.
        built->retain();
        step(1);
        // Drops what was recorded earlier, so the count of 1 belongs to this press.
        transport.clearRequests();
        press(built->_ranking_button);
        EXPECT_EQ(transport.count(kRankingPath), 1u);
        if (c.leaveFirst) built->removeFromParent();
        step(2);
        MenuRankingPage* popup = rankingOn(built);
        EXPECT_EQ(popup != nullptr, c.opens);
        if (popup) {
            EXPECT_EQ(popup->getLocalZOrder(), MenuOptionPageRecord::kRankingZ);
        }
        if (!c.opens && !c.leaveFirst) {
            EXPECT_TRUE(promptShows(text("10136")));
            // Replaces the prompt's own OK action with an empty one, so that pressing OK has no
            // further effect on the next case.
            TheMessageBox::setOKCall(MessageEmptyCall);
            pressBoxOk();
        }
        if (built->getParent()) built->removeFromParent();
        built->release();
        step(framesFor(0.5f));
    }
}

}  // namespace
}  // namespace tasks_test
