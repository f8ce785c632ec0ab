/*
 * Converts a shop pack between a table line, a JSON object and its members. Both constructors hand
 * the raw content cell to setContent(), so the two sources share one parsing rule, and toLine()
 * writes the cells in the order the line constructor reads them.
 */
#include "data/ItemShopInfo.h"

void ItemShopInfo::setContent(const std::string& cell) {
    content.clear();
    std::vector<std::string_view> items;
    DataController::cutViewsByFlag(cell, items, ';');
    for (std::string_view item : items) {
        const std::vector<int> parts = table::integersOf(item, ':');
        // Empty parts are dropped before the count, so "7::2" passes as (7, 2), while "7:" has one
        // part and is skipped.
        if (parts.size() == 2) content.emplace_back(parts[0], parts[1]);
    }
}

ItemShopInfo::ItemShopInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    image = cells.text(2);
    description = cells.integer(3);
    priceType = cells.integer(4);
    price = cells.integer(5);
    setContent(cells.text(6));
}

ItemShopInfo::ItemShopInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      image(json.text("image")),
      description(json.numericText("description")),
      priceType(json.integer("priceType")),
      price(json.integer("price")) {
    setContent(json.list("content"));
}

std::string ItemShopInfo::toLine() const {
    // With no content this stays empty and listCell() writes ";", which reads back as no items.
    std::string cell;
    for (const ItemShopContent& c : content)
        cell += DataController::int2str(c.itemId) + ":" + DataController::int2str(c.count) + ";";
    return table::Line()
        .integer(id)
        .integer(name)
        .text(image)
        .integer(description)
        .integer(priceType)
        .integer(price)
        .listCell(cell)
        .str();
}
