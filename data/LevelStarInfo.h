#pragma once
// The conditions behind a level's three stars.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class LevelStarInfo : public StaticTableRecord<LevelStarInfo> {
public:
    static constexpr const char* kFile = "static_table_level_star.csv";
    static constexpr const char* kUpdateKey = "levelStar";
    static constexpr size_t kCells = 5;

    LevelStarInfo() = default;
    explicit LevelStarInfo(const std::string& line);
    explicit LevelStarInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, description, type, parameterType, parameter); }

    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int description = 0;    // text id of the wording
    int type = 0;           // condition code
    int parameterType = 0;  // the condition's key
    int parameter = 0;      // the condition's threshold
};
