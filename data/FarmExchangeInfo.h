#pragma once
// The chain of goods that farm coins buy.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class FarmExchangeInfo : public StaticTableRecord<FarmExchangeInfo> {
public:
    static constexpr const char* kFile = "static_table_farmexchange.csv";
    static constexpr const char* kUpdateKey = "farmExchange";
    static constexpr size_t kCells = 6;

    FarmExchangeInfo() = default;
    explicit FarmExchangeInfo(const std::string& line);
    explicit FarmExchangeInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, price, itemType, itemId, itemNumber, nextId); }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int price = 0;  // farm coins asked
    int itemType = 0;
    int itemId = 0;
    int itemNumber = 0;
    int nextId = 0;  // the next row of the chain; below 1 ends it
};
