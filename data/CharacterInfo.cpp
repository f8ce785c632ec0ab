/*
 * Builds a character record from a table line or from JSON fields and turns it back into a line.
 * Both constructors resolve the four weapon skills through RoleSkillInfo while they run, and
 * toLine stores just the ids of those skills. A new field needs the same place in the line
 * constructor and in toLine, plus a key in the JSON constructor.
 */
#include "data/CharacterInfo.h"

CharacterInfo::CharacterInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    // With no cells to read, every member keeps its default.
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    image = cells.text(2);
    unlockType = cells.integer(3);
    priceType = cells.integer(4);
    price = cells.integer(5);
    rank = cells.integer(6);
    life = cells.integer(7);
    cost = cells.integer(8);
    // Cells 9 to 12 hold skill ids, not skills. The lookup happens now, so the record gets what
    // RoleSkillInfo can find at this moment; the skills should be available before characters are
    // built.
    skillMachine = RoleSkillInfo::getInfoById(cells.integer(9));
    skillShotgun = RoleSkillInfo::getInfoById(cells.integer(10));
    skillRifle = RoleSkillInfo::getInfoById(cells.integer(11));
    skillBazooka = RoleSkillInfo::getInfoById(cells.integer(12));
    // The rage values and critical go through scaled in both constructors and in toLine. Reading
    // or writing one of them with integer instead would break the round trip.
    rageDefault = cells.scaled(13);
    rageAdd = cells.scaled(14);
    rageReduce = cells.scaled(15);
    rageCost = cells.scaled(16);
    textId = cells.integer(17);
    critical = cells.scaled(18);
    slot = cells.integer(19);
    specialskill = cells.integer(20);
    viewlevel = cells.integer(21);
}

CharacterInfo::CharacterInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      image(json.text("image")),
      unlockType(json.integer("unlockType")),
      priceType(json.integer("priceType")),
      price(json.integer("price")),
      rank(json.integer("rank")),
      life(json.integer("life")),
      cost(json.integer("cost")),
      skillMachine(RoleSkillInfo::getInfoById(json.integer("skillMachine"))),
      skillShotgun(RoleSkillInfo::getInfoById(json.integer("skillShotgun"))),
      skillRifle(RoleSkillInfo::getInfoById(json.integer("skillRifle"))),
      skillBazooka(RoleSkillInfo::getInfoById(json.integer("skillBazooka"))),
      rageDefault(json.scaled("rageDefault")),
      rageAdd(json.scaled("rageAdd")),
      rageReduce(json.scaled("rageReduce")),
      rageCost(json.scaled("rageCost")),
      textId(json.integer("textId")),
      critical(json.scaled("critical")),
      slot(json.integer("slot")),
      specialskill(json.integer("specialskill")),
      viewlevel(json.integer("viewlevel")) {}

// The calls follow cell order 0 to 21. Swapping two of them would still give a line, but the
// constructor would read the values into the wrong members.
std::string CharacterInfo::toLine() const {
    return table::Line()
        .integer(id)
        .integer(name)
        .text(image)
        .integer(unlockType)
        .integer(priceType)
        .integer(price)
        .integer(rank)
        .integer(life)
        .integer(cost)
        .integer(skillMachine.id)
        .integer(skillShotgun.id)
        .integer(skillRifle.id)
        .integer(skillBazooka.id)
        .scaled(rageDefault)
        .scaled(rageAdd)
        .scaled(rageReduce)
        .scaled(rageCost)
        .integer(textId)
        .scaled(critical)
        .integer(slot)
        .integer(specialskill)
        .integer(viewlevel)
        .str();
}
