// Booking a battle's end and a campaign victory: kill records, task and
// event progress, game counters, stars, unlocks, elite attempts and the
// first-clear gift; the win rate and the endless and farm timers.

#include <climits>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/UserInitializationInfo.h"

namespace profile_test {
namespace {

// Checks what a profile books when a battle ends and when a level is won. SetUp writes small
// tables and a saved level record, then loads the profile from them, so a test can predict which
// counter moves. Kills and wins go in through checkBattleKilling, stars and unlocks through
// updateLevelStar, and the helpers at the end of the class look the resulting records up by id.
// Several tests also load a second UserInfo, which sees only what was saved, to prove that a
// change reached storage and not just the object in memory.
class BattleResults : public ProfileFixture {
protected:
    // The order matters: the tables and the saved level string must be in place before loadAll,
    // which builds the profile's records from them.
    void SetUp() override {
        ProfileFixture::SetUp();
        const auto enemy = [](int id, int type) {
            return line(EnemyInfo::kCells, {{0, std::to_string(id)}, {3, "zombie"}, {4, std::to_string(type)}});
        };
        // The type in cell 4 picks the kill group: 0 lands in group X (daily task 30), 4 in group
        // Y (task 31), -1 in group Z (task 32) and 10 in no group.
        loadTable<EnemyInfo>({enemy(11000, 0), enemy(11001, 4), enemy(11002, -1), enemy(11003, 10)});
        // Tasks by id: type, goal.
        const auto task = [](size_t cells, int id, int type, int goal) {
            return line(cells, {{0, std::to_string(id)}, {2, "task"}, {4, std::to_string(type)},
                                {6, std::to_string(goal)}});
        };
        // The type decides what moves a main task: 2 follows the star total, 6 counts kills of
        // groups X and Y together, 8 normal wins, 9 elite wins, 0 takes the level id as progress
        // and 1 collects level ids.
        const size_t main = TaskMissionInfo::kCells;
        loadTable<TaskMissionInfo>({task(main, 1, 2, 100), task(main, 20, 6, 100), task(main, 21, 8, 100),
                                    task(main, 22, 9, 100), task(main, 23, 0, 1001), task(main, 24, 1, 1100)});
        // Daily types are numbered apart from main ones: here 6 is group X alone, 13 group Y, 14
        // group Z, 1 a normal win and 2 an elite win.
        const size_t daily = TaskDailyInfo::kCells;
        loadTable<TaskDailyInfo>({task(daily, 30, 6, 100), task(daily, 31, 13, 100), task(daily, 32, 14, 100),
                                  task(daily, 33, 1, 100), task(daily, 34, 2, 100)});
        // Event 2000 counts kills (type 1) under the key -1.
        loadTable<TaskEventInfo>({line(TaskEventInfo::kCells, {{0, "2000"}, {5, "1"}, {6, "1:-1:100;"},
                                                               {7, "0:0:10;"}, {8, "0:0:1;"}, {11, "on"}})});
        // The new user's row names the ids of the six main tasks above, so mainProgress finds a
        // record for each of them.
        loadTable<UserInitializationInfo>(
            {"1,500,0,30,1000;1001,10101;20101,1:0;20:0;21:0;22:0;23:0;24:0,0,0,10:100,10:1000,0"});
        // The second number is the level type, 0 normal and 1 elite. Winning 1000 opens level
        // 1001, weapon 30100 and role 1002; winning 1001 opens elite level 1100, which in turn
        // opens 1101.
        loadTable<LevelInfo>({levelRow({1000, 0, 5, {1001}, {30100}, 1002}), levelRow({1001, 0, 5, {1100}}),
                              levelRow({1100, 1, 10, {1101}}), levelRow({1101, 1, 10})});
        saveText("userdata_chapterlevel",
                 ";1000:0:0:0:1:0:0;1001:0:0:0:0:0:0;1100:0:0:0:0:0:0;1101:0:0:0:0:0:0;");
        loadAll(*profile);
        // Added after the load, so that the event stands at index 0, where the kill test reads its
        // total.
        profile->pushNewEvent(EventData(2000, 0, -1, -1));
    }

