// The red-point counts: what each key counts, the keys that need a login,
// and whether rewards are piling up.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ProfileFixture.h"
#include "data/PayRewardInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"

namespace profile_test {
namespace {

// Fills small task tables, puts hand-made records straight into the profile's members, runs the
// recounts and compares _tip_data key by key. SetUp loads the tables before each test, so a case
// picks a behaviour by choosing an id whose row has the wanted type. Setting a record counts
// nothing by itself: the records come first, then an updata call, pushDailyTaskData or
// checkAwardMuch, and then count(). Keys 9 and 10 also depend on _login_type and _login_days. The
// top-up test goes below the counts, to the text form of the records that key 10 reads.
class RedPoints : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The two rewards sit in separate cells, 7 and 9. Mission 2 has its weapon (4) in the
        // second and mission 3 its role (3) in the first, so a check that looked at one cell would
        // miss one of them.
        const auto mission = [](int id, int reward0, int reward1) {
            return line(TaskMissionInfo::kCells, {{0, std::to_string(id)}, {2, "t"}, {4, "0"}, {6, "1"},
                                                  {7, std::to_string(reward0)}, {9, std::to_string(reward1)}});
        };
        loadTable<TaskMissionInfo>({mission(1, 0, 2), mission(2, 0, 4), mission(3, 3, 0)});  // 2: weapon, 3: role
        const auto daily = [](int id, int type) {
            return line(TaskDailyInfo::kCells, {{0, std::to_string(id)}, {2, "t"}, {4, std::to_string(type)}});
        };
        // Ids 14 to 18 equal their types, so a test can name a type by its id. Task 19 is of the
        // ordinary type 1 and serves wherever the type must not matter.
        loadTable<TaskDailyInfo>({daily(14, 14), daily(15, 15), daily(16, 16), daily(17, 17), daily(18, 18),
                                  daily(19, 1)});
        const auto event = [](int id, int type) {
            return line(TaskEventInfo::kCells, {{0, std::to_string(id)}, {5, std::to_string(type)},
                                                {6, "1:-1:1;"}, {7, "0:0:1;"}, {8, "0:0:1;"}, {11, "on"}});
        };
        // The order of the rows matters: the start time below is set through position 1, which is
        // event 2000.
        loadTable<TaskEventInfo>({event(1000, 3), event(2000, 0), event(3000, 2)});
        // Event 2000 started 2 days and 5 hours ago: its day 3.
        TaskEventInfo::infoList.at(1).startTime = kNow - 2 * 86400 - 5 * 3600;
    }

    // Replaces the records and rebuilds the id-to-position index with them. Without the clear, ids
    // of an earlier case would still point into the new vector, perhaps past its end. If an id
    // occurs twice, the later record wins.
    void events(std::vector<EventData> records) {
        profile->_events = std::move(records);
        profile->_event_index.clear();
        for (size_t i = 0; i < profile->_events.size(); ++i)
            profile->_event_index[profile->_events[i].id] = static_cast<int>(i);
    }
    // Uses at, so a key that no recount has entered throws and fails the test instead of reading
    // as 0.
    int count(int key) { return profile->_tip_data.at(key); }
};

