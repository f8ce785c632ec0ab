#include "data/EndlessExchangeInfo.h"

EndlessExchangeInfo::EndlessExchangeInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    price = cells.integer(1);
    itemType = cells.integer(2);
    itemId = cells.integer(3);
    itemNumber = cells.integer(4);
    nextId = cells.integer(5);
    exchangetype = cells.integer(6);
    difficulty = cells.integer(7);
    needscore = cells.integer(8);
}

EndlessExchangeInfo::EndlessExchangeInfo(table::JsonFields& json)
    : id(json.integer("id")),
      price(json.integer("price")),
      itemType(json.integer("itemType")),
      itemId(json.integer("itemId")),
      itemNumber(json.integer("itemNumber")),
      nextId(json.integer("nextId")),
      exchangetype(json.integer("exchangetype")),
      difficulty(json.integer("difficulty")),
      needscore(json.integer("needscore")) {}

std::string EndlessExchangeInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(price)
        .integer(itemType)
        .integer(itemId)
        .integer(itemNumber)
        .integer(nextId)
        .integer(exchangetype)
        .integer(difficulty)
        .integer(needscore)
        .str();
}
