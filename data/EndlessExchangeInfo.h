/*
 * Joins the shared exchange columns with three endless-only values, so that one row type serves
 * the table file, the update JSON and fields().
 */
#pragma once
// The goods that endless coins and endless score buy.

#include <string>
#include <tuple>

#include "data/SharedColumns.h"
#include "data/StaticTableRecord.h"

class EndlessExchangeInfo : public StaticTableRecord<EndlessExchangeInfo>, public ExchangeColumns {
public:
    static constexpr const char* kFile = "static_table_endlessexchange.csv";
    static constexpr const char* kUpdateKey = "endlessExchange";
    // Cells 0-5 are the shared columns and 6-8 the three below, 9 in all; a new column changes
    // this count, both constructors, toLine and fields together.
    static constexpr size_t kCells = 9;

    EndlessExchangeInfo() = default;
    explicit EndlessExchangeInfo(const std::string& line);
    explicit EndlessExchangeInfo(table::JsonFields& json);
    std::string toLine() const;
    // std::tie holds references to the three members, so the tuple must not outlive the row.
    auto fields() const { return std::tuple_cat(columns(), std::tie(exchangetype, difficulty, needscore)); }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int exchangetype = 0;  // cells 6-8
    int difficulty = 0;
    int needscore = 0;  // endless score the player must have reached
};
