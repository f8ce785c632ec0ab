#pragma once
// The campaign's chapters with their normal and elite levels.

#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

class ChapterInfo : public StaticTableRecord<ChapterInfo> {
public:
    static constexpr const char* kFile = "static_table_chapter.csv";
    static constexpr const char* kUpdateKey = "chapter";
    static constexpr size_t kCells = 7;

    ChapterInfo() = default;
    explicit ChapterInfo(const std::string& line);
    explicit ChapterInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, name, description, levelNormal, levelElite, elite0, elite1); }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;         // text id
    int description = 0;  // text id of the mascot's line at the elite boxes
    std::vector<int> levelNormal;  // level ids in slot order
    std::vector<int> levelElite;
    // An elite box: the elite level id, the EnemyInfo id of its art, the
    // text id of its locked label.
    std::vector<int> elite0;
    std::vector<int> elite1;
};
