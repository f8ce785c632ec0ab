#pragma once
// The farm mode: one row per difficulty class.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class FarmInfo : public StaticTableRecord<FarmInfo> {
public:
    static constexpr const char* kFile = "static_table_farm.csv";
    static constexpr const char* kUpdateKey = "farm";
    static constexpr size_t kCells = 25;

    FarmInfo() = default;
    explicit FarmInfo(const std::string& line);
    explicit FarmInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, description, descriptionB, type, typeDay, unlockStar, image, costPower, dayTimes,
                        priceType, rePrice, reTimes, recoverTime, maxMonster, rewardType0, reward0, rewardType1,
                        reward1, rewardType2, reward2, rewardParameter, levelFile, maxGet);
    }

    using StaticTableRecord::rebuildInfo;

    // The first row of that type (typeDay is not compared); the default row
    // (and a warning) when none matches.
    static FarmInfo getInfoByType(int type);

    int id = -1;
    int name = 0;  // text ids
    int description = 0;
    int descriptionB = 0;
    int type = 0;  // difficulty class 2, 3 or 4
    int typeDay = 0;
    int unlockStar = 0;
    std::string image;
    int costPower = 0;
    int dayTimes = 0;
    int priceType = 0;
    int rePrice = 0;
    int reTimes = 0;
    int recoverTime = 0;  // seconds for one monster to grow back
    int maxMonster = 0;
    int rewardType0 = 0;
    int reward0 = 0;  // also the run's mode-coin cap
    int rewardType1 = 0;
    int reward1 = 0;
    int rewardType2 = 0;
    int reward2 = 0;
    int rewardParameter = 0;
    std::string levelFile;
    int maxGet = 0;
};
