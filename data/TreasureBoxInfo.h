#pragma once
// The prize draw of the box a level can award: one draw from 0 to
// gold + item + weapon - 1 picks the gold, the item or the weapon prize.

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

class TreasureBoxInfo : public StaticTableRecord<TreasureBoxInfo> {
public:
    static constexpr const char* kFile = "static_table_treasureBox.csv";
    static constexpr const char* kUpdateKey = "treasureBox";
    static constexpr size_t kCells = 9;

    TreasureBoxInfo() = default;
    explicit TreasureBoxInfo(const std::string& line);
    explicit TreasureBoxInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, diamond, gold, item, weapon, slot, weaponids, diamondnumber, goldnumber);
    }

    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int diamond = 0;
    int gold = 0;    // weight of the gold prize
    int item = 0;    // weight of the item prize
    int weapon = 0;  // weight of the weapon prize
    std::array<int, 2> slot{};   // "a;b"; a missing number reads as 0
    std::vector<int> weaponids;  // the weapons a weapon prize picks from
    int diamondnumber = 0;
    int goldnumber = 0;  // gold of the gold prize

private:
    void setSlot(const std::string& cell);
};
