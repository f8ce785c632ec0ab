// What every build of the home page books, under the test clock and a
// fixed time zone: the elite reset once per local day with the file it
// keeps (missing, unreadable or garbage files too), the weekday's day class
// of the endless rows, the daily task of mission type -1, and the red
// points of the top buttons recounted from the profile.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "data/EndlessInfo.h"
#include "data/TaskDailyInfo.h"
#include "engine/FileUtils.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"

namespace menu_test {
namespace {

class HomeBookkeeping : public HomeFixture {};

// A reset comes when today's number is above the stored one, or when today is day 0 and the stored
// one is not. Text that does not read as a plain day number counts as 0, as a missing file does.
// No year is stored, so a fall from 364 to 0 is how a new year shows.
TEST_F(HomeBookkeeping, EliteAttemptsGoBackToThreeOncePerLocalDay) {
    constexpr const char* kMissing = nullptr;
    struct Case {
        const char* what;
        const char* stored;  // the file's text; null: no file
        // Days count from 0: 0 is 1 January, 45 is 15 February and 364 is 31 December of a year
        // without a leap day.
        int year, day;       // today, local
        bool reset;
        const char* after;  // the file's text afterwards; "" no file
    };
    // In the `12x` row a lenient parse would give 12, which is after day 10 and would stop the
    // reset; read as 0 it lets day 10 through. The row of eleven digits checks the same for a
    // number too large to be a day.
    const Case cases[] = {
        {"no file on 1 January", kMissing, 2025, 0, false, ""},
        {"no file on another day", kMissing, 2025, 45, true, "45"},
        {"the same day", "100", 2025, 100, false, "100"},
        {"the next day", "100", 2025, 101, true, "101"},
        {"a new year", "364", 2026, 0, true, "0"},
        {"1 January again", "0", 2026, 0, false, "0"},
        {"a stored day after today", "200", 2025, 150, false, "200"},
        {"the day after the stored one", "200", 2025, 201, true, "201"},
        {"1 January after a stored day ahead", "200", 2026, 0, true, "0"},
        {"garbage that reads as a later day", "12x", 2025, 10, true, "10"},
        {"letters", "abc", 2025, 45, true, "45"},
        {"more digits than a day has", "99999999999", 2025, 45, true, "45"},
        {"empty", "", 2025, 45, true, "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backup goes too, so nothing stored by the previous case can be read in this one.
        std::filesystem::remove(tmp / "data" / MenuMainPage::kEliteDayFile);
        std::filesystem::remove(tmp / "data" / (std::string(MenuMainPage::kEliteDayFile) + ".backup"));
        if (c.stored) {
            ASSERT_TRUE(DataController::writeCodedDataToFile(MenuMainPage::kEliteDayFile, c.stored));
        }
        // Starting from 0 tells a reset, which gives 3, from a day that leaves the number alone.
        UserInfo::getInstance()->setEliteNumber(0);
        now = localNoon(c.year, c.day);
        ASSERT_NE(home(), nullptr);
        EXPECT_EQ(UserInfo::getInstance()->getEliteNumber(), c.reset ? 3 : 0);
        EXPECT_EQ(storedEliteDay(), c.after);
    }
}

// Both copies are spoilt so that neither can stand in for the other. Day 45 is after day 0, so the
// build gives 3 attempts and stores a readable 45.
TEST_F(HomeBookkeeping, AnUnreadableEliteFileCountsAsDayZero) {
    // Neither copy reads: a file without its closing line feed.
    for (const char* name : {"userdata_elite_day", "userdata_elite_day.backup"}) {
        std::ofstream out(tmp / "data" / name, std::ios::binary);
        out << "\x01\x02";
    }
    UserInfo::getInstance()->setEliteNumber(0);
    now = localNoon(2025, 45);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(UserInfo::getInstance()->getEliteNumber(), 3);
    EXPECT_EQ(storedEliteDay(), "45");
}

// The stored 364 is also the UTC date's number at this moment, so a build that counted in UTC
// would see the same day and leave the attempts at 0. Counted locally it is day 0 of the next
// year, which resets them.
TEST_F(HomeBookkeeping, TheDayIsTheLocalDateNotTheUtcOne) {
    // 31 December 20:00 UTC is 1 January 05:00 here.
    ASSERT_TRUE(DataController::writeCodedDataToFile(MenuMainPage::kEliteDayFile, "364"));
    UserInfo::getInstance()->setEliteNumber(0);
    now = 1767211200;  // 2025-12-31 20:00:00 UTC
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(UserInfo::getInstance()->getEliteNumber(), 3);
    EXPECT_EQ(storedEliteDay(), "0");
}

// Sunday is class 2, Monday, Wednesday and Friday are class 0, and Tuesday, Thursday and Saturday
// are class 1. On a Tuesday the page must therefore read 11 for normal and 21 for hard.
TEST_F(HomeBookkeeping, EachWeekdayReadsTheEndlessRowsOfItsDayClass) {
    // Thresholds that name their day class: normal 10 + c, hard 20 + c.
    loadRows<EndlessInfo>({endlessRow(100, 2, 0, 0), endlessRow(110, 3, 0, 10), endlessRow(111, 3, 1, 11),
                           endlessRow(112, 3, 2, 12), endlessRow(120, 4, 0, 20), endlessRow(121, 4, 1, 21),
                           endlessRow(122, 4, 2, 22)});
    struct Case {
        const char* what;
        int64_t at;
        int dayClass;
    };
    // 2024-03-03 was a Sunday (day 62 of a leap year).
    const Case cases[] = {
        {"Sunday", localNoon(2024, 62), 2},    {"Monday", localNoon(2024, 63), 0},
        {"Tuesday", localNoon(2024, 64), 1},   {"Wednesday", localNoon(2024, 65), 0},
        {"Thursday", localNoon(2024, 66), 1},  {"Friday", localNoon(2024, 67), 0},
        {"Saturday", localNoon(2024, 68), 1},
        {"Sunday morning here, still Saturday in UTC", 1709409600 /* 2024-03-02 20:00 UTC */, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        now = c.at;
        MenuMainPage* page = home();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_endless_cell->_easy_stars, 0);
        EXPECT_EQ(page->_endless_cell->_normal_stars, 10 + c.dayClass);
        EXPECT_EQ(page->_endless_cell->_hard_stars, 20 + c.dayClass);
    }
}

// Daily tasks: 1 (type 1), 5 (type -1, the home task, condition 5) and one
// of each of the types 15 to 17, which never count as open.
TEST_F(HomeBookkeeping, TheHomeTaskGainsOneWhileItIsTheLastOpenDailyTaskAndIsResetOtherwise) {
    auto row = [](int id, int type, int condition) {
        return std::to_string(id) + ",24000,daily,24100," + std::to_string(type) + ",0," + std::to_string(condition) +
               ",0,300,2,5,0";
    };
    loadRows<TaskDailyInfo>({row(1, 1, 3), row(5, -1, 5), row(15, 15, 1), row(16, 16, 1), row(17, 17, 1)});
    struct Task {
        int id;
        bool done;
        int progress;
    };
    struct Case {
        const char* what;
        std::vector<Task> tasks;
        std::vector<int> progressAfterEachBuild;  // of the home task
    };
    // From 2 the home task goes to 3 and then 4 over two builds. From 4 it reaches its condition
    // of 5 in the first build, and the second adds nothing. With task 1 open it is set to -2, and
    // a second build leaves it there.
    const Case cases[] = {
        {"every task done: no change", {{1, true, 3}, {5, true, 5}}, {5, 5}},
        {"the home task is the last open one", {{1, true, 3}, {5, false, 2}}, {3, 4}},
        {"open tasks of types 15 to 17 do not count",
         {{1, true, 3}, {5, false, 2}, {15, false, 0}, {16, false, 0}, {17, false, 0}},
         {3, 4}},
        {"another task is open: reset", {{1, false, 0}, {5, false, 2}}, {-2, -2}},
        {"the last step finishes it", {{1, true, 3}, {5, false, 4}}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo* p = UserInfo::getInstance();
        // The three containers describe the same tasks, so they are emptied together; an index
        // entry left behind would point into a list that no longer holds its task.
        p->_daily_tasks.clear();
        p->_daily_task_index.clear();
        p->_daily_tasks_by_type.clear();
        for (const Task& t : c.tasks) p->pushDailyTaskData(TaskData(t.id, t.progress, t.done, false));
        // Position of task 5 in the list. The local name hides the fixture's method, which is why
        // the build below is called through `this`.
        const int home = static_cast<int>(p->_daily_task_index.at(5));
        for (int expected : c.progressAfterEachBuild) {
            ASSERT_NE(this->home(), nullptr);
            EXPECT_EQ(p->_daily_tasks[static_cast<size_t>(home)].progress, expected);
        }
    }
}

TEST_F(HomeBookkeeping, TheTopButtonsShowTheRedPointsRecountedFromTheProfile) {
    UserInfo* p = UserInfo::getInstance();
    auto own = [p](int family, int weapon) { p->_weapons.emplace(family, WeaponInfoData(family, weapon, 0)); };
    // The index takes the list's size before the push, which is the position the event is about to
    // get; after the push it would be one too high.
    auto addEvent = [p](EventData event) {
        p->_event_index[event.id] = static_cast<int>(p->_events.size());
        p->_events.push_back(event);
    };
    struct Case {
        const char* what;
        std::function<void()> state;
        bool market, task;
    };
    // The lambdas keep the `p` fetched before the loop, so they rely on freshProfile() refilling
    // that same profile object.
    const Case cases[] = {
        {"nothing waits", [] {}, false, false},
        {"stale counts with nothing behind them",
         [p] {
             // Counts left over under the keys 0 to 10 must not light a button; the build counts
             // again from what the profile holds.
             for (int key = 0; key <= 10; ++key) p->_tip_data[key] = 3;
         },
         false, false},
        {"a machine gun not looked at", [&] { own(101, 10100); }, true, false},
        {"a shotgun not looked at", [&] { own(201, 20100); }, true, false},
        {"a sniper rifle not looked at", [&] { own(301, 30100); }, true, false},
        {"a rocket launcher not looked at", [&] { own(401, 40100); }, true, false},
        {"a machine gun looked at",
         [&] {
             own(101, 10100);
             // Weapons looked at are marked by family, 101, not by weapon id, 10100.
             p->_checked_weapons[101] = true;
         },
         false, false},
        {"a daily task done", [p] { p->pushDailyTaskData(TaskData(1, 3, true, false)); }, false, true},
        {"a main task done", [p] { p->pushMainTaskData(TaskData(1000, 1001, true, false)); }, false, true},
        {"an event step reached", [&] { addEvent(EventData(1001, 100, 1, 0)); }, false, true},
        {"an unread mail (the mail button's)",
         [p] { p->_mails.emplace_back(1, "hello", false, false, 0); }, false, false},
        {"a sign-in day waiting",
         [&] {
             addEvent(EventData(1000, 0, 0, 0));
             p->_login_days = 2;
         },
         false, true},
        {"a top-up tier reached",
         [p] {
             p->_login_days = 2;
             p->_recharge_last = "60:1";
         },
         false, true},
        {"roles not owned (never shown)", [p] { p->_roles.emplace_back(1001); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: a fresh profile so that nothing carries over from the previous case,
        // then the case's state, then the build that counts.
        freshProfile();
        c.state();
        MenuMainPage* page = home();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_market_button->isRedPointShown(), c.market);
        EXPECT_EQ(page->_task_button->isRedPointShown(), c.task);
        // Neither of these two lights in any case: reached events and waiting sign-in days show on
        // the task button instead, and roles not owned light no button of the page.
        EXPECT_FALSE(page->_event_button->isRedPointShown());
        EXPECT_FALSE(page->_barracks_button->isRedPointShown());
    }
}

TEST_F(HomeBookkeeping, AnUnreadMailShowsOnTheMailButton) {
    UserInfo::getInstance()->_mails.emplace_back(1, "hello", false, false, 0);
    ASSERT_NE(home(), nullptr);
    EXPECT_TRUE(menu->_back_button->isRedPointShown());
}

}  // namespace
}  // namespace menu_test
