// Task and event progress: reports by type, the completion rules of each
// kind, event steps that wait for the claim before, the main-task chain on
// a claim, and the order the pages list the records in.

#include <limits>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"

namespace profile_test {
namespace {

// Checks how reports and claims move task and event records from progress to done, reached and
// claimed. Each test fills small tables, loads saved texts through load, sends reports or claims
// to the profile, and looks the records up by id through its index maps. expectReloadsSame follows
// many of the changes, so one that stays in memory but misses its file shows up. Keys 5, 6 and 7
// of _tip_data hold the counts of daily tasks, main tasks and events ready to claim.
class TaskRules : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The last argument chains task 2 to 4 within type 1 and task 3 to 5 across types; 0 ends
        // a chain.
        loadTable<TaskMissionInfo>({mission(1, 0, 1005, 0), mission(2, 1, 2003, 4), mission(3, 4, 100, 5),
                                    mission(4, 1, 2009, 0), mission(5, 8, 150, 0)});
        loadTable<TaskDailyInfo>({daily(10, -1, 1), daily(11, 1, 2), daily(12, 16, 1)});
        // A step's last number is held against the event's running total, not against what came in
        // since the step before: 1001 needs 10 for step 0 and 20 in all for step 1.
        loadTable<TaskEventInfo>({event(1001, 5, "1:-1:10;1:-1:20;"), event(1002, 5, "1:7:10;")});
    }

    static std::string mission(int id, int type, int condition, int next) {
        return line(TaskMissionInfo::kCells, {{0, std::to_string(id)}, {2, "t"}, {4, std::to_string(type)},
                                              {6, std::to_string(condition)}, {11, std::to_string(next)}});
    }
    static std::string daily(int id, int type, int condition) {
        return line(TaskDailyInfo::kCells, {{0, std::to_string(id)}, {2, "t"}, {4, std::to_string(type)},
                                            {6, std::to_string(condition)}});
    }
    static std::string event(int id, int type, const std::string& steps) {
        return line(TaskEventInfo::kCells, {{0, std::to_string(id)}, {5, std::to_string(type)}, {6, steps},
                                            {7, "0:0:1;"}, {8, "0:0:1;"}, {11, "on"}});
    }

    // Loads the three parts from these texts, as the profile load does.
    void load(const std::string& main, const std::string& daily, const std::string& events) {
        saveText("userdata_maintask", main);
        saveText("userdata_dailytask", daily);
        saveText("userdata_eventtask", events);
        loadAll(*profile);
    }
    // The map gives a position, not a record, and at() throws on a wrong id or position, so a
    // stale index fails the test instead of reading outside the list.
    TaskData& mainTask(int id) { return profile->_main_tasks.at(static_cast<size_t>(profile->_main_task_index.at(id))); }
    TaskData& dailyTask(int id) {
        return profile->_daily_tasks.at(static_cast<size_t>(profile->_daily_task_index.at(id)));
    }
    EventData& eventOf(int id) { return profile->_events.at(static_cast<size_t>(profile->_event_index.at(id))); }
};

TEST_F(TaskRules, LevelTasksAreSetOrCollectedAndOnceDoneStayDone) {
    load(";1:0:0:0;2:0:0:0;", "", ";");
    profile->rsetMainTaskDataByType(0, 1003);
    EXPECT_EQ(mainTask(1).progress, 1003);
    EXPECT_FALSE(mainTask(1).done);
    // Type 0 keeps the highest value reported and is done once it reaches the condition, so 1007
    // passes 1005 without a report of exactly 1005.
    profile->rsetMainTaskDataByType(0, 1001);
    EXPECT_EQ(mainTask(1).progress, 1003) << "set, never lowered";
    profile->rsetMainTaskDataByType(0, 1007);
    EXPECT_TRUE(mainTask(1).done) << "1005 itself was never won";
    expectReloadsSame();

    profile->insertMainTaskDataByType(1, 2001);
    profile->insertMainTaskDataByType(1, 2001);
    EXPECT_EQ(mainTask(2).collected, std::vector<int>{2001});
    EXPECT_FALSE(mainTask(2).done);
    profile->insertMainTaskDataByType(1, 2003);
    EXPECT_TRUE(mainTask(2).done);
    profile->insertMainTaskDataByType(1, 2005);
    EXPECT_TRUE(mainTask(2).done);
    expectReloadsSame();
    EXPECT_EQ(profile->_tip_data[6], 0) << "set and collect reports do not recount";
    // A report of 0 adds nothing but makes the profile recount: tasks 1 and 2 are done and
    // unclaimed, hence 2.
    profile->updateMainTaskByType(0, 0);
    EXPECT_EQ(profile->_tip_data[6], 2);
}

