#include "data/FarmInfo.h"

// Cell 4 is not kept; it is written back as -1.
FarmInfo::FarmInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description = cells.integer(2);
    descriptionB = cells.integer(3);
    type = cells.integer(5);
    typeDay = cells.integer(6);
    unlockStar = cells.integer(7);
    image = cells.text(8);
    costPower = cells.integer(9);
    dayTimes = cells.integer(10);
    priceType = cells.integer(11);
    rePrice = cells.integer(12);
    reTimes = cells.integer(13);
    recoverTime = cells.integer(14);
    maxMonster = cells.integer(15);
    rewardType0 = cells.integer(16);
    reward0 = cells.integer(17);
    rewardType1 = cells.integer(18);
    reward1 = cells.integer(19);
    rewardType2 = cells.integer(20);
    reward2 = cells.integer(21);
    rewardParameter = cells.integer(22);
    levelFile = cells.text(23);
    maxGet = cells.integer(24);
}

FarmInfo::FarmInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description(json.numericText("description")),
      descriptionB(json.numericText("descriptionB")),
      type(json.integer("type")),
      typeDay(json.integer("typeDay")),
      unlockStar(json.integer("unlockStar")),
      image(json.text("image")),
      costPower(json.integer("costPower")),
      dayTimes(json.integer("dayTimes")),
      priceType(json.integer("priceType")),
      rePrice(json.integer("rePrice")),
      reTimes(json.integer("reTimes")),
      recoverTime(json.truncated("recoverTime")),
      maxMonster(json.truncated("maxMonster")),
      rewardType0(json.integer("rewardType0")),
      reward0(json.integer("reward0")),
      rewardType1(json.integer("rewardType1")),
      reward1(json.integer("reward1")),
      rewardType2(json.integer("rewardType2")),
      reward2(json.integer("reward2")),
      rewardParameter(json.integer("rewardParameter")),
      levelFile(json.text("levelFile")),
      maxGet(json.integer("maxGet")) {}

std::string FarmInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .integer(description)
        .integer(descriptionB)
        .integer(-1)
        .integer(type)
        .integer(typeDay)
        .integer(unlockStar)
        .text(image)
        .integer(costPower)
        .integer(dayTimes)
        .integer(priceType)
        .integer(rePrice)
        .integer(reTimes)
        .integer(recoverTime)
        .integer(maxMonster)
        .integer(rewardType0)
        .integer(reward0)
        .integer(rewardType1)
        .integer(reward1)
        .integer(rewardType2)
        .integer(reward2)
        .integer(rewardParameter)
        .text(levelFile)
        .integer(maxGet)
        .str();
}

FarmInfo FarmInfo::getInfoByType(int type) {
    for (const FarmInfo& row : infoList)
        if (row.type == type) return row;
    table::warn(std::string(kFile) + ": no row of type " + std::to_string(type));
    return FarmInfo();
}
