/*
 * Holds a capped linear growth curve and converts it between a table line, a JSON object and its
 * members. Cells 1, 2 and 6 are not kept; toLine() fills them with -1, -1 and 0.
 */
#include "data/RoleSkillInfo.h"

RoleSkillInfo::RoleSkillInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    proportional = cells.scaled(3);
    pMax = cells.scaled(4);
    upBase = cells.scaled(5);
    typeData = cells.integer(7);
}

RoleSkillInfo::RoleSkillInfo(table::JsonFields& json)
    : id(json.integer("id")),
      proportional(json.scaled("proportional")),
      pMax(json.scaled("pMax")),
      upBase(json.scaled("upBase")),
      typeData(json.integer("typeData")) {}

std::string RoleSkillInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(-1)
        .integer(-1)
        .scaled(proportional)
        .scaled(pMax)
        .scaled(upBase)
        .integer(0)
        .integer(typeData)
        .str();
}

float RoleSkillInfo::getProportionalByData(int count) const {
    // In 64 bits: INT_MIN / -1 does not fit an int.
    const long long step = typeData == 0 ? 0 : static_cast<long long>(count) / typeData;
    // With proportional 0.1, upBase 0.05, typeData 10 and count 37, step is 3 and the value 0.25;
    // the remainder of 7 adds nothing.
    const float value = proportional + upBase * static_cast<float>(step);
    return value > pMax ? pMax : value;
}
