/*
 * Declares the daily task row, which joins the table pattern to the shared task columns and adds
 * one flag of its own.
 */
#pragma once
// The daily tasks: the main task's columns without nextId.

#include <string>
#include <tuple>

#include "data/SharedColumns.h"
#include "data/StaticTableRecord.h"

class TaskDailyInfo : public StaticTableRecord<TaskDailyInfo>, public TaskColumns {
public:
    static constexpr const char* kFile = "static_table_taskdaily.csv";
    static constexpr const char* kUpdateKey = "taskDaily";
    // One more than the highest index read, cell 11; a shorter line is reported and its needs
    // reads as false.
    static constexpr size_t kCells = 12;

    TaskDailyInfo() = default;
    explicit TaskDailyInfo(const std::string& line);
    explicit TaskDailyInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tuple_cat(columns(), std::tie(needs)); }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    bool needs = false;  // cell 11
};
