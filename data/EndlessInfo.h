#pragma once
// The endless mode: one row per difficulty class and weekday class.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class EndlessInfo : public StaticTableRecord<EndlessInfo> {
public:
    static constexpr const char* kFile = "static_table_endless.csv";
    static constexpr const char* kUpdateKey = "endless";
    static constexpr size_t kCells = 26;

    EndlessInfo() = default;
    explicit EndlessInfo(const std::string& line);
    explicit EndlessInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, description, descriptionB, mode, type, typeDay, unlockStar, image, costPower,
                        dayTimes, priceType, rePrice, reTimes, cd, atkParameter, hpParameter, rewardType0, reward0,
                        rewardType1, reward1, rewardType2, reward2, rewardParameter, levelFile, maxGet);
    }

    using StaticTableRecord::rebuildInfo;

    // The first row of that type and weekday class; the default row (and a
    // warning) when none matches.
    static EndlessInfo getInfoByTypeAndDay(int type, int day);

    int id = -1;
    int name = 0;  // text ids
    int description = 0;
    int descriptionB = 0;
    int mode = 0;
    int type = 0;     // difficulty class 2, 3 or 4
    int typeDay = 0;  // 0 Mon/Wed/Fri, 1 Tue/Thu/Sat, 2 Sun
    int unlockStar = 0;
    std::string image;
    int costPower = 0;
    int dayTimes = 0;
    int priceType = 0;
    int rePrice = 0;
    int reTimes = 0;
    int cd = 0;
    float atkParameter = 0;  // in units of 1/10000, kept unscaled
    float hpParameter = 0;
    int rewardType0 = 0;
    int reward0 = 0;
    int rewardType1 = 0;
    int reward1 = 0;
    int rewardType2 = 0;
    int reward2 = 0;
    int rewardParameter = 0;
    std::string levelFile;
    int maxGet = 0;  // the most endless coins one run collects
};
