/*
 * Parses one table line into a tutorial step and, as a side effect, files its id under its guide
 * type in the static guideMap.
 */
#include "data/GuideInfo.h"

GuideInfo::GuideInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kLeastCells);
    if (cells.size() < kLeastCells) return;
    id = cells.integer(0);
    column1 = cells.integer(1);
    column2 = cells.integer(2);
    column3 = cells.integer(3);
    column4 = cells.text(4);
    column5 = cells.integer(5);
    column6 = cells.integer(6);
    column7 = cells.integer(7);
    column8 = cells.flag(8);
    column9 = cells.text(9);
    column10 = cells.text(10);
    column11 = cells.integer(11);
    guideType = cells.integer(12);
    column13 = cells.text(13);
    column14 = cells.integer(14);
    column15 = cells.integer(15);
    column16 = cells.integer(16);
    // Parsing the same line twice without clearExtras() in between would list the id twice.
    guideMap[guideType].push_back(id);
}