TEST_F(RedPoints, OfflineTheLoginKeysAreZeroAndTheOthersStillCount) {
    loadTable<PayRewardInfo>(
        {line(PayRewardInfo::kCells, {{0, "1"}, {3, "1"}, {5, ":1:9:"}, {6, "0:0:1;"}, {7, "0:0;"}})});
    // Two of the three roles are not owned, 1000 and 1002, and key 0 counts those.
    profile->_roles = {RoleData(1000), RoleData(1001, -1, -1, -1, -1, 0, 0, 0, 0, true), RoleData(1002)};
    profile->_daily_tasks = {TaskData(19, 1, true, false)};
    profile->_main_tasks = {TaskData(1, 1, true, false), TaskData(2, 1, true, true)};
    // Both events have a reached step above the claimed one, 1 over 0 and 0 over -1, so key 7
    // becomes 2.
    events({EventData(1000, 0, 1, 0), EventData(3000, 0, 0, -1)});
    profile->_mails = {MailData(1, "a", false, false, 0), MailData(2, "b", true, false, 0)};
    // Day 7 lies within the tier's days 1 to 9 and is far enough ahead of the sign-in board's 0
    // claimed days, so login alone decides keys 9 and 10.
    profile->_login_days = 7;
    // Type 0 counts as not logged in, just like -1; keys 9 and 10 need a value above 0.
    for (int login : {-1, 0, 1}) {
        SCOPED_TRACE(login);
        profile->_login_type = login;
        profile->updataRoleRed();
        profile->updataDailyTaskRed();
        profile->updataMainTaskRed();
        profile->updataTaskRed();
        profile->updataMailRed();
        profile->updataDayRed();
        profile->updataEventRed();
        EXPECT_EQ(count(0), 2);
        EXPECT_EQ(count(5), 1);
        EXPECT_EQ(count(6), 1);
        EXPECT_EQ(count(7), 2);
        EXPECT_EQ(count(8), 1);
        EXPECT_EQ(count(9), login > 0 ? 1 : 0);
        EXPECT_EQ(count(10), login > 0 ? 1 : 0);
        // The saved part must match the counts in memory once the last recount has run.
        EXPECT_EQ(savedText("userdata_tipdata"), profile->getTipString());
    }
}

TEST_F(RedPoints, DailyTasksOfTypes15To17HaveNoRedPoint) {
    // All five are done and unclaimed, so only the type can keep 15, 16 and 17 out of the count.
    for (int id : {14, 15, 16, 17, 18}) profile->_daily_tasks.emplace_back(id, 1, true, false);
    profile->_daily_tasks.emplace_back(19, 1, true, true);   // claimed
    profile->_daily_tasks.emplace_back(19, 0, false, false);  // not done
    profile->updataDailyTaskRed();
    EXPECT_EQ(count(5), 2) << "14 and 18";
}

TEST_F(RedPoints, ADailyTaskAddedWaitingRaisesItsRedPointUnlessOfTypes15To17) {
    struct Case {
        int id;  // its type too
        int raise;
    };
    for (const Case c : {Case{14, 1}, Case{15, 0}, Case{16, 0}, Case{17, 0}, Case{18, 1}}) {
        SCOPED_TRACE(c.id);
        // Starting from 3, which does not match the list, shows that the push adds to the count. A
        // recount after the first case would give 1, not 4.
        profile->_tip_data[5] = 3;
        profile->pushDailyTaskData(TaskData(c.id, 1, true, false));
        EXPECT_EQ(count(5), 3 + c.raise);
    }
    profile->_tip_data[5] = 3;
    profile->pushDailyTaskData(TaskData(19, 1, true, true));   // claimed
    profile->pushDailyTaskData(TaskData(19, 0, false, false));  // not done
    EXPECT_EQ(count(5), 3);
}

