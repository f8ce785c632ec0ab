/*
 * Converts an event-page tier between a table line, a JSON object and its members. Both
 * constructors collect three raw list cells and pass them to setLists(), which fills the day
 * window and the two item lists. itemsOf() and cellOf() are the reading and writing halves of the
 * item format, with N as the number of parts.
 */
#include "data/PayRewardInfo.h"

namespace {

// The items of a cell that have at least N parts, each cut to N.
template <size_t N>
std::vector<std::array<int, N>> itemsOf(const std::string& cell) {
    std::vector<std::string_view> items;
    DataController::cutViewsByFlag(cell, items, ';');
    std::vector<std::array<int, N>> out;
    for (std::string_view item : items) {
        const std::vector<int> parts = table::integersOf(item, ':');
        // With N = 3, "1:20:5:9" becomes {1, 20, 5} and "1:20" is dropped.
        if (parts.size() < N) continue;
        std::array<int, N> values{};
        for (size_t i = 0; i < N; ++i) values[i] = parts[i];
        out.push_back(values);
    }
    return out;
}

// Writes {1, 20, 5} as ";1:20:5;" and an empty list as ";".
template <size_t N>
std::string cellOf(const std::vector<std::array<int, N>>& items) {
    std::string cell = ";";
    for (const auto& item : items) {
        for (size_t i = 0; i < N; ++i) cell += (i ? ":" : "") + DataController::int2str(item[i]);
        cell += ";";
    }
    return cell;
}

}  // namespace

void PayRewardInfo::setLists(const std::string& daysCell, const std::string& rewardCell,
                             const std::string& returnCell) {
    // partsOf() returns exactly two numbers, so both indexes exist: "3:9" and ":3:9:" give {3, 9},
    // an empty cell gives {0, 0}.
    const std::vector<int> window = table::partsOf(daysCell, ':', 2);
    days = {window[0], window[1]};
    reward = itemsOf<3>(rewardCell);
    returndiamond = itemsOf<2>(returnCell);
}

PayRewardInfo::PayRewardInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description = cells.integer(2);
    type = cells.integer(3);
    diamond = cells.integer(4);
    setLists(cells.text(5), cells.text(6), cells.text(7));
}

PayRewardInfo::PayRewardInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description(json.numericText("description")),
      type(json.integer("type")),
      diamond(json.integer("diamond")) {
    // Separate statements fix the order of the reads; as arguments of one call they could run in
    // any order.
    const std::string daysCell = json.list("days");
    const std::string rewardCell = json.list("reward");
    const std::string returnCell = json.list("returndiamond");
    setLists(daysCell, rewardCell, returnCell);
}

std::string PayRewardInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .integer(description)
        .integer(type)
        .integer(diamond)
        .listCell(":" + DataController::int2str(days[0]) + ":" + DataController::int2str(days[1]) + ":")
        .listCell(cellOf(reward))
        .listCell(cellOf(returndiamond))
        .str();
}
