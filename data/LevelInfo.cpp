/*
 * Converts a campaign level between a table line, a JSON object and its members. The table has
 * more columns than the class keeps: the line constructor skips cells 7-11 and 17-20, and toLine()
 * fills them with -1 so that the later cells keep their index.
 */
#include "data/LevelInfo.h"

LevelInfo::LevelInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description = cells.integer(2);
    levelFile = cells.text(3);
    mode = cells.integer(4);
    type = cells.integer(5);
    costPower = cells.integer(6);
    starId0 = cells.integer(12);
    starId1 = cells.integer(13);
    starId2 = cells.integer(14);
    rewardType0 = cells.integer(15);
    reward0 = cells.integer(16);
    nextLevel = cells.intList(21);
    weaponunlock = cells.intList(22);
    characterunlock = cells.integer(23);
    boss = cells.flag(24);
    treasurebox = cells.integer(25);
    firstmoney = cells.integer(26);
    recommend = cells.intList(27);
}

// The lists arrive as text cut at ';', as in a table cell, so integersOf() serves both sources.
LevelInfo::LevelInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description(json.numericText("description")),
      levelFile(json.text("levelFile")),
      mode(json.integer("mode")),
      type(json.integer("type")),
      costPower(json.integer("costPower")),
      starId0(json.integer("starId0")),
      starId1(json.integer("starId1")),
      starId2(json.integer("starId2")),
      rewardType0(json.integer("rewardType0")),
      reward0(json.integer("reward0")),
      nextLevel(table::integersOf(json.list("nextLevel"), ';')),
      weaponunlock(table::integersOf(json.list("weaponunlock"), ';')),
      characterunlock(json.integer("characterunlock")),
      boss(json.flag("boss")),
      treasurebox(json.integer("treasurebox")),
      firstmoney(json.integer("firstmoney")),
      recommend(table::integersOf(json.list("recommend"), ';')) {}

std::string LevelInfo::toLine() const {
    table::Line line;
    line.integer(id).integer(name).integer(description).text(levelFile).integer(mode).integer(type).integer(costPower);
    // Five placeholders after the seven cells above put starId0 at index 12, where the line
    // constructor reads it.
    for (int i = 7; i <= 11; ++i) line.integer(-1);
    line.integer(starId0).integer(starId1).integer(starId2).integer(rewardType0).integer(reward0);
    for (int i = 17; i <= 20; ++i) line.integer(-1);
    // The leading separator writes {12, 13} as ";12;13;". integersOf() skips the empty piece
    // before the first ';', so the same two numbers come back.
    line.list(nextLevel, true).list(weaponunlock, true);
    line.integer(characterunlock).flag(boss).integer(treasurebox).integer(firstmoney);
    line.list(recommend, true);
    return line.str();
}
