/*
 * Turns table text and JSON into typed values and back into table text. Cells cuts a line at ','
 * and reads it by index, integersOf() and partsOf() cut a cell further, and Line builds a row,
 * adding the commas itself. JsonFields reads by key, keeps its first error and goes on with
 * defaults, so a caller can fill a whole row and check failed() once. Absent cells and keys read
 * as 0 or empty.
 */
#include "data/StaticTableRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/Log.h"

namespace table {

namespace {

const char* const kTag = "data";

// IsNumber() also holds for integers, so IsInt() has to come first. An integer too large for an
// int is called "a number".
const char* kindOf(const rapidjson::Value& value) {
    if (value.IsBool()) return "a boolean";
    if (value.IsInt()) return "an integer";
    if (value.IsNumber()) return "a number";
    if (value.IsString()) return "a string";
    if (value.IsArray()) return "an array";
    if (value.IsObject()) return "an object";
    return "null";
}

}  // namespace

// Clamps before the cast, because converting a double outside the int range is undefined: 3e9
// gives 2147483647. Within the range the fraction is dropped, so -2.7 gives -2.
int truncatedToInt(double value) {
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void warn(const std::string& message) { engine::logWarning(kTag, message); }

float scaled(int cell) { return static_cast<float>(cell) * 0.0001f; }

// Inverse of scaled(): 0.25 gives 2500. Without the rounding, a product just below a whole number
// would lose one unit when truncated.
int scaledCell(float value) { return truncatedToInt(std::round(static_cast<double>(value) * 10000.0)); }

// ---------------------------------------------------------------------------

Cells::Cells(const std::string& line, const char* file, size_t expected) {
    _cells.reserve(expected);
    // The cells are views into line, so that string must outlive this object; text() returns a
    // copy.
    DataController::cutViewsByFlag(line, _cells, ',');
    if (!_cells.empty() && _cells.size() < expected)
        warn(std::string(file) + ": row " + std::string(_cells[0]) + " has " + std::to_string(_cells.size()) + " of " +
             std::to_string(expected) + " cells; the missing ones read as 0 or empty");
}

int Cells::integer(size_t i) const { return i < _cells.size() ? DataController::str2int(_cells[i]) : 0; }

std::string Cells::text(size_t i) const { return i < _cells.size() ? std::string(_cells[i]) : std::string(); }

std::vector<int> Cells::intList(size_t i) const {
    return i < _cells.size() ? integersOf(_cells[i], ';') : std::vector<int>();
}

// Empty pieces are skipped, so ";1;;2" cut at ';' gives {1, 2} and a number's position may differ
// from its piece's.
std::vector<int> integersOf(std::string_view text, char flag) {
    std::vector<int> values;
    values.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), flag)) + 1);
    size_t start = 0;
    // Running up to text.size() itself closes the last piece, which has no separator after it.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == flag) {
            if (i > start) values.push_back(DataController::str2int(text.substr(start, i - start)));
            start = i + 1;
        }
    return values;
}

// "5" with a count of 2 gives {5, 0} and "5:6:7" gives {5, 6}. Padding goes at the end, so ":9"
// gives {9, 0}.
std::vector<int> partsOf(const std::string& item, char flag, size_t count) {
    std::vector<int> parts = integersOf(item, flag);
    parts.resize(count, 0);
    return parts;
}

// ---------------------------------------------------------------------------

void Line::add(const std::string& cell) {
    // A flag is used because a first cell that is empty leaves _line empty, yet still needs a
    // comma after it.
    if (!_first) _line += ',';
    _line += cell;
    _first = false;
}

Line& Line::integer(int value) {
    add(DataController::int2str(value));
    return *this;
}

Line& Line::text(const std::string& value) {
    add(value.empty() ? std::string("-1") : value);
    return *this;
}

Line& Line::truncated(float value) { return integer(truncatedToInt(static_cast<double>(value))); }

// Formats in the local time zone, so the same seconds can give another text elsewhere. A time that
// cannot be converted becomes -1.
Line& Line::dateTime(int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local)) return text(std::string());
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    add(buffer);
    return *this;
}

// {4, 9} gives "4;9;", or ";4;9;" with the leading separator; an empty list gives ";" either way.
Line& Line::list(const std::vector<int>& items, bool leadingSeparator) {
    std::string cell = leadingSeparator ? ";" : "";
    for (int item : items) cell += DataController::int2str(item) + ";";
    return listCell(cell);
}

Line& Line::listCell(const std::string& cell) {
    add(cell.empty() ? std::string(";") : cell);
    return *this;
}

// ---------------------------------------------------------------------------

const rapidjson::Value* JsonFields::member(const char* key) const {
    const auto found = _object.FindMember(key);
    if (found == _object.MemberEnd() || found->value.IsNull()) return nullptr;
    return &found->value;
}

void JsonFields::fail(const char* key, const char* wanted) {
    if (failed()) return;
    const rapidjson::Value* value = member(key);
    _error = std::string("key \"") + key + "\" holds " + (value ? kindOf(*value) : "nothing") + ", not " + wanted;
}

int JsonFields::integer(const char* key) {
    const rapidjson::Value* value = member(key);
    if (!value) return 0;
    // Both 3.0 and 3000000000 fail here; integer64() accepts the second.
    if (value->IsInt()) return value->GetInt();
    fail(key, "an integer");
    return 0;
}

int64_t JsonFields::integer64(const char* key) {
    const rapidjson::Value* value = member(key);
    if (!value) return 0;
    if (value->IsInt64()) return value->GetInt64();
    fail(key, "an integer");
    return 0;
}

int JsonFields::numericText(const char* key) {
    const rapidjson::Value* value = member(key);
    if (!value) return 0;
    if (value->IsString()) return DataController::str2int(std::string(value->GetString(), value->GetStringLength()));
    fail(key, "a string holding a number");
    return 0;
}

std::string JsonFields::text(const char* key) {
    const rapidjson::Value* value = member(key);
    if (!value) return std::string();
    if (!value->IsString()) {
        fail(key, "a string");
        return std::string();
    }
    std::string text(value->GetString(), value->GetStringLength());
    // The explicit length 4 keeps the NUL in the set. Line::add() escapes nothing, so a text such
    // as "a,b" would become two cells once written to a row.
    if (text.find_first_of(std::string(",\r\n\0", 4)) != std::string::npos) {
        if (!failed()) _error = std::string("key \"") + key + "\" holds a ',', a line break or a NUL";
        return std::string();
    }
    return text;
}

double JsonFields::number(const char* key) {
    const rapidjson::Value* value = member(key);
    if (!value) return 0.0;
    if (value->IsNumber()) return value->GetDouble();
    fail(key, "a number");
    return 0.0;
}

float JsonFields::real(const char* key) {
    // Clamped first, since converting a double beyond the float range is undefined: 1e300 gives
    // the largest float.
    const double value = number(key);
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    return static_cast<float>(value > limit ? limit : value < -limit ? -limit : value);
}

// Takes 3.9 as 3, where integer() would record an error.
int JsonFields::truncated(const char* key) { return truncatedToInt(number(key)); }

}  // namespace table
