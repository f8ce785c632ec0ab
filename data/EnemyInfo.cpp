/*
 * Converts an enemy row between its table line, the update JSON and its fields. Both constructors
 * must leave the same units in a field, because toLine writes the row without knowing which of
 * them filled it.
 */
#include "data/EnemyInfo.h"

EnemyInfo::EnemyInfo(const std::string& line) {
    const table::Cells cells(line, kFile, kCells);
    // A line without cells leaves id at -1, which marks the row as unfilled.
    if (cells.empty()) return;
    id = cells.integer(0);
    name = cells.integer(1);
    description = cells.integer(2);
    image = cells.text(3);
    type = cells.integer(4);
    hp = cells.integer(5);
    atk = cells.unscaled(6);
    subId = cells.integer(7);
    speed = cells.unscaled(8);
    // The two attack and defence speeds are scaled on reading and again in toLine, while atk and
    // speed keep the file's number.
    atkSpeed = cells.scaled(9);
    defSpeed = cells.scaled(10);
    point = cells.integer(11);
}

EnemyInfo::EnemyInfo(table::JsonFields& json)
    : id(json.integer("id")),
      name(json.numericText("name")),
      description(json.numericText("description")),
      image(json.text("image")),
      type(json.integer("type")),
      hp(json.integer("hp")),
      atk(static_cast<float>(json.integer("atk"))),
      subId(json.integer("subId")),
      speed(static_cast<float>(json.integer("speed"))),
      atkSpeed(json.scaled("atkSpeed")),
      defSpeed(json.scaled("defSpeed")),
      point(json.integer("point")) {}

// The name and the description are written as they are held, so that both
// survive the next start.
std::string EnemyInfo::toLine() const {
    // The chain follows cells 0 to 11; swapping two calls would load values into the wrong fields
    // at the next start.
    return table::Line()
        .integer(id)
        .integer(name)
        .integer(description)
        .text(image)
        .integer(type)
        .integer(hp)
        .truncated(atk)
        .integer(subId)
        .truncated(speed)
        .scaled(atkSpeed)
        .scaled(defSpeed)
        .integer(point)
        .str();
}
