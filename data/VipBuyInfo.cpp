#include "data/VipBuyInfo.h"

VipBuyInfo::VipBuyInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    column1 = cells.integer(1);
    column2 = cells.text(2);
    column3 = cells.integer(3);
    // A quotient, unlike the other fractional cells (a product with 0.0001).
    column4 = static_cast<float>(cells.integer(4)) / 10000.0f;
    column5 = cells.integer(5);
    column6 = cells.integer(6);
}
