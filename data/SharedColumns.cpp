/*
 * Reads and writes the column groups that table rows inherit. Each group has a JSON constructor
 * keyed by name, a read() keyed by cell index, and writing code that appends cells in that index
 * order. The mode group splits its writing into entryLine() and addRewards(), because a row can
 * put cells of its own between the two. A change of column has to be made in each of these places
 * and in the group's columns().
 */
#include "data/SharedColumns.h"

// Members initialize in declaration order, so the keys are read in this sequence and json keeps
// the error of the first one that fails.
ModeColumns::ModeColumns(table::JsonFields& json)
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
      rewardType0(json.integer("rewardType0")),
      reward0(json.integer("reward0")),
      rewardType1(json.integer("rewardType1")),
      reward1(json.integer("reward1")),
      rewardType2(json.integer("rewardType2")),
      reward2(json.integer("reward2")),
      rewardParameter(json.integer("rewardParameter")),
      levelFile(json.text("levelFile")),
      maxGet(json.integer("maxGet")) {}

// Cell 4 is passed over and left to the row. firstReward is where the nine closing cells begin:
// with 16 they are cells 16-24, the end of a 25-cell row.
void ModeColumns::read(const table::Cells& cells, size_t firstReward) {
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
    // Offsets 0-8 mirror the order in addRewards(); a cell inserted in only one of the two shifts
    // the reward columns after it.
    rewardType0 = cells.integer(firstReward);
    reward0 = cells.integer(firstReward + 1);
    rewardType1 = cells.integer(firstReward + 2);
    reward1 = cells.integer(firstReward + 3);
    rewardType2 = cells.integer(firstReward + 4);
    reward2 = cells.integer(firstReward + 5);
    rewardParameter = cells.integer(firstReward + 6);
    levelFile = cells.text(firstReward + 7);
    maxGet = cells.integer(firstReward + 8);
}

// Writes fourteen cells, so whatever the caller appends next becomes cell 14.
table::Line ModeColumns::entryLine(int cell4) const {
    table::Line line;
    line.integer(id)
        .integer(name)
        .integer(description)
        .integer(descriptionB)
        .integer(cell4)
        .integer(type)
        .integer(typeDay)
        .integer(unlockStar)
        .text(image)
        .integer(costPower)
        .integer(dayTimes)
        .integer(priceType)
        .integer(rePrice)
        .integer(reTimes);
    // The chain above yields a reference; returning the named local lets the line be moved or
    // built in place instead of copied.
    return line;
}

// Appends to the caller's line and returns that same line for chaining. The row's own middle cells
// must already be written, or the rewards land at the wrong index.
table::Line& ModeColumns::addRewards(table::Line& line) const {
    return line.integer(rewardType0)
        .integer(reward0)
        .integer(rewardType1)
        .integer(reward1)
        .integer(rewardType2)
        .integer(reward2)
        .integer(rewardParameter)
        .text(levelFile)
        .integer(maxGet);
}

// ---------------------------------------------------------------------------

TaskColumns::TaskColumns(table::JsonFields& json)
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
      reward1(json.integer("reward1")) {}

// Takes no offset: the group fills cells 0-10, so a row's own columns start at 11 or later.
void TaskColumns::read(const table::Cells& cells) {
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
}

// Returns an open line of eleven cells, to which a row can append its own before calling str().
table::Line TaskColumns::line() const {
    table::Line line;
    line.integer(id)
        .integer(name)
        .text(image)
        .integer(description)
        .integer(missionType)
        .integer(missionCondition)
        .integer(condition)
        .integer(rewardType0)
        .integer(reward0)
        .integer(rewardType1)
        .integer(reward1);
    return line;
}

// ---------------------------------------------------------------------------

ExchangeColumns::ExchangeColumns(table::JsonFields& json)
    : id(json.integer("id")),
      price(json.integer("price")),
      itemType(json.integer("itemType")),
      itemId(json.integer("itemId")),
      itemNumber(json.integer("itemNumber")),
      nextId(json.integer("nextId")) {}

void ExchangeColumns::read(const table::Cells& cells) {
    id = cells.integer(0);
    price = cells.integer(1);
    itemType = cells.integer(2);
    itemId = cells.integer(3);
    itemNumber = cells.integer(4);
    nextId = cells.integer(5);
}

// With id 3, price 50, type 1, item 7, number 2 and next id 4, the line so far is "3,50,1,7,2,4".
table::Line ExchangeColumns::line() const {
    table::Line line;
    line.integer(id).integer(price).integer(itemType).integer(itemId).integer(itemNumber).integer(nextId);
    return line;
}
