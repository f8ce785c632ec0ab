/*
 * Reads and writes daily task rows; TaskColumns handles the shared cells and needs follows as the
 * last one.
 */
#include "data/TaskDailyInfo.h"

TaskDailyInfo::TaskDailyInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    read(cells);
    needs = cells.flag(11);
}

TaskDailyInfo::TaskDailyInfo(table::JsonFields& json) : TaskColumns(json), needs(json.flag("needs")) {}

std::string TaskDailyInfo::toLine() const { return line().flag(needs).str(); }
