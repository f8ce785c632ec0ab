/*
 * Holds no columns of its own: reading, JSON and writing all go through the shared exchange
 * columns.
 */
#include "data/FarmExchangeInfo.h"

FarmExchangeInfo::FarmExchangeInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (!cells.empty()) read(cells);
}

FarmExchangeInfo::FarmExchangeInfo(table::JsonFields& json) : ExchangeColumns(json) {}

std::string FarmExchangeInfo::toLine() const { return line().str(); }
