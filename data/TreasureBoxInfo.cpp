/*
 * Converts treasure box rows between table lines, server updates and memory. Both constructors
 * parse the slot pair through setSlot, so the two sources give the same result.
 */
#include "data/TreasureBoxInfo.h"

void TreasureBoxInfo::setSlot(const std::string& cell) {
    // Asking for two parts makes both indexes valid whatever the cell holds: "5" gives 5 and 0.
    const std::vector<int> parts = table::partsOf(cell, ';', 2);
    slot = {parts[0], parts[1]};
}

TreasureBoxInfo::TreasureBoxInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    diamond = cells.integer(1);
    gold = cells.integer(2);
    item = cells.integer(3);
    weapon = cells.integer(4);
    setSlot(cells.text(5));
    weaponids = cells.intList(6);
    diamondnumber = cells.integer(7);
    goldnumber = cells.integer(8);
}

TreasureBoxInfo::TreasureBoxInfo(table::JsonFields& json)
    : id(json.integer("id")),
      diamond(json.integer("diamond")),
      gold(json.integer("gold")),
      item(json.integer("item")),
      weapon(json.integer("weapon")) {
    setSlot(json.list("slot"));
    weaponids = table::integersOf(json.list("weaponids"), ';');
    diamondnumber = json.integer("diamondnumber");
    goldnumber = json.integer("goldnumber");
}

std::string TreasureBoxInfo::toLine() const {
    // Slots 3 and 4 are written as "3;4;", while weapon ids 7 and 9 get a leading separator too:
    // ";7;9;".
    return table::Line()
        .integer(id)
        .integer(diamond)
        .integer(gold)
        .integer(item)
        .integer(weapon)
        .listCell(DataController::int2str(slot[0]) + ";" + DataController::int2str(slot[1]) + ";")
        .list(weaponids, true)
        .integer(diamondnumber)
        .integer(goldnumber)
        .str();
}
