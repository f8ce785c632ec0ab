#pragma once
// The chain of goods that farm coins buy; nextId is the next row of the
// chain, and below 1 ends it.

#include <string>
#include <tuple>

#include "data/SharedColumns.h"
#include "data/StaticTableRecord.h"

class FarmExchangeInfo : public StaticTableRecord<FarmExchangeInfo>, public ExchangeColumns {
public:
    static constexpr const char* kFile = "static_table_farmexchange.csv";
    static constexpr const char* kUpdateKey = "farmExchange";
    static constexpr size_t kCells = 6;

    FarmExchangeInfo() = default;
    explicit FarmExchangeInfo(const std::string& line);
    explicit FarmExchangeInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return columns(); }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;
};
