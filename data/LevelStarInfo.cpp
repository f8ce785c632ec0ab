/*
 * Converts a star condition between a five-cell table line, a JSON object and its members; the
 * line constructor and toLine() must keep the same cell order.
 */
#include "data/LevelStarInfo.h"

LevelStarInfo::LevelStarInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    description = cells.integer(1);
    type = cells.integer(2);
    parameterType = cells.integer(3);
    parameter = cells.integer(4);
}

// The description id arrives as a string in JSON, hence numericText().
LevelStarInfo::LevelStarInfo(table::JsonFields& json)
    : id(json.integer("id")),
      description(json.numericText("description")),
      type(json.integer("type")),
      parameterType(json.integer("parameterType")),
      parameter(json.integer("parameter")) {}

std::string LevelStarInfo::toLine() const {
    return table::Line().integer(id).integer(description).integer(type).integer(parameterType).integer(parameter).str();
}
