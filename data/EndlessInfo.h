#pragma once
// The endless mode: one row per difficulty class and weekday class.

#include <string>
#include <tuple>

#include "data/SharedColumns.h"
#include "data/StaticTableRecord.h"

// typeDay: 0 Mon/Wed/Fri, 1 Tue/Thu/Sat, 2 Sun. maxGet: the most endless
// coins one run collects.
class EndlessInfo : public StaticTableRecord<EndlessInfo>, public ModeColumns {
public:
    static constexpr const char* kFile = "static_table_endless.csv";
    static constexpr const char* kUpdateKey = "endless";
    static constexpr size_t kCells = 26;

    EndlessInfo() = default;
    explicit EndlessInfo(const std::string& line);
    explicit EndlessInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tuple_cat(columns(), std::tie(mode, cd, atkParameter, hpParameter)); }

    using StaticTableRecord::rebuildInfo;

    // The first row of that type and weekday class; the default row (and a
    // warning) when none matches.
    static EndlessInfo getInfoByTypeAndDay(int type, int day);

    int mode = 0;  // cell 4
    // Cells 14-16; the two parameters are in units of 1/10000, kept unscaled.
    int cd = 0;
    float atkParameter = 0;
    float hpParameter = 0;
};
