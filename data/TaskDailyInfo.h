#pragma once
// The daily tasks: the main task's columns without nextId.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class TaskDailyInfo : public StaticTableRecord<TaskDailyInfo> {
public:
    static constexpr const char* kFile = "static_table_taskdaily.csv";
    static constexpr const char* kUpdateKey = "taskDaily";
    static constexpr size_t kCells = 12;

    TaskDailyInfo() = default;
    explicit TaskDailyInfo(const std::string& line);
    explicit TaskDailyInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, image, description, missionType, missionCondition, condition, rewardType0, reward0,
                        rewardType1, reward1, needs);
    }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;  // text id of the title
    std::string image;
    int description = 0;  // text id
    int missionType = 0;  // which reports advance the task
    int missionCondition = 0;
    int condition = 0;  // the target
    int rewardType0 = 0;
    int reward0 = 0;
    int rewardType1 = 0;
    int reward1 = 0;
    bool needs = false;
};
