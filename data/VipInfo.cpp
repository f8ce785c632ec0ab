/*
 * Reads one VIP row; a line without cells keeps the defaults.
 */
#include "data/VipInfo.h"

VipInfo::VipInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    column1 = cells.integer(1);
    column2 = cells.integer(2);
}
