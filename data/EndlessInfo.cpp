#include "data/EndlessInfo.h"

EndlessInfo::EndlessInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description = cells.integer(2);
    descriptionB = cells.integer(3);
    mode = cells.integer(4);
    type = cells.integer(5);
    typeDay = cells.integer(6);
    unlockStar = cells.integer(7);
    image = cells.text(8);
    costPower = cells.integer(9);
    dayTimes = cells.integer(10);
    priceType = cells.integer(11);
    rePrice = cells.integer(12);
    reTimes = cells.integer(13);
    cd = cells.integer(14);
    atkParameter = cells.unscaled(15);
    hpParameter = cells.unscaled(16);
    rewardType0 = cells.integer(17);
    reward0 = cells.integer(18);
    rewardType1 = cells.integer(19);
    reward1 = cells.integer(20);
    rewardType2 = cells.integer(21);
    reward2 = cells.integer(22);
    rewardParameter = cells.integer(23);
    levelFile = cells.text(24);
    maxGet = cells.integer(25);
}

EndlessInfo::EndlessInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description(json.numericText("description")),
      descriptionB(json.numericText("descriptionB")),
      mode(json.integer("mode")),
      type(json.integer("type")),
      typeDay(json.integer("typeDay")),
      unlockStar(json.integer("unlockStar")),
      image(json.text("image")),
      costPower(json.integer("costPower")),
      dayTimes(json.integer("dayTimes")),
      priceType(json.integer("priceType")),
      rePrice(json.integer("rePrice")),
      reTimes(json.integer("reTimes")),
      cd(json.integer("cd")),
      atkParameter(json.real("atkParameter")),
      hpParameter(json.real("hpParameter")),
      rewardType0(json.integer("rewardType0")),
      reward0(json.integer("reward0")),
      rewardType1(json.integer("rewardType1")),
      reward1(json.integer("reward1")),
      rewardType2(json.integer("rewardType2")),
      reward2(json.integer("reward2")),
      rewardParameter(json.integer("rewardParameter")),
      levelFile(json.text("levelFile")),
      maxGet(json.integer("maxGet")) {}

std::string EndlessInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .integer(description)
        .integer(descriptionB)
        .integer(mode)
        .integer(type)
        .integer(typeDay)
        .integer(unlockStar)
        .text(image)
        .integer(costPower)
        .integer(dayTimes)
        .integer(priceType)
        .integer(rePrice)
        .integer(reTimes)
        .integer(cd)
        .truncated(atkParameter)
        .truncated(hpParameter)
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

EndlessInfo EndlessInfo::getInfoByTypeAndDay(int type, int day) {
    for (const EndlessInfo& row : infoList)
        if (row.type == type && row.typeDay == day) return row;
    table::warn(std::string(kFile) + ": no row of type " + std::to_string(type) + " for day class " +
                std::to_string(day));
    return EndlessInfo();
}
