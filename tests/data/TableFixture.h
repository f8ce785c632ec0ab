#pragma once
// Loading, rebuilding and reading back one static table in a test (inside a
// DataFixture, which gives the writable directory the table files go to).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "data/DataController.h"

namespace table_fixture {

using Rows = std::vector<std::string>;

// The table's file made of these lines, then loaded.
template <typename Table>
void load(Rows rows) {
    ASSERT_TRUE(DataController::writeStaticTable(Table::kFile, rows));
    Table::preloadInfo();
}

// The table rebuilt from a server update written as JSON text.
template <typename Table>
bool rebuild(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    EXPECT_FALSE(doc.HasParseError()) << json;
    return Table::rebuildInfo(doc);
}

// The lines of the table's file as it is now.
template <typename Table>
Rows fileLines() {
    Rows lines;
    DataController::readStringLinesFromCodedFile(Table::kFile, lines);
    return lines;
}

}  // namespace table_fixture