TEST_F(TaskRules, DailyProgressDecidesDoneBothWays) {
    struct Case {
        int id;  // 10: type -1, needs 1; 11: type 1, needs 2
        int progress, n, after;
        bool done;
    };
    // In the first row 3 and a report of -1 end at -2, not 2, which is below the 1 needed. In the
    // last, 3 - 2 = 1 is below the 2 needed.
    const Case cases[] = {
        {10, 3, -1, -2, false},  // type -1 receiving a negative amount
        {10, 0, 1, 1, true},
        {11, 1, 1, 2, true},
        {11, 3, -2, 1, false},  // done can be lost again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.progress) + " " + std::to_string(c.n));
        // The saved done flag is 1 in each case, so a false result shows that the flag is worked
        // out again from the progress.
        load(";1:0:0:0;", "19783;" + std::to_string(c.id) + ":" + std::to_string(c.progress) + ":1:0;", ";");
        const int type = c.id == 10 ? -1 : 1;
        profile->updateDailyTaskByType(type, c.n);
        EXPECT_EQ(dailyTask(c.id).progress, c.after);
        EXPECT_EQ(dailyTask(c.id).done, c.done);
        EXPECT_EQ(profile->_tip_data[5], c.done ? 1 : 0);
        expectReloadsSame();
    }
}

TEST_F(TaskRules, AnEventStepWaitsForTheClaimOfTheStepBefore) {
    load(";", "", ";1001:0:-1:-1;1002:0:-1:-1;");
    for (int i = 0; i < 3; ++i) profile->updateEventByType(5, 4, -1);
    // Three reports of 4 make 12, past the 10 of step 0. Steps count from 0 and -1 means none, so
    // reached 0 with claimed -1 is a step ready to claim.
    EXPECT_EQ(eventOf(1001), EventData(1001, 12, 0, -1));
    EXPECT_EQ(profile->_tip_data[7], 1);
    profile->updateEventByType(5, 10, -1);
    EXPECT_EQ(eventOf(1001), EventData(1001, 22, 0, -1)) << "step 1 needs step 0 claimed";
    expectReloadsSame();
    EXPECT_EQ(eventOf(1002), EventData(1002, 0, -1, -1)) << "its step wants key 7";

    eventOf(1001).claimed = 0;
    profile->updateEventByType(5, 1, -1);
    EXPECT_EQ(eventOf(1001), EventData(1001, 23, 1, 0));
    eventOf(1001).claimed = 1;
    // The claim was put straight into the record and the next report is not counted, so the file
    // needs this write to match memory at the reload check.
    ASSERT_TRUE(profile->writeEventTask());  // as the claim's reply handler does
    profile->updateEventByType(5, 100, -1);
    EXPECT_EQ(eventOf(1001).total, 23) << "no step 2";
    expectReloadsSame();
}