    // Goes from id to position to record. Both lookups use at(), so an id without a record throws
    // and fails the test instead of reading as zero progress.
    int mainProgress(int id) { return profile->_main_tasks.at(profile->_main_task_index.at(id)).progress; }
    int dailyProgress(int id) { return profile->_daily_tasks.at(profile->_daily_task_index.at(id)).progress; }
    int enemyKills(int id) { return profile->_enemies.at(profile->_enemy_index.at(id)).kills; }
    int familyKills(int family) {
        return profile->_weapon_kills.at(profile->_weapon_kill_index.at(family)).kills;
    }
};

// The third argument false marks a loss: kills are still booked and the game is counted, but
// neither the win counter nor the win task moves.
TEST_F(BattleResults, ALostBattleBooksKillsByGroupAndFamilyButNoWin) {
    std::vector<int> killed(10, 11000);
    // Two kills of group Y join the ten of group X, so main task 20 and the event both reach 12.
    // The ids 0 and -3 match no enemy and must add nothing.
    killed.insert(killed.end(), {11001, 11001, 0, -3});
    // Kills are booked only for owned families, so the counts below would mean nothing without
    // both of these.
    ASSERT_TRUE(profile->_weapons.count(101) && profile->_weapons.count(201));
    profile->checkBattleKilling(killed, {101, 101, 201, 0, -1}, false);

    EXPECT_EQ(enemyKills(11000), 10);
    EXPECT_EQ(enemyKills(11001), 2);
    EXPECT_EQ(dailyProgress(30), 10);
    EXPECT_EQ(dailyProgress(31), 2);
    EXPECT_EQ(dailyProgress(32), 0);
    EXPECT_EQ(mainProgress(20), 12);
    EXPECT_EQ(profile->_events.at(0).total, 12);
    EXPECT_EQ(familyKills(101), 2);
    EXPECT_EQ(familyKills(201), 1);
    // The role's counters are split by weapon type: the two kills with family 101 go to kills0 and
    // the one with 201 to kills1. The entries 0 and -1 name no family and are skipped.
    const RoleData role = profile->getRoleDataById(1000);
    EXPECT_EQ(role.kills0, 2);
    EXPECT_EQ(role.kills1, 1);
    EXPECT_EQ(role.kills2, 0);
    EXPECT_EQ(profile->_games, 1);
    EXPECT_EQ(profile->_wins, 0);
    EXPECT_EQ(mainProgress(21), 0);
    expectReloadsSame();
    UserInfo fresh;
    fresh.preloadData();
    EXPECT_EQ(fresh._games, 1);
    EXPECT_EQ(fresh.getEnemyString(), profile->getEnemyString());
}

// An enemy of type 10 belongs to no group yet still gets its own kill record, while the id 4242,
// which has no table row, is ignored.
TEST_F(BattleResults, CiviliansAndOtherTypesCountIntoTheirOwnGroupsOrNone) {
    profile->checkBattleKilling({11002, 11002, 11003, 4242}, {301}, false);
    EXPECT_EQ(dailyProgress(32), 2);
    EXPECT_EQ(dailyProgress(30), 0);
    EXPECT_EQ(mainProgress(20), 0);
    EXPECT_EQ(enemyKills(11003), 1);
    const RoleData role = profile->getRoleDataById(1000);
    EXPECT_EQ(role.kills0 + role.kills1 + role.kills2 + role.kills3, 0) << "family 301 is not owned";
}

TEST_F(BattleResults, EveryEnemyTypeCountsIntoItsOwnKillGroup) {
    struct Case {
        int type;
        int x, y, z;  // daily tasks 30, 31 and 32 gain
    };
    const Case cases[] = {
        {0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {8, 1, 0, 0}, {9, 1, 0, 0},  {3, 0, 1, 0},
        {4, 0, 1, 0}, {5, 0, 1, 0}, {6, 0, 1, 0}, {7, 0, 1, 0}, {-1, 0, 0, 1}, {10, 0, 0, 0},
    };
    std::vector<std::string> rows;
    // The id is 12000 plus the type, so type -1 becomes 11999 and type 10 becomes 12010, and no
    // two rows share an id.
    for (const Case& c : cases)
        rows.push_back(line(EnemyInfo::kCells,
                            {{0, std::to_string(12000 + c.type)}, {3, "zombie"}, {4, std::to_string(c.type)}}));
    ASSERT_TRUE(DataController::writeStaticTable(EnemyInfo::kFile, rows));
    // Only the enemy table is read again, not the profile, so the group has to come from the table
    // at the moment of booking.
    EnemyInfo::preloadInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cases share one profile and progress adds up, so each is judged by its difference
        // from these values.
        const int x = dailyProgress(30), y = dailyProgress(31), z = dailyProgress(32), main = mainProgress(20);
        profile->checkBattleKilling({12000 + c.type}, {}, false);
        EXPECT_EQ(dailyProgress(30) - x, c.x);
        EXPECT_EQ(dailyProgress(31) - y, c.y);
        EXPECT_EQ(dailyProgress(32) - z, c.z);
        EXPECT_EQ(mainProgress(20) - main, c.x + c.y) << "main type 6 counts groups X and Y";
    }
}

TEST_F(BattleResults, AWinCountsByModeAndLevelType) {
    struct Case {
        int level;
        int specialMode;
        // What the booking adds.
        int wins, daily33, daily34, main21, main22;
        int main23;          // progress afterwards
        size_t collected24;  // level ids collected by main task 24
    };
    // The cases build on each other: main task 23 still stands at 1000 after the elite win,
    // because an elite level id does not raise it, and task 24 collects its first id only then.
    const Case cases[] = {
        {1000, 1, 0, 0, 0, 0, 0, 0, 0},     // an endless or farm run books no win
        {1000, 0, 1, 1, 0, 1, 0, 1000, 0},  // normal: the level id raises main type 0
        {1100, 0, 1, 0, 1, 0, 1, 1000, 1},  // elite: the level id joins main type 1
    };
    for (const Case& c : cases) {
        const int games = profile->_games, wins = profile->_wins;
        const int daily33 = dailyProgress(33), daily34 = dailyProgress(34), main21 = mainProgress(21),
                  main22 = mainProgress(22);
        // Booking takes the level and the mode from the profile, not from arguments, so both must
        // be set before the call.
        profile->_selected_level = c.level;
        profile->_special_mode = c.specialMode;
        profile->checkBattleKilling({11000}, {101}, true);
        EXPECT_EQ(profile->_games - games, 1) << c.level;
        EXPECT_EQ(profile->_wins - wins, c.wins) << c.level;
        EXPECT_EQ(dailyProgress(33) - daily33, c.daily33) << c.level;
        EXPECT_EQ(dailyProgress(34) - daily34, c.daily34) << c.level;
        EXPECT_EQ(mainProgress(21) - main21, c.main21) << c.level;
        EXPECT_EQ(mainProgress(22) - main22, c.main22) << c.level;
        EXPECT_EQ(mainProgress(23), c.main23) << c.level;
        EXPECT_EQ(profile->_main_tasks.at(profile->_main_task_index.at(24)).collected.size(), c.collected24);
    }
    EXPECT_EQ(enemyKills(11000), 3) << "every battle books its kills";
}

// Stars add up over victories: the first and third from one run and the second from the next give
// all three, and a star missed later is not taken back.
TEST_F(BattleResults, ANormalVictoryKeepsStarsOnceWonAndHandsOutItsUnlocks) {
    profile->updateLevelStar(1000, true, false, true);
    LevelData level = profile->getLevelDataById(1000);
    EXPECT_TRUE(level.star1 && !level.star2 && level.star3);
    profile->updateLevelStar(1000, false, true, false);
    level = profile->getLevelDataById(1000);
    EXPECT_TRUE(level.star1 && level.star2 && level.star3);
    EXPECT_EQ(level.clears, 2);
    EXPECT_TRUE(profile->getLevelDataById(1001).unlocked);
    EXPECT_FALSE(profile->getLevelDataById(1100).unlocked);
    EXPECT_EQ(profile->getWeaponIdByName(301), 30100);
    // The unlock creates a record for role 1002 but does not make it owned.
    EXPECT_EQ(profile->getRoleDataById(1002).id, 1002);
    EXPECT_FALSE(profile->getRoleDataById(1002).owned);
    EXPECT_EQ(profile->_total_stars, 3);
    EXPECT_EQ(mainProgress(1), 3) << "main tasks of type 2 follow the star total";

    UserInfo fresh;
    fresh.preloadData();
    EXPECT_EQ(fresh.getChapterLevelString(), profile->getChapterLevelString());
    EXPECT_EQ(fresh.getWeaponIdByName(301), 30100);
    EXPECT_EQ(fresh.getRoleString(), profile->getRoleString());
}

// Attempts go 3 to 2 and 1 to 0, and 0 stays 0 rather than turning negative. The victory with no
// attempt left is booked all the same, hence three clears.
TEST_F(BattleResults, AnEliteVictoryKeepsNoStarsAndSpendsAnAttemptDownToZero) {
    struct Case {
        int attempts, after;
    };
    for (const Case& c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        profile->setEliteNumber(c.attempts);
        profile->updateLevelStar(1100, true, true, true);
        EXPECT_EQ(profile->getEliteNumber(), c.after) << c.attempts;
    }
    const LevelData level = profile->getLevelDataById(1100);
    EXPECT_FALSE(level.star1 || level.star2 || level.star3);
    EXPECT_EQ(level.clears, 3);
    EXPECT_TRUE(profile->getLevelDataById(1101).unlocked);
    EXPECT_EQ(profile->_total_stars, 0) << "elite levels never count";
}

TEST_F(BattleResults, TheFirstClearOfLevel1001GivesThreeOfEveryItemOnce) {
    ASSERT_EQ(profile->_items.size(), 4u);
    profile->updateLevelStar(1001, true, false, false);
    for (const ItemData& item : profile->_items) EXPECT_EQ(item.count, 3) << item.id;
    // The second clear wins a new star, which must not bring the gift again: the counts stay at 3
    // instead of rising to 6.
    profile->updateLevelStar(1001, true, true, false);
    for (const ItemData& item : profile->_items) EXPECT_EQ(item.count, 3) << item.id;
    UserInfo fresh;
    fresh.preloadData();
    EXPECT_EQ(fresh.getItemString(), profile->getItemString());
}

// An id without a level record must leave the whole level string as it was, with no new entry for
// it.
TEST_F(BattleResults, AnUnknownLevelIsNotBooked) {
    const std::string levels = profile->getChapterLevelString();
    profile->updateLevelStar(4242, true, true, true);
    EXPECT_EQ(profile->getChapterLevelString(), levels);
}

// A negative count is dropped rather than subtracted, so kills1 stays 0 after -5 while the other
// counts of the same call are still added.
TEST_F(BattleResults, RoleKillsAddOnlyPositiveCountsToARoleWithARecord) {
    profile->updateRoleKilling(1000, 2, -5, 0, 7);
    const RoleData role = profile->getRoleDataById(1000);
    EXPECT_EQ(role.kills0, 2);
    EXPECT_EQ(role.kills1, 0);
    EXPECT_EQ(role.kills3, 7);
    const std::string roles = profile->getRoleString();
    profile->updateRoleKilling(1002, 5, 5, 5, 5);  // in the table, no record
    profile->updateRoleKilling(4242, 5, 5, 5, 5);
    EXPECT_EQ(profile->getRoleString(), roles);
}

TEST_F(BattleResults, WinRateIsAPercentRoundedDown) {
    struct Case {
        int games, wins, rate;
    };
    // Two wins in three games are 66.67 percent and give 66. Zero or negative games give 0, which
    // also keeps the division away from a zero divisor.
    for (const Case& c : {Case{0, 0, 0}, Case{3, 2, 66}, Case{7, 7, 100}, Case{-2, 1, 0}}) {
        profile->updataGameData(c.games, c.wins);
        EXPECT_EQ(profile->getWinrate(), c.rate) << c.games << "/" << c.wins;
    }
    UserInfo fresh;
    fresh.readGameData();
    // The last case was saved as given: the negative count is handled when the rate is worked out,
    // not when it is stored.
    EXPECT_EQ(fresh._games, -2);
    EXPECT_EQ(fresh._wins, 1);
}

// One more game or win on top of INT_MAX would overflow a signed int, so both counters must stop
// there.
TEST_F(BattleResults, GameCountsSavedAtTheirLimitStayThere) {
    profile->updataGameData(INT_MAX, INT_MAX);
    UserInfo loaded;
    loaded.readGameData();
    // A normal level outside the special mode is needed here, since otherwise the win would not be
    // booked and its limit not tried.
    loaded._selected_level = 1000;
    loaded._special_mode = 0;
    loaded.checkBattleKilling({}, {}, true);
    EXPECT_EQ(loaded._games, INT_MAX);
    EXPECT_EQ(loaded._wins, INT_MAX);
    loaded.checkBattleKilling({}, {}, false);
    EXPECT_EQ(loaded._games, INT_MAX);
}

// The stored time is a deadline and the result is what remains of it: 90 seconds at first, 0 once
// the clock reaches it, and still 0, not -500, long after.
TEST_F(BattleResults, EndlessCooldownCountsDownToZero) {
    profile->setEndlessData(4, now + 90);
    EXPECT_EQ(profile->_endless_time, 4);
    EXPECT_EQ(profile->upDateEndlessTime(0), 90);
    now += 90;
    EXPECT_EQ(profile->upDateEndlessTime(0), 0);
    now += 500;
    EXPECT_EQ(profile->upDateEndlessTime(0), 0);
}

// A time of 0 means keep the stored one; the value is replaced in both cases.
TEST_F(BattleResults, FarmDataKeepsItsTimeUnlessANewOneIsGiven) {
    const int64_t loaded = profile->_farm_data_time;
    profile->updataFarmData(0, 5);
    EXPECT_EQ(profile->_farm_data_time, loaded);
    EXPECT_EQ(profile->_farm_data_value, 5);
    profile->updataFarmData(now + 60, 6);
    EXPECT_EQ(profile->_farm_data_time, now + 60);
    EXPECT_EQ(profile->_farm_data_value, 6);
}

}  // namespace
}  // namespace profile_test
