#pragma once
// The first-start values of the player profile. Only row 0 is used, read
// directly from infoList.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

// Diamonds asked and the amount given for them, from a cell "a:b"; a
// missing number reads as 0.
struct DiamondPrice {
    DiamondPrice() = default;
    DiamondPrice(int diamond, int amount) : diamond(diamond), amount(amount) {}
    int diamond = 0;
    int amount = 0;
    bool operator==(const DiamondPrice& o) const { return diamond == o.diamond && amount == o.amount; }
};

class UserInitializationInfo : public StaticTableRecord<UserInitializationInfo> {
public:
    static constexpr const char* kFile = "static_table_userInitialization.csv";
    static constexpr size_t kCells = 12;

    UserInitializationInfo() = default;
    explicit UserInitializationInfo(const std::string& line);
    auto fields() const {
        return std::tie(id, gold, column2, action, roleData, weaponIds, mainTask, column7, column8, actionPrice,
                        goldPrice, column11);
    }

    int id = -1;
    int gold = 0;
    int column2 = 0;
    int action = 0;  // stamina
    // The new profile's role records: ";", then per role id
    // "id:-1:-1:-1:-1:0:0:0:0:1;" for the first role (owned) and
    // "...:0;" for the others.
    std::string roleData;
    // ";" followed by every weapon row id and a ';'.
    std::string weaponIds;
    std::string mainTask;  // "id:value" items cut at ';'
    int column7 = 0;
    int column8 = 0;
    DiamondPrice actionPrice;  // diamonds for stamina
    DiamondPrice goldPrice;    // diamonds for gold
    int column11 = 0;

private:
    // Hides the pattern's lookup: the table is read by its row 0 only.
    using StaticTableRecord::getInfoById;
};
