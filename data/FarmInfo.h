#pragma once
// The farm mode: one row per difficulty class.

#include <string>
#include <tuple>

#include "data/SharedColumns.h"
#include "data/StaticTableRecord.h"

// reward0 is also the run's mode-coin cap.
class FarmInfo : public StaticTableRecord<FarmInfo>, public ModeColumns {
public:
    static constexpr const char* kFile = "static_table_farm.csv";
    static constexpr const char* kUpdateKey = "farm";
    static constexpr size_t kCells = 25;

    FarmInfo() = default;
    explicit FarmInfo(const std::string& line);
    explicit FarmInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tuple_cat(columns(), std::tie(recoverTime, maxMonster)); }

    using StaticTableRecord::rebuildInfo;

    // The first row of that type (typeDay is not compared); the default row
    // (and a warning) when none matches.
    static FarmInfo getInfoByType(int type);

    int recoverTime = 0;  // cell 14: seconds for one monster to grow back
    int maxMonster = 0;   // cell 15
};
