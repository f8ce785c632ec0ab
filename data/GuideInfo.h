#pragma once
// The tutorial steps, grouped by guide type in guideMap.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

class GuideInfo : public StaticTableRecord<GuideInfo> {
public:
    static constexpr const char* kFile = "static_table_guide.csv";
    static constexpr size_t kCells = 17;
    // A line of fewer cells is no step.
    static constexpr size_t kLeastCells = 16;

    // Guide type to the ids of its steps, in table order.
    static inline std::map<int, std::vector<int>> guideMap;

    GuideInfo() = default;
    // A line of at least 16 cells is a step and joins guideMap (a missing
    // 17th cell reads as 0); a shorter one gives id -1 and joins nothing.
    explicit GuideInfo(const std::string& line);
    auto fields() const {
        return std::tie(id, column1, column2, column3, column4, column5, column6, column7, column8, column9,
                        column10, column11, guideType, column13, column14, column15, column16);
    }

    static void clearExtras() { guideMap.clear(); }

    int id = -1;
    int column1 = 0;
    int column2 = 0;
    int column3 = 0;
    std::string column4;
    int column5 = 0;
    int column6 = 0;
    int column7 = 0;
    bool column8 = false;
    std::string column9;
    std::string column10;
    int column11 = 0;
    int guideType = 0;
    std::string column13;
    int column14 = 0;
    int column15 = 0;
    int column16 = 0;
};
