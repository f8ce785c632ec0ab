#pragma once
// Time-limited events made of steps; step k has the k-th condition and is
// paid with the k-th reward and the k-th reward2. Event 1000 is the
// seven-day sign-in board.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

struct TaskEventCondition {
    TaskEventCondition(int condition1, int condition2, int condition3)
        : condition1(condition1), condition2(condition2), condition3(condition3) {}
    int condition1;  // sent with the claim
    int condition2;  // the key a progress report must carry
    int condition3;  // the total that reaches the step
    bool operator==(const TaskEventCondition& o) const {
        return condition1 == o.condition1 && condition2 == o.condition2 && condition3 == o.condition3;
    }
};

struct TaskEventReward {
    TaskEventReward(int itemType, int itemId, int itemNumber)
        : itemType(itemType), itemId(itemId), itemNumber(itemNumber) {}
    int itemType;
    int itemId;
    int itemNumber;
    bool operator==(const TaskEventReward& o) const {
        return itemType == o.itemType && itemId == o.itemId && itemNumber == o.itemNumber;
    }
};

class TaskEventInfo : public StaticTableRecord<TaskEventInfo> {
public:
    static constexpr const char* kFile = "static_table_taskevent.csv";
    static constexpr const char* kUpdateKey = "taskEvent";
    static constexpr size_t kCells = 12;

    TaskEventInfo() = default;
    explicit TaskEventInfo(const std::string& line);
    explicit TaskEventInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, description0, description1, description2, type, condition, reward, reward2,
                        startTime, endTime, switchFlag);
    }

    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;  // text ids
    int description0 = 0;
    int description1 = 0;
    int description2 = 0;
    int type = 0;  // which reports add to the total
    std::vector<TaskEventCondition> condition;
    std::vector<TaskEventReward> reward;
    std::vector<TaskEventReward> reward2;
    int64_t startTime = 0;  // wall-clock seconds
    int64_t endTime = 0;
    std::string switchFlag;

private:
    // Items cut at ';', each cut at ':'; only items of exactly three parts
    // count, the others are skipped.
    static std::vector<std::vector<int>> steps(const std::string& cell);
    void setLists(const std::string& conditions, const std::string& rewards, const std::string& rewards2);
};
