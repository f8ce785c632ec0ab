#include "data/TaskDailyInfo.h"

TaskDailyInfo::TaskDailyInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    image = cells.text(2);
    description = cells.integer(3);
    missionType = cells.integer(4);
    missionCondition = cells.integer(5);
    condition = cells.integer(6);
    rewardType0 = cells.integer(7);
    reward0 = cells.integer(8);
    rewardType1 = cells.integer(9);
    reward1 = cells.integer(10);
    needs = cells.flag(11);
}

TaskDailyInfo::TaskDailyInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      image(json.text("image")),
      description(json.numericText("description")),
      missionType(json.integer("missionType")),
      missionCondition(json.integer("missionCondition")),
      condition(json.integer("condition")),
      rewardType0(json.integer("rewardType0")),
      reward0(json.integer("reward0")),
      rewardType1(json.integer("rewardType1")),
      reward1(json.integer("reward1")),
      needs(json.flag("needs")) {}

std::string TaskDailyInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .text(image)
        .integer(description)
        .integer(missionType)
        .integer(missionCondition)
        .integer(condition)
        .integer(rewardType0)
        .integer(reward0)
        .integer(rewardType1)
        .integer(reward1)
        .flag(needs)
        .str();
}
