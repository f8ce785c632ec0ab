/*
 * Reads endless mode rows from table lines or update JSON, writes them back, and looks them up in
 * infoList by type and weekday class. Shared columns surround the row's own cells, so toLine must
 * append in cell order.
 */
#include "data/EndlessInfo.h"

namespace {
// Rewards start after cells 14-16 and run to the last cell, 17-25 of 26.
const size_t kFirstReward = 17;
}

EndlessInfo::EndlessInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    read(cells, kFirstReward);
    mode = cells.integer(4);
    cd = cells.integer(14);
    // Kept as stored: 12000 stays 12000 and stands for 1.2.
    atkParameter = cells.unscaled(15);
    hpParameter = cells.unscaled(16);
}

EndlessInfo::EndlessInfo(table::JsonFields& json)
    : ModeColumns(json),
      mode(json.integer("mode")),
      cd(json.integer("cd")),
      atkParameter(json.real("atkParameter")),
      hpParameter(json.real("hpParameter")) {}

std::string EndlessInfo::toLine() const {
    table::Line line = entryLine(mode);
    line.integer(cd).truncated(atkParameter).truncated(hpParameter);
    return addRewards(line).str();
}

EndlessInfo EndlessInfo::getInfoByTypeAndDay(int type, int day) {
    // File order decides between duplicates, and the caller gets a copy.
    for (const EndlessInfo& row : infoList)
        if (row.type == type && row.typeDay == day) return row;
    table::warn(std::string(kFile) + ": no row of type " + std::to_string(type) + " for day class " +
                std::to_string(day));
    return EndlessInfo();
}