TEST_F(RedPoints, EnoughWaitingTasksOrARoleOrWeaponRewardMeanRewardsPileUp) {
    struct Case {
        const char* what;
        std::vector<TaskData> daily, main;
        bool much;
    };
    const std::vector<TaskData> sixDaily(6, TaskData(19, 1, true, false));
    // One daily and one gold main task, two waiting, are not enough; a second main task tips the
    // result. A weapon or role reward does so with the same two waiting, but not once it is
    // claimed.
    const Case cases[] = {
        {"six daily tasks", sixDaily, {TaskData(1, 0, false, false)}, true},
        {"a waiting weapon reward", {TaskData(19, 1, true, false)}, {TaskData(2, 1, true, false)}, true},
        {"a waiting role reward", {TaskData(19, 1, true, false)}, {TaskData(3, 1, true, false)}, true},
        {"a waiting gold reward", {TaskData(19, 1, true, false)}, {TaskData(1, 1, true, false)}, false},
        {"a weapon reward already claimed", {}, {TaskData(2, 1, true, true)}, false},
        {"three of a gold reward",
         {TaskData(19, 1, true, false)},
         {TaskData(1, 1, true, false), TaskData(1, 1, true, false)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->_daily_tasks = c.daily;
        profile->_main_tasks = c.main;
        EXPECT_EQ(profile->checkAwardMuch(), c.much);
    }
    // No updata call was made here, so these numbers come from checkAwardMuch itself. They belong
    // to the last case: two main tasks and one daily task.
    EXPECT_EQ(count(6), 2) << "the counts were recounted";
    EXPECT_EQ(count(5), 1);
}

TEST_F(RedPoints, TheSignInBoardOpensOneDayAtATimeForFiveDays) {
    struct Case {
        int claimed, loginDays, count;
    };
    const int top = std::numeric_limits<int>::max();  // a count from a saved or downloaded part
    // With 2 days claimed, 4 login days raise the point and 3 do not: the login count must be two
    // ahead. The pair 5 and 7 is two ahead as well but gives 0, because all five days are claimed.
    // The top pair would overflow an int if a step were simply added to the claimed count.
    const Case cases[] = {{2, 4, 1}, {2, 3, 0}, {4, 6, 1}, {5, 7, 0}, {-3, 0, 1}, {-3, -1, 0}, {top, top, 0}};
    profile->_login_type = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claimed) + " " + std::to_string(c.loginDays));
        events({EventData(1000, 0, c.claimed, c.claimed)});
        profile->_login_days = c.loginDays;
        profile->updataDayRed();
        EXPECT_EQ(count(9), c.count);
    }
    // Three login days against 0 claimed would be far enough ahead, so the 0 comes from the absent
    // event 1000.
    events({EventData(2000, 0, 0, 0)});
    profile->_login_days = 3;
    profile->updataDayRed();
    EXPECT_EQ(count(9), 0) << "no board";
}

TEST_F(RedPoints, ADailyEventCountsOnlyWhenItsDayIsPastTheStepReached) {
    struct Case {
        int reached, claimed, count;
    };
    // Event 2000 is on its day 3. Reached 2 counts while something is unclaimed (0 or 1), reached
    // 3 does not because day 3 is not past it, and reached 1 with 1 claimed has nothing left.
    const Case cases[] = {{2, 0, 1}, {3, 1, 0}, {1, 1, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reached) + " " + std::to_string(c.claimed));
        events({EventData(2000, 0, c.reached, c.claimed)});
        profile->updataTaskRed();
        EXPECT_EQ(count(7), c.count);
    }
}

TEST_F(RedPoints, ARewardTierCountsWhenItsWindowHoldsEnoughUnclaimed) {
    const auto tier = [](int id, int type, int diamond, const std::string& days) {
        return line(PayRewardInfo::kCells, {{0, std::to_string(id)}, {3, std::to_string(type)},
                                            {4, std::to_string(diamond)}, {5, days}, {6, "0:0:1;"}, {7, "0:0;"}});
    };
    // Tier 8 asks for 0 diamonds and is open on all days used here. If type 0 counted, the cases
    // that expect 0 would show 1.
    loadTable<PayRewardInfo>({tier(7, 1, 60, ":1:3:"), tier(8, 0, 0, ":1:9:")});  // tier 8 is of type 0
    profile->_login_type = 1;
    // Each record is amount:day. Days 1 to 3 hold 30 + 30 = 60, exactly what tier 7 asks for; the
    // 50 of day 4 lies outside its window.
    profile->_recharge_last = "30:1;30:3;50:4;";
    struct Case {
        int day;
        const char* claimed;
        int count;
    };
    // On day 2 the record of day 3 is already part of the sum, as the whole window is added up.
    // Day 3 is still inside and day 4 is not. In "5;;70;" the empty entry is skipped and 70 must
    // not pass for 7, so claimed ids have to be compared whole.
    const Case cases[] = {{2, "", 1}, {2, "7;", 0}, {2, "5;;70;", 1}, {4, "", 0}, {3, "", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " [" + c.claimed + "]");
        profile->_login_days = c.day;
        profile->_recharge_exchange = c.claimed;
        profile->updataEventRed();
        EXPECT_EQ(count(10), c.count);
    }
    profile->_recharge_last = "30:1;29:3;";
    profile->_login_days = 2;
    profile->_recharge_exchange = "";
    profile->updataEventRed();
    EXPECT_EQ(count(10), 0) << "59 of 60";
    profile->_recharge_last = "";
    profile->updataEventRed();
    EXPECT_EQ(count(10), 0);
}

