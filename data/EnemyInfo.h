#pragma once
// One enemy kind each: art, hit points, strength, speed and score.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class EnemyInfo : public StaticTableRecord<EnemyInfo> {
public:
    static constexpr const char* kFile = "static_table_enemy.csv";
    static constexpr const char* kUpdateKey = "enemy";
    static constexpr size_t kCells = 12;

    EnemyInfo() = default;
    explicit EnemyInfo(const std::string& line);
    explicit EnemyInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, description, image, type, hp, atk, subId, speed, atkSpeed, defSpeed, point);
    }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;         // text id
    int description = 0;  // text id
    std::string image;
    int type = 0;  // enemy kind; -1 civilians
    int hp = 0;
    float atk = 0;
    int subId = 0;
    float speed = 0;
    float atkSpeed = 0;
    float defSpeed = 0;
    int point = 0;  // score of a kill
};
