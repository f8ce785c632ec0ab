#include "data/FarmExchangeInfo.h"

FarmExchangeInfo::FarmExchangeInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    price = cells.integer(1);
    itemType = cells.integer(2);
    itemId = cells.integer(3);
    itemNumber = cells.integer(4);
    nextId = cells.integer(5);
}

FarmExchangeInfo::FarmExchangeInfo(table::JsonFields& json)
    : id(json.integer("id")),
      price(json.integer("price")),
      itemType(json.integer("itemType")),
      itemId(json.integer("itemId")),
      itemNumber(json.integer("itemNumber")),
      nextId(json.integer("nextId")) {}

std::string FarmExchangeInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(price)
        .integer(itemType)
        .integer(itemId)
        .integer(itemNumber)
        .integer(nextId)
        .str();
}
