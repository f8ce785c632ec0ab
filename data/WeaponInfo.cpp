/*
 * Reads, writes and groups weapon rows. Both constructors fill the same members, and toLine writes
 * the cells back in the order the line constructor expects. When the table is loaded or rebuilt,
 * the base class calls clearExtras before the first row and afterAppend after each one, which
 * keeps the four class-wide family lists in step with infoList.
 */
#include "data/WeaponInfo.h"

#include <algorithm>

WeaponInfo::WeaponInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    image = cells.text(2);
    unlockType = cells.integer(3);
    priceType = cells.integer(4);
    type = cells.integer(5);
    // Cell 6 is not read. toLine writes -1 in its place, so the cells after it keep their indexes.
    sfx = cells.text(7);
    fire = cells.text(8);
    bullet = cells.text(9);
    rank = cells.integer(10);
    setLevels(cells.text(11));
    priceLevelType = cells.integer(12);
    priceLevel = cells.integer(13);
    wAtk = cells.integer(14);
    wRate = cells.integer(15);
    wNumber = cells.integer(16);
    // A plain whole number held as a float, unlike the hot cells below, where 2500 reads as 0.25.
    wAngle = cells.unscaled(17);
    wCost = cells.integer(18);
    wThrough = cells.flag(19);
    wAoe = cells.integer(20);
    nextId = cells.integer(21);
    maxId = cells.integer(22);
    hotAdd = cells.scaled(23);
    hotCd = cells.scaled(24);
    hotTime = cells.scaled(25);
    textId = cells.integer(26);
    specialrank = cells.integer(27);
    cutprice = cells.integer(28);
    viewlevel = cells.integer(29);
}

WeaponInfo::WeaponInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      image(json.text("image")),
      unlockType(json.integer("unlockType")),
      priceType(json.integer("priceType")),
      type(json.integer("type")),
      sfx(json.text("sfx")),
      fire(json.text("fire")),
      bullet(json.text("bullet")),
      rank(json.integer("rank")) {
    setLevels(json.list("level"));
    priceLevelType = json.integer("priceLevelType");
    priceLevel = json.integer("priceLevel");
    wAtk = json.integer("wAtk");
    wRate = json.integer("wRate");
    wNumber = json.integer("wNumber");
    wAngle = static_cast<float>(json.integer("wAngle"));
    wCost = json.integer("wCost");
    wThrough = json.flag("wThrough");
    wAoe = json.integer("wAoe");
    nextId = json.integer("nextId");
    maxId = json.integer("maxId");
    hotAdd = json.scaled("hotAdd");
    hotCd = json.scaled("hotCd");
    hotTime = json.scaled("hotTime");
    textId = json.integer("textId");
    specialrank = json.integer("specialrank");
    cutprice = json.integer("cutprice");
    viewlevel = json.integer("viewlevel");
}

void WeaponInfo::setLevels(const std::string& cell) {
    // The maximum comes first: "10;3" gives levelMax 10 and level 3, and a lone "10" leaves level
    // at 0.
    const std::vector<int> levels = table::partsOf(cell, ';', 2);
    levelMax = levels[0];
    level = levels[1];
}

std::string WeaponInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .text(image)
        .integer(unlockType)
        .integer(priceType)
        .integer(type)
        .integer(-1)
        .text(sfx)
        .text(fire)
        .text(bullet)
        .integer(rank)
        .listCell(DataController::int2str(levelMax) + ";" + DataController::int2str(level))
        .integer(priceLevelType)
        .integer(priceLevel)
        .integer(wAtk)
        .integer(wRate)
        .integer(wNumber)
        .truncated(wAngle)
        .integer(wCost)
        .flag(wThrough)
        .integer(wAoe)
        .integer(nextId)
        .integer(maxId)
        .scaled(hotAdd)
        .scaled(hotCd)
        .scaled(hotTime)
        .integer(textId)
        .integer(specialrank)
        .integer(cutprice)
        .integer(viewlevel)
        .str();
}

// Copies whole rows, ids of 0 or below included, and replaces what the caller's vector held.
void WeaponInfo::getAllId(std::vector<WeaponInfo>& rows) { rows = infoList; }

// Without this, the entries of the replaced table would stay in the lists and block new rows of
// the same name.
void WeaponInfo::clearExtras() {
    weaponlinker_m.clear();
    weaponlinker_s.clear();
    weaponlinker_r.clear();
    weaponlinker_b.clear();
}

void WeaponInfo::afterAppend(const WeaponInfo& row) {
    // The order is the meaning of type: 0 picks the m list, 1 s, 2 r and 3 b.
    std::vector<WeaponLinker>* families[] = {&weaponlinker_m, &weaponlinker_s, &weaponlinker_r, &weaponlinker_b};
    // A row of another type stays in infoList but joins no family; the check must come before the
    // array is indexed.
    if (row.type < 0 || row.type > 3) return;
    std::vector<WeaponLinker>& list = *families[row.type];
    // Only the first row of a name within its family adds an entry. If rows 101 and 102 share a
    // name and type, the list gets the entry built from 101, so row order decides which id is
    // kept.
    const bool known =
        std::any_of(list.begin(), list.end(), [&row](const WeaponLinker& l) { return l.name == row.name; });
    if (!known) list.emplace_back(row.id, row.name);
}
