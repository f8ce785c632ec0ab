#pragma once
// The common pattern of the static tables: a table class X is the type of
// one row and derives from StaticTableRecord<X>, which holds the whole table
// in class-wide members and offers the loads and lookups every table shares.
//
// A row class provides:
//   - static constexpr const char* kFile: its table file name;
//   - X(): the default row (id -1, everything else 0 or empty);
//   - explicit X(const std::string& line): a row from one table line;
//   - explicit X(table::JsonFields& json): a row from one element of a
//     server update (tables with rebuildInfo only);
//   - std::string toLine() const: the line rebuildInfo writes back;
//   - auto fields() const: std::tie of every member (std::tuple_cat with
//     the columns() of a shared column group, data/SharedColumns.h);
//   - optionally static void clearExtras() and static void afterAppend(const X&)
//     for class-wide lists built from the rows.
// getAllId and rebuildInfo are protected here; a table that offers them
// makes them public with a using-declaration.
//
// Threads: preloadInfo and rebuildInfo replace the table and must not run
// while anyone reads it. Lookups never change the table, so any number of
// threads may read at once.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "data/DataController.h"

namespace table {

// Fractional cells hold the value times 10000.
float scaled(int cell);
int scaledCell(float value);
// Toward zero, kept within the int range.
int truncatedToInt(double value);

// One table line cut at ','. A cell that the line lacks reads as 0, the
// empty text or the empty list; a line shorter than its table is reported
// once (a warning naming the file and the row id).
//
// The cells are views into the line: a Cells lives inside the row
// constructor that reads its line, and is never kept or copied. A
// temporary line is refused at compile time.
class Cells {
public:
    Cells(const std::string& line, const char* file, size_t expected);
    Cells(std::string&& line, const char* file, size_t expected) = delete;
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;

    bool empty() const { return _cells.empty(); }
    size_t size() const { return _cells.size(); }

    int integer(size_t i) const;
    std::string text(size_t i) const;
    bool flag(size_t i) const { return integer(i) != 0; }
    float scaled(size_t i) const { return table::scaled(integer(i)); }
    float unscaled(size_t i) const { return static_cast<float>(integer(i)); }
    // The cell cut at ';', each piece read as an integer.
    std::vector<int> intList(size_t i) const;
    // "YYYY-MM-DD hh:mm:ss" in local time, as seconds.
    // A load reads the zone once (preloadInfo), not once a date.
    int64_t dateTime(size_t i) const {
        return i < _cells.size() ? DataController::GetTickInCurrentZone(_cells[i]) : 0;
    }

private:
    std::vector<std::string_view> _cells;
};

// Pieces of text cut at flag (empty pieces dropped), read as integers.
std::vector<int> integersOf(std::string_view text, char flag);
// The first count parts of an item cut at flag; missing parts read as 0.
std::vector<int> partsOf(const std::string& item, char flag, size_t count);

// The cells of one line written back, joined by ','. An empty text is
// written as "-1" and an empty list as ";", so that the cell survives the
// next load (the splitter drops empty cells).
class Line {
public:
    Line& integer(int value);
    Line& text(const std::string& value);
    Line& flag(bool value) { return integer(value ? 1 : 0); }
    Line& scaled(float value) { return integer(scaledCell(value)); }
    // The integer part, as the unscaled float columns are written.
    Line& truncated(float value);
    Line& dateTime(int64_t seconds);
    // Every item followed by ';', after a leading ';' when asked.
    Line& list(const std::vector<int>& items, bool leadingSeparator);
    // A list cell the table has already put in its form.
    Line& listCell(const std::string& cell);

    const std::string& str() const { return _line; }

private:
    void add(const std::string& cell);
    std::string _line;
    bool _first = true;
};

// The members of one element of a server update, read by the kind the
// column expects. A key that is missing (or null) reads as 0 or empty; a
// key of another kind makes the element fail, and error() says which. Texts
// and lists must not hold ',' or a line break: the table file could not
// keep them.
class JsonFields {
public:
    explicit JsonFields(const rapidjson::Value& object) : _object(object) {}

