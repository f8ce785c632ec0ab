/*
 * Converts farm rows between table line, update JSON and fields, and finds a row by type in
 * infoList.
 */
#include "data/FarmInfo.h"

namespace {
// Must follow the last own cell, maxMonster in cell 15.
const size_t kFirstReward = 16;
}

// Cell 4 is not kept; it is written back as -1.
FarmInfo::FarmInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    read(cells, kFirstReward);
    recoverTime = cells.integer(14);
    maxMonster = cells.integer(15);
}

FarmInfo::FarmInfo(table::JsonFields& json)
    : ModeColumns(json), recoverTime(json.truncated("recoverTime")), maxMonster(json.truncated("maxMonster")) {}

std::string FarmInfo::toLine() const {
    // The -1 fills cell 4, so the later cells keep their positions.
    table::Line line = entryLine(-1);
    line.integer(recoverTime).integer(maxMonster);
    return addRewards(line).str();
}

FarmInfo FarmInfo::getInfoByType(int type) {
    // The first match wins; without one the caller gets a default row, not an error.
    for (const FarmInfo& row : infoList)
        if (row.type == type) return row;
    table::warn(std::string(kFile) + ": no row of type " + std::to_string(type));
    return FarmInfo();
}
