#pragma once
// The version of every table as the game server knows it.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class UpdateInfo : public StaticTableRecord<UpdateInfo> {
public:
    static constexpr const char* kFile = "static_table_update.csv";
    static constexpr const char* kUpdateKey = "version";
    static constexpr size_t kCells = 3;

    UpdateInfo() = default;
    explicit UpdateInfo(const std::string& line);
    explicit UpdateInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, tableName, version); }

    using StaticTableRecord::rebuildInfo;

    // "tableName=version" of every row in list order, joined by '&'; empty
    // for an empty table.
    static std::string getUpdateString();

    int id = -1;
    std::string tableName;
    std::string version;
};
