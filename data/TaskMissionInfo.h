#pragma once
// The main tasks: a chain in which each claimed task is followed by nextId.

#include <string>
#include <tuple>

#include "data/SharedColumns.h"
#include "data/StaticTableRecord.h"

class TaskMissionInfo : public StaticTableRecord<TaskMissionInfo>, public TaskColumns {
public:
    static constexpr const char* kFile = "static_table_taskmission.csv";
    static constexpr const char* kUpdateKey = "taskMission";
    static constexpr size_t kCells = 13;

    TaskMissionInfo() = default;
    explicit TaskMissionInfo(const std::string& line);
    explicit TaskMissionInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tuple_cat(columns(), std::tie(nextId, needs)); }

    using StaticTableRecord::rebuildInfo;

    // Cell 11: the task after this one's claim; 0 or less ends the chain.
    int nextId = 0;
    bool needs = false;  // cell 12
};