TEST_F(TaskRules, CountersAtTheirLimitInSavedFilesStayThere) {
    const int top = std::numeric_limits<int>::max();
    load(";", "19783;11:2147483647:1:0;",
         ";1001:2147483647:2147483647:2147483647;1002:2147483647:0:-1;");
    // Adding 4 to this total, or 1 to these step numbers, would overflow an int, so the report has
    // to leave the record alone.
    EXPECT_EQ(eventOf(1001), EventData(1001, top, top, top));
    profile->updateEventByType(5, 4, -1);
    EXPECT_EQ(eventOf(1001), EventData(1001, top, top, top)) << "no step after the last one";
    EXPECT_EQ(eventOf(1002), EventData(1002, top, 0, -1)) << "the total stays at the limit";
    profile->updateDailyTaskByType(1, 5);
    // The sum with 5 must be held at the limit; a value wrapped to a negative number would also
    // fall below the 2 needed and lose done.
    EXPECT_EQ(dailyTask(11).progress, top);
    EXPECT_TRUE(dailyTask(11).done);
    expectReloadsSame();
}

TEST_F(TaskRules, AReportOfATypeNoRecordHasChangesAndSavesNothing) {
    load(";1:0:0:0;", "19783;11:0:0:0;", ";1001:0:-1:-1;");
    const std::string main = rawFile("userdata_maintask"), daily = rawFile("userdata_dailytask"),
                      events = rawFile("userdata_eventtask");
    profile->updateMainTaskByType(6, 5);
    profile->updateDailyTaskByType(13, 5);
    profile->updateEventByType(2, 5, -1);
    profile->rsetMainTaskDataByType(2, 5);
    profile->insertMainTaskDataByType(9, 5);
    EXPECT_EQ(rawFile("userdata_maintask"), main);
    EXPECT_EQ(rawFile("userdata_dailytask"), daily);
    EXPECT_EQ(rawFile("userdata_eventtask"), events);
    // With one main task loaded, 0 is the only valid position. Positions past the end and below 0
    // must both be turned away before the lists are accessed.
    profile->upDateMainTaskData(7, 1);  // a position outside the list
    profile->upDateEventTaskData(-1, 1, -1);
    EXPECT_EQ(mainTask(1).progress, 0);
}

TEST_F(TaskRules, AClaimTurnsAMainTaskIntoTheNextOfItsChain) {
    load(";3:120:1:0;2:0:1:0:|2003|2009|;", "", ";");
    profile->updateMainTask(3);
    // A claim overwrites the record in its own slot, so this reference goes on to show task 5
    // through the later claims. If a claim added a record instead, the list could move and leave
    // the reference dangling.
    TaskData& next = profile->_main_tasks.at(0);
    EXPECT_EQ(next, TaskData(5, 120, false, false)) << "120 of the next task's 150";
    EXPECT_EQ(profile->_main_task_index.at(5), 0);
    EXPECT_EQ(profile->_main_task_index.at(3), 0) << "the claimed id's entry stays";
    EXPECT_EQ(profile->_tip_data[6], 1);
    expectReloadsSame();

    profile->updateMainTaskByType(4, 100);
    EXPECT_EQ(next.progress, 120) << "the next task is of another type";
    profile->updateMainTaskByType(8, 30);
    EXPECT_TRUE(next.done);

    // Task 4 wants 2009, which task 2 had already collected, so it is done as soon as it takes the
    // slot, with no report in between.
    profile->updateMainTask(2);  // collected values carry over: 2009 is there
    EXPECT_EQ(profile->_main_tasks.at(1), TaskData(4, 0, true, false, {2003, 2009}));

    // Task 5 has no next task, so its record stays in the list as claimed. The count of 1 below is
    // task 4.
    profile->updateMainTask(5);  // the end of its chain
    EXPECT_EQ(next, TaskData(5, 150, true, true));
    EXPECT_EQ(profile->_main_tasks.size(), 2u);
    EXPECT_EQ(profile->_tip_data[6], 1);
    expectReloadsSame();
}

TEST_F(TaskRules, ADailyClaimIsBookedAndRecounted) {
    load(";", "19783;11:2:1:0;10:1:1:0;", ";");
    EXPECT_EQ(profile->_tip_data[5], 2);
    profile->updateDailyTask(11);
    EXPECT_TRUE(dailyTask(11).claimed);
    EXPECT_EQ(profile->_tip_data[5], 1);
    expectReloadsSame();
    profile->updateDailyTask(99);  // no such task
    EXPECT_EQ(profile->_tip_data[5], 1);
}

