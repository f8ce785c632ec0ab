/*
 * Reads a chapter from a table line or from JSON fields and writes it back as a line, whose cell
 * order has to match the indices the line constructor reads.
 */
#include "data/ChapterInfo.h"

ChapterInfo::ChapterInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    // A line that yields no cells leaves the defaults, so id stays -1.
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description = cells.integer(2);
    levelNormal = cells.intList(3);
    levelElite = cells.intList(4);
    elite0 = cells.intList(5);
    elite1 = cells.intList(6);
}

// Fields are found by key here, and each level list arrives as one text split at semicolons.
ChapterInfo::ChapterInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description(json.numericText("description")),
      levelNormal(table::integersOf(json.list("levelNormal"), ';')),
      levelElite(table::integersOf(json.list("levelElite"), ';')),
      elite0(table::integersOf(json.list("elite0"), ';')),
      elite1(table::integersOf(json.list("elite1"), ';')) {}

std::string ChapterInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .integer(description)
        .list(levelNormal, false)
        .list(levelElite, false)
        .list(elite0, false)
        .list(elite1, false)
        .str();
}
