/*
 * Converts event rows between table lines, server updates and memory. Both constructors pass the
 * three step lists as text to setLists, which parses each one through steps. toLine goes the other
 * way, building each list cell with stepCell.
 */
#include "data/TaskEventInfo.h"

namespace {

// Member pointers let one template serve both conditions and rewards. An item 1, 20, 300 becomes
// "1:20:300;", and an empty list gives an empty string.
template <typename Item>
std::string stepCell(const std::vector<Item>& items, int Item::*first, int Item::*second, int Item::*third) {
    std::string cell;
    for (const Item& item : items)
        cell += DataController::int2str(item.*first) + ":" + DataController::int2str(item.*second) + ":" +
                DataController::int2str(item.*third) + ";";
    return cell;
}

}  // namespace

std::vector<std::vector<int>> TaskEventInfo::steps(const std::string& cell) {
    std::vector<std::string_view> items;
    DataController::cutViewsByFlag(cell, items, ';');
    std::vector<std::vector<int>> out;
    out.reserve(items.size());
    for (std::string_view item : items) {
        std::vector<int> parts = table::integersOf(item, ':');
        // integersOf drops empty pieces before the count, so "1::3" has two parts and is skipped,
        // while "1:2:3:" still has three and is kept.
        if (parts.size() == 3) out.push_back(std::move(parts));
    }
    return out;
}

// Appends to the lists, so they must be empty before the call. Each list is parsed on its own, and
// their lengths may differ.
void TaskEventInfo::setLists(const std::string& conditions, const std::string& rewards, const std::string& rewards2) {
    for (const auto& p : steps(conditions)) condition.emplace_back(p[0], p[1], p[2]);
    for (const auto& p : steps(rewards)) reward.emplace_back(p[0], p[1], p[2]);
    for (const auto& p : steps(rewards2)) reward2.emplace_back(p[0], p[1], p[2]);
}

TaskEventInfo::TaskEventInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description0 = cells.integer(2);
    description1 = cells.integer(3);
    description2 = cells.integer(4);
    type = cells.integer(5);
    setLists(cells.text(6), cells.text(7), cells.text(8));
    startTime = cells.dateTime(9);
    endTime = cells.dateTime(10);
    switchFlag = cells.text(11);
}

TaskEventInfo::TaskEventInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description0(json.numericText("description0")),
      description1(json.numericText("description1")),
      description2(json.numericText("description2")),
      type(json.integer("type")) {
    // Locals fix the order in which the keys are read; C++ leaves the evaluation order of function
    // arguments unspecified.
    const std::string conditions = json.list("condition");
    const std::string rewards = json.list("reward");
    const std::string rewards2 = json.list("reward2");
    setLists(conditions, rewards, rewards2);
    // The update counts times in thousandths of the stored unit, and the division drops the
    // remainder: 1999 becomes 1.
    startTime = json.integer64("startTime") / 1000;
    endTime = json.integer64("endTime") / 1000;
    switchFlag = json.text("switchFlag");
}

std::string TaskEventInfo::toLine() const {
    using C = TaskEventCondition;
    using R = TaskEventReward;
    // The order of the calls must match cells 0 to 11 of the line constructor, which finds its
    // values by position alone.
    return table::Line()
        .integer(id)
        .integer(name)
        .integer(description0)
        .integer(description1)
        .integer(description2)
        .integer(type)
        .listCell(stepCell(condition, &C::condition1, &C::condition2, &C::condition3))
        .listCell(stepCell(reward, &R::itemType, &R::itemId, &R::itemNumber))
        .listCell(stepCell(reward2, &R::itemType, &R::itemId, &R::itemNumber))
        .dateTime(startTime)
        .dateTime(endTime)
        .text(switchFlag)
        .str();
}
