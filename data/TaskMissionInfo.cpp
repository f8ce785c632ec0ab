/*
 * Reads and writes main task rows; TaskColumns handles the shared cells, then nextId and needs
 * follow as cells 11 and 12.
 */
#include "data/TaskMissionInfo.h"

TaskMissionInfo::TaskMissionInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    read(cells);
    nextId = cells.integer(11);
    needs = cells.flag(12);
}

TaskMissionInfo::TaskMissionInfo(table::JsonFields& json)
    : TaskColumns(json), nextId(json.integer("nextId")), needs(json.flag("needs")) {}

std::string TaskMissionInfo::toLine() const { return line().integer(nextId).flag(needs).str(); }
