/*
 * Fills one exchange row from a table line or from update JSON and writes it back as a line, with
 * the shared columns ahead of the three values this class adds.
 */
#include "data/EndlessExchangeInfo.h"

EndlessExchangeInfo::EndlessExchangeInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    // The row keeps its default values when the line yields no cells.
    if (cells.empty()) return;
    read(cells);
    exchangetype = cells.integer(6);
    difficulty = cells.integer(7);
    needscore = cells.integer(8);
}

EndlessExchangeInfo::EndlessExchangeInfo(table::JsonFields& json)
    : ExchangeColumns(json),
      exchangetype(json.integer("exchangetype")),
      difficulty(json.integer("difficulty")),
      needscore(json.integer("needscore")) {}

std::string EndlessExchangeInfo::toLine() const {
    return line().integer(exchangetype).integer(difficulty).integer(needscore).str();
}