TEST_F(TaskRules, DisplayOrderBringsReadyRecordsForwardBySwaps) {
    loadTable<TaskMissionInfo>({mission(1, 0, 9, 0), mission(2, 8, 9, 0), mission(3, 0, 9, 0), mission(4, 9, 9, 0)});
    loadTable<TaskDailyInfo>({daily(1, 1, 9), daily(2, 1, 9), daily(3, 3, 9), daily(4, 3, 9)});
    loadTable<TaskEventInfo>({event(1, 0, "1:-1:9;"), event(2, 0, "1:-1:9;"), event(3, 4, "1:-1:9;"),
                              event(4, 4, "1:-1:9;")});
    const auto ids = [](const auto& records) {
        std::vector<int> out;
        for (const auto& r : records) out.push_back(r.id);
        return out;
    };
    struct Case {
        const char* tasks;   // "id:progress:done:claimed" records
        const char* events;  // "id:total:reached:claimed" records
        std::vector<int> main, others;
    };
    // A task is ready when done and not claimed, an event when reached is above claimed. Ready
    // records need not keep their order: the second case gives 1, 2, 3 for main tasks but 2, 1, 3
    // for the others. The third is saved as 3, 1, 2 and comes back in id order.
    const Case cases[] = {
        {";1:0:0:0;2:0:1:0;3:0:1:0;4:0:1:0;", ";1:0:-1:-1;2:0:0:-1;3:0:0:-1;4:0:0:-1;", {4, 3, 2, 1}, {4, 3, 2, 1}},
        {";1:0:1:0;2:0:1:0;3:0:0:0;", ";1:0:0:-1;2:0:0:-1;3:0:-1:-1;", {1, 2, 3}, {2, 1, 3}},
        {";3:0:0:0;1:0:1:1;2:0:0:0;", ";3:0:-1:-1;1:0:0:0;2:0:-1:-1;", {1, 2, 3}, {1, 2, 3}},  // none ready
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tasks);
        // Main and daily records share one text form, so the same text serves both. The daily part
        // has the day number in front: 1709251200 seconds / 86400 = 19783.
        load(c.tasks, std::string("19783") + c.tasks, c.events);
        EXPECT_EQ(ids(profile->getMainTaskDatas()), c.main);
        EXPECT_EQ(ids(profile->getDailyTaskDatas()), c.others);
        profile->updataEventDatas();
        EXPECT_EQ(ids(profile->_events), c.others);
        // The indexes follow the new order.
        for (size_t i = 0; i < c.main.size(); ++i) {
            EXPECT_EQ(profile->_main_task_index.at(c.main[i]), static_cast<int>(i));
            EXPECT_EQ(profile->_daily_task_index.at(c.others[i]), static_cast<int>(i));
            EXPECT_EQ(profile->_event_index.at(c.others[i]), static_cast<int>(i));
        }
    }
    // The last case: main 1, 2, 3 (types 0, 8, 0); daily and events 1, 2, 3.
    EXPECT_EQ(profile->_main_tasks_by_type.at(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(profile->_main_tasks_by_type.at(8), std::vector<int>{1});
    EXPECT_EQ(profile->_daily_tasks_by_type.at(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(profile->_events_by_type.at(4), std::vector<int>{2});
    // at() throws on a missing key, so a type without events still needs an entry.
    EXPECT_TRUE(profile->_events_by_type.at(19).empty());
    profile->updateMainTaskByType(8, 9);
    EXPECT_TRUE(profile->_main_tasks.at(1).done) << "reports reach task 2 at its new position";
}

TEST_F(TaskRules, GuideProgressIsSetInMemory) {
    // The value comes first and the key second: 2100 goes under key 5.
    profile->updataGuideData(2100, 5);
    profile->updataGuideData(7, 40);
    EXPECT_EQ(profile->_guide_data.at(5), 2100);
    EXPECT_EQ(profile->_guide_data.at(40), 7);
    EXPECT_FALSE(exists("userdata_guidedata"));
}

}  // namespace
}  // namespace profile_test