    int integer(const char* key);
    int64_t integer64(const char* key);
    // A JSON string holding a decimal number, read with str2int.
    int numericText(const char* key);
    std::string text(const char* key);
    std::string list(const char* key) { return text(key); }
    bool flag(const char* key) { return integer(key) != 0; }
    float scaled(const char* key) { return table::scaled(integer(key)); }
    // Any JSON number, integer or real: as a float, or truncated toward
    // zero to an integer (both kept within their type's range).
    float real(const char* key);
    int truncated(const char* key);

    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

private:
    const rapidjson::Value* member(const char* key) const;
    double number(const char* key);
    void fail(const char* key, const char* wanted);
    const rapidjson::Value& _object;
    std::string _error;
};

// Log lines of the table code.
void warn(const std::string& message);

}  // namespace table

template <typename Row>
class StaticTableRecord {
public:
    // The rows in file (or update) order; repeated ids stay in the list.
    static inline std::vector<Row> infoList;
    // Row id to index into infoList; a repeated id maps to its last row.
    static inline std::map<int, int> searchMap;

    // Replaces the table by the rows of its file; a missing file gives an
    // empty table.
    static void preloadInfo() {
        clearAll();
        tzset();  // the zone of every date cell of this load
        std::string text;
        std::vector<std::string_view> rows;
        DataController::readTableRows(Row::kFile, text, rows);
        infoList.reserve(rows.size());
        std::string line;  // one buffer for every row
        for (std::string_view row : rows) {
            line.assign(row.data(), row.size());
            append(Row(line));
        }
    }

    // A copy of the row of id. An id that is not in the table yields the
    // first row, and the table is left as it was; an empty table yields the
    // default row (and a warning).
    static Row getInfoById(int id) {
        if (infoList.empty()) {
            table::warn(std::string(Row::kFile) + " is empty: no row for id " + std::to_string(id));
            return Row();
        }
        const auto found = searchMap.find(id);
        return infoList[found == searchMap.end() ? 0 : static_cast<size_t>(found->second)];
    }

protected:
    // The ids above 0, in list order, repeated ids as often as they occur.
    static void getAllId(std::vector<int>& ids) {
        ids.clear();
        for (const Row& row : infoList)
            if (row.id > 0) ids.push_back(row.id);
    }

    // Replaces the table by the elements of a server update and rewrites the
    // table file. Null and an empty array empty the table. Anything else
    // that is not an array of objects whose members have the kinds their
    // columns expect leaves the table and its file as they were, with one
    // log line. True when the table was replaced and its file written.
    static bool rebuildInfo(const rapidjson::Value& update) {
        const std::string file = Row::kFile;
        std::vector<Row> rows;
        if (!update.IsNull()) {
            if (!update.IsArray()) {
                table::warn(file + " not rebuilt: the update is not an array");
                return false;
            }
            rows.reserve(update.Size());
            for (rapidjson::SizeType i = 0; i < update.Size(); ++i) {
                const std::string where = file + " not rebuilt: element " + std::to_string(i);
                if (!update[i].IsObject()) {
                    table::warn(where + " is not an object");
                    return false;
                }
                table::JsonFields json(update[i]);
                Row row(json);
                if (json.failed()) {
                    table::warn(where + ": " + json.error());
                    return false;
                }
                rows.push_back(std::move(row));
            }
        }
        clearAll();
        std::vector<std::string> lines;
        lines.reserve(rows.size());
        for (Row& row : rows) {
            lines.push_back(row.toLine());
            append(std::move(row));
        }
        return DataController::writeStaticTable(file, lines);
    }

    // Hooks for tables with class-wide lists of their own.
    static void clearExtras() {}
    static void afterAppend(const Row&) {}

private:
    static void clearAll() {
        infoList.clear();
        searchMap.clear();
        Row::clearExtras();
    }
    static void append(Row row) {
        infoList.push_back(std::move(row));
        const int id = infoList.back().id;
        const int index = static_cast<int>(infoList.size() - 1);
        // Ids mostly come in rising order: then the new entry goes at the end
        // without a search.
        if (searchMap.empty() || searchMap.rbegin()->first < id)
            searchMap.emplace_hint(searchMap.end(), id, index);
        else
            searchMap[id] = index;
        Row::afterAppend(infoList.back());
    }
};

// Rows are equal when every member is.
template <typename Row>
bool operator==(const StaticTableRecord<Row>& a, const StaticTableRecord<Row>& b) {
    return static_cast<const Row&>(a).fields() == static_cast<const Row&>(b).fields();
}
template <typename Row>
bool operator!=(const StaticTableRecord<Row>& a, const StaticTableRecord<Row>& b) {
    return !(a == b);
}
