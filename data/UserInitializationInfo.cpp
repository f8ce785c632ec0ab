/*
 * Turns a first-start row into profile values, expanding the role and weapon cells into record
 * strings as it reads them.
 */
#include "data/UserInitializationInfo.h"

#include <vector>

namespace {

// A cell "30:100" gives 30 diamonds for an amount of 100.
DiamondPrice priceOf(const std::string& cell) {
    const std::vector<int> parts = table::partsOf(cell, ':', 2);
    return DiamondPrice(parts[0], parts[1]);
}

}  // namespace

UserInitializationInfo::UserInitializationInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    gold = cells.integer(1);
    column2 = cells.integer(2);
    action = cells.integer(3);

    // ids will hold views into this string, so it must outlive the loop below.
    const std::string roles = cells.text(4);
    std::vector<std::string_view> ids;
    DataController::cutViewsByFlag(roles, ids, ';');
    roleData = ";";
    // Four empty weapon slots, four kill counters; only the first role owned.
    for (size_t i = 0; i < ids.size(); ++i) {
        // The cell "1;2" becomes ";1:-1:-1:-1:-1:0:0:0:0:1;2:-1:-1:-1:-1:0:0:0:0:0;".
        roleData += ids[i];
        roleData += ":-1:-1:-1:-1:0:0:0:0:";
        roleData += i == 0 ? "1;" : "0;";
    }

    const std::string weapons = cells.text(5);
    DataController::cutViewsByFlag(weapons, ids, ';');
    weaponIds = ";";
    for (std::string_view weapon : ids) {
        weaponIds += weapon;
        weaponIds += ';';
    }

    mainTask = cells.text(6);
    column7 = cells.integer(7);
    column8 = cells.integer(8);
    actionPrice = priceOf(cells.text(9));
    goldPrice = priceOf(cells.text(10));
    column11 = cells.integer(11);
}
