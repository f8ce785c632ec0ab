// Main, daily and event tasks.

#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/TableFixture.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"

namespace {

using namespace table_fixture;

using Conditions = std::vector<TaskEventCondition>;
using Rewards = std::vector<TaskEventReward>;

using Tasks = DataFixture;

TEST_F(Tasks, MainAndDailyRowsDifferOnlyByNextId) {
    // A main row has 13 cells and a daily row 12. The main row carries nextId just before needs,
    // so its last two cells, 1001 and 1, fill both, while the twelfth cell of a daily row is
    // already needs.
    load<TaskMissionInfo>({"1000,23000,task_level,23100,0,0,1001,0,500,2,10,1001,1"});
    load<TaskDailyInfo>({"2,24001,daily_kill,24101,6,0,200,0,300,2,5,1", "-4,1,a,1,1,0,1,0,0,0,0,0",
                         "5,24004,daily_all,24104,-1,0,1,0,1000,2,20,0"});
    const TaskMissionInfo main = TaskMissionInfo::getInfoById(1000);
    const TaskDailyInfo daily = TaskDailyInfo::getInfoById(2);
    EXPECT_EQ(main.name, 23000);
    EXPECT_EQ(main.image, "task_level");
    EXPECT_EQ(main.description, 23100);
    EXPECT_EQ(main.condition, 1001);
    EXPECT_EQ(main.reward0, 500);
    EXPECT_EQ(main.rewardType1, 2);
    EXPECT_EQ(main.reward1, 10);
    EXPECT_EQ(main.nextId, 1001);
    EXPECT_TRUE(main.needs);
    EXPECT_EQ(daily.missionType, 6);
    EXPECT_EQ(daily.condition, 200);
    EXPECT_EQ(daily.reward1, 5);
    EXPECT_TRUE(daily.needs);
    EXPECT_EQ(TaskDailyInfo::getInfoById(5).missionType, -1);
    std::vector<int> ids;
    TaskDailyInfo::getAllId(ids);
    // The row with id -4 stands between 2 and 5 in the input, yet its id is not listed.
    EXPECT_EQ(ids, (std::vector<int>{2, 5}));
}

TEST_F(Tasks, TaskRewritesWriteEveryCellInOrder) {
    const char* task = R"([{"id": 1000, "name": "23000", "image": "task_level", "description": "23100",
        "missionType": 0, "missionCondition": 3, "condition": 1001, "rewardType0": 0, "reward0": 500,
        "rewardType1": 2, "reward1": 10, "nextId": 1001, "needs": 4}])";
    ASSERT_TRUE(rebuild<TaskMissionInfo>(task));
    ASSERT_TRUE(rebuild<TaskDailyInfo>(task));
    // One JSON object fed both tables. Its needs of 4 comes out as 1, and the daily line goes
    // straight from reward 10 to that 1, because it has no cell for nextId.
    EXPECT_EQ(fileLines<TaskMissionInfo>(), Rows{"1000,23000,task_level,23100,0,3,1001,0,500,2,10,1001,1"});
    EXPECT_EQ(fileLines<TaskDailyInfo>(), Rows{"1000,23000,task_level,23100,0,3,1001,0,500,2,10,1"});
}

TEST_F(Tasks, EventStepListsKeepOnlyItemsOfThreeParts) {
    load<TaskEventInfo>({"1001,25001,25101,25201,25301,1,1:-1:100;3:-1;2:-1:500;;4:5:6:7,0:0:500;2:0:20,"
                         "0:0:100,2024-01-01 00:00:00,2030-12-31 23:59:59,1"});
    const TaskEventInfo event = TaskEventInfo::getInfoById(1001);
    EXPECT_EQ(event.name, 25001);
    EXPECT_EQ(event.description0, 25101);
    EXPECT_EQ(event.description2, 25301);
    EXPECT_EQ(event.type, 1);
    // Of the five items, 3:-1 has two parts, 4:5:6:7 has four and one is empty, so the first and
    // third remain, in their order.
    EXPECT_EQ(event.condition, (Conditions{{1, -1, 100}, {2, -1, 500}}));
    EXPECT_EQ(event.reward, (Rewards{{0, 0, 500}, {2, 0, 20}}));
    EXPECT_EQ(event.reward2, (Rewards{{0, 0, 100}}));
    EXPECT_EQ(event.startTime, DataController::GetTick("2024-01-01 00:00:00"));
    EXPECT_EQ(event.endTime, DataController::GetTick("2030-12-31 23:59:59"));
    EXPECT_GT(event.endTime, event.startTime);
    EXPECT_EQ(event.switchFlag, "1");
}

TEST_F(Tasks, EventTimesComeInMillisecondsAndGoBackAsPaddedLocalTimes) {
    // The expected second comes from GetTick and not from a fixed number, so the test holds in
    // whatever time zone it runs.
    const int64_t seconds = DataController::GetTick("2025-03-04 05:06:07");
    const std::string json = R"([{"id": 1000, "name": "25000", "type": 0, "condition": "1:-1:1;2:-1:2",
        "reward": "", "startTime": )" + std::to_string(seconds * 1000) + R"(, "endTime": )" +
                             std::to_string(seconds * 1000 + 999) + R"(, "switchFlag": "1"}])";
    ASSERT_TRUE(rebuild<TaskEventInfo>(json.c_str()));
    EXPECT_EQ(TaskEventInfo::getInfoById(1000).startTime, seconds);
    EXPECT_EQ(TaskEventInfo::getInfoById(1000).endTime, seconds);  // the fraction is dropped
    // The three descriptions absent from the JSON become 0. A list is written with a semicolon
    // after each item, so an empty one, whether given as an empty text (reward) or not given
    // (reward2), becomes a lone semicolon.
    EXPECT_EQ(fileLines<TaskEventInfo>(),
              Rows{"1000,25000,0,0,0,0,1:-1:1;2:-1:2;,;,;,2025-03-04 05:06:07,2025-03-04 05:06:07,1"});
}

TEST_F(Tasks, EventUpdateRefusesTimesThatAreNoIntegers) {
    EXPECT_FALSE(rebuild<TaskEventInfo>(R"([{"id": 1000, "startTime": "1700000000000"}])"));
    // 1.7e12 is whole in value, but RapidJSON parses a number with an exponent as a double, so it
    // is refused like the quoted one.
    EXPECT_FALSE(rebuild<TaskEventInfo>(R"([{"id": 1000, "startTime": 1.7e12}])"));
}

}  // namespace
