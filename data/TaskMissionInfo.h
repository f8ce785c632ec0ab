#pragma once
// The main tasks: a chain in which each claimed task is followed by nextId.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class TaskMissionInfo : public StaticTableRecord<TaskMissionInfo> {
public:
    static constexpr const char* kFile = "static_table_taskmission.csv";
    static constexpr const char* kUpdateKey = "taskMission";
    static constexpr size_t kCells = 13;

    TaskMissionInfo() = default;
    explicit TaskMissionInfo(const std::string& line);
    explicit TaskMissionInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, image, description, missionType, missionCondition, condition, rewardType0, reward0,
                        rewardType1, reward1, nextId, needs);
    }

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
    int nextId = 0;  // the task after this one's claim; 0 or less ends the chain
    bool needs = false;
};
