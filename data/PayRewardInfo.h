#pragma once
// The reward tiers of the event page.

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

class PayRewardInfo : public StaticTableRecord<PayRewardInfo> {
public:
    static constexpr const char* kFile = "static_table_pay_reword.csv";
    static constexpr const char* kUpdateKey = "topupreward";
    static constexpr size_t kCells = 8;

    PayRewardInfo() = default;
    explicit PayRewardInfo(const std::string& line);
    explicit PayRewardInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, name, description, type, diamond, days, reward, returndiamond); }

    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;  // text ids
    int description = 0;
    int type = 0;     // a tier of type 0 is not listed
    int diamond = 0;  // the total to reach within the window
    // The first and the last day of the window ("from:to"); a missing
    // number reads as 0.
    std::array<int, 2> days{};
    // Items "kind:id:amount" cut at ';'; items of fewer parts are skipped,
    // parts beyond the third are ignored.
    std::vector<std::array<int, 3>> reward;
    // Items "a:b", as reward with two parts.
    std::vector<std::array<int, 2>> returndiamond;

private:
    void setLists(const std::string& daysCell, const std::string& rewardCell, const std::string& returnCell);
};