// The records come from the server: a record cut short, with a stray
// character or at the edges of the number ranges is read as written or left
// out, and no count of records makes the sum wrap.
TEST_F(RedPoints, TopUpRecordsOfHostileFormsAreLeftOutOrHeldInRange) {
    struct Case {
        const char* records;
        std::vector<std::pair<int64_t, int>> read;  // amount, day
    };
    // A record needs an amount and a day, each a plain number with at most a leading minus; an
    // exponent, hex prefix, space, plus sign or trailing letter drops that record but not its
    // neighbours. An empty piece between colons is skipped, so "100::3" reads as 100 on day 3, and
    // a third piece is ignored.
    const Case cases[] = {
        {"", {}},
        {";;;", {}},
        {"100", {}},
        {"100:", {}},
        {":3", {}},
        {"-", {}},
        {"-:-", {}},
        {"1e3:2;0x10:2;5 :2; 5:2;+5:2;5:2x", {}},
        {"100:3:extra", {{100, 3}}},
        {"100::3", {{100, 3}}},
        {"9223372036854775807:2147483647", {{INT64_MAX, INT32_MAX}}},
        {"-9223372036854775808:-2147483648", {{INT64_MIN, INT32_MIN}}},
        {"7:1;bad;8:2", {{7, 1}, {8, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        profile->_recharge_last = c.records;
        std::vector<std::pair<int64_t, int>> read;
        for (const UserInfo::TopUp& t : profile->topUpRecords()) read.emplace_back(t.amount, t.day);
        EXPECT_EQ(read, c.read);
    }
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "9223372036854775807:1;-9223372036854775808:2;";
    profile->_recharge_last = many;
    // Day 1 alone holds 20000 times the largest value, so the sum has to stop at the limit. Day 2
    // does the same at the lower end.
    EXPECT_EQ(profile->topUpSum(1, 1), INT64_MAX);
    EXPECT_EQ(profile->topUpSum(2, 2), INT64_MIN);
    // Each pair adds up to -1, so 20000 pairs give -20000. Taken in the order written, the running
    // sum stays in range and no clamping distorts it. The widest window also shows that both of
    // its ends are accepted.
    EXPECT_EQ(profile->topUpSum(INT32_MIN, INT32_MAX), -20000);
}

TEST_F(RedPoints, OnlyUnseenLevelZeroWeaponsCount) {
    // An empty text makes the reader enter the default weapons. The at calls below rely on those
    // records and would throw without them.
    profile->analysisWeapon("");
    // The last two digits of weaponId are the level and those before them the family: 10100 is
    // family 101 at level 0.
    profile->_weapons.at(101).weaponId = 10100;   // machine gun, level 0
    profile->_weapons.at(201).weaponId = 20101;   // shotgun, level 1
    profile->_weapons.at(301).weaponId = 30100;   // sniper rifle, level 0, seen
    profile->_weapons.at(99).weaponId = 9901;     // not a shown family
    profile->_checked_weapons = {{301, true}};
    profile->updataWeaponRed();
    EXPECT_EQ((std::vector<int>{count(1), count(2), count(3), count(4)}), (std::vector<int>{1, 0, 0, 0}));
    // Family 101 had no entry in _checked_weapons; the recount itself adds it as false.
    EXPECT_FALSE(profile->_checked_weapons.at(101)) << "entered unseen";
    profile->_checked_weapons[201] = false;
    profile->updataWeaponRed();
    EXPECT_EQ(count(2), 0) << "level 1 never counts, seen or not";
}

}  // namespace
}  // namespace profile_test
