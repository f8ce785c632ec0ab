#pragma once
// The goods that endless coins and endless score buy.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class EndlessExchangeInfo : public StaticTableRecord<EndlessExchangeInfo> {
public:
    static constexpr const char* kFile = "static_table_endlessexchange.csv";
    static constexpr const char* kUpdateKey = "endlessExchange";
    static constexpr size_t kCells = 9;

    EndlessExchangeInfo() = default;
    explicit EndlessExchangeInfo(const std::string& line);
    explicit EndlessExchangeInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, price, itemType, itemId, itemNumber, nextId, exchangetype, difficulty, needscore);
    }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int price = 0;  // endless coins asked
    int itemType = 0;
    int itemId = 0;
    int itemNumber = 0;
    int nextId = 0;
    int exchangetype = 0;
    int difficulty = 0;
    int needscore = 0;  // endless score the player must have reached
};
