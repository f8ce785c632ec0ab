#pragma once
// One campaign level each: its level file, cost, stars, rewards and unlocks.

#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

class LevelInfo : public StaticTableRecord<LevelInfo> {
public:
    static constexpr const char* kFile = "static_table_level.csv";
    static constexpr const char* kUpdateKey = "level";
    static constexpr size_t kCells = 28;

    LevelInfo() = default;
    explicit LevelInfo(const std::string& line);
    explicit LevelInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, description, levelFile, mode, type, costPower, starId0, starId1, starId2,
                        rewardType0, reward0, nextLevel, weaponunlock, characterunlock, boss, treasurebox, firstmoney,
                        recommend);
    }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;         // text id
    int description = 0;  // text id
    std::string levelFile;  // "Levels/" + levelFile + ".level"
    int mode = 0;
    int type = 0;  // 0 normal, 1 elite
    int costPower = 0;
    int starId0 = 0;  // LevelStarInfo ids
    int starId1 = 0;
    int starId2 = 0;
    int rewardType0 = 0;
    int reward0 = 0;
    std::vector<int> nextLevel;  // item 0 is the next level played
    std::vector<int> weaponunlock;
    int characterunlock = 0;
    bool boss = false;
    int treasurebox = 0;
    int firstmoney = 0;
    std::vector<int> recommend;
};
