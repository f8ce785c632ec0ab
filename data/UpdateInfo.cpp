/*
 * Holds one table name and version per row and joins all rows into a single query-like string.
 */
#include "data/UpdateInfo.h"

UpdateInfo::UpdateInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    tableName = cells.text(1);
    version = cells.text(2);
}

UpdateInfo::UpdateInfo(table::JsonFields& json)
    : id(json.integer("id")), tableName(json.text("tableName")), version(json.text("version")) {}

std::string UpdateInfo::toLine() const { return table::Line().integer(id).text(tableName).text(version).str(); }

std::string UpdateInfo::getUpdateString() {
    std::string text;
    for (const UpdateInfo& row : infoList) {
        // The separator goes in before every row but the first: a at 1 and b at 2 give "a=1&b=2".
        if (!text.empty()) text += '&';
        text += row.tableName + "=" + row.version;
    }
    return text;
}
