#pragma once
// The playable roles. Each row holds copies of its four skill curves, taken
// from RoleSkillInfo when the row is built: load the skills first.

#include <string>
#include <tuple>

#include "data/RoleSkillInfo.h"
#include "data/StaticTableRecord.h"

class CharacterInfo : public StaticTableRecord<CharacterInfo> {
public:
    static constexpr const char* kFile = "static_table_role.csv";
    static constexpr const char* kUpdateKey = "role";
    static constexpr size_t kCells = 22;

    CharacterInfo() = default;
    explicit CharacterInfo(const std::string& line);
    explicit CharacterInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, image, unlockType, priceType, price, rank, life, cost, skillMachine, skillShotgun,
                        skillRifle, skillBazooka, rageDefault, rageAdd, rageReduce, rageCost, textId, critical, slot,
                        specialskill, viewlevel);
    }

    using StaticTableRecord::getAllId;
    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;  // text id
    std::string image;
    int unlockType = 0;
    int priceType = 0;  // 0 gold, 1 diamonds
    int price = 0;
    int rank = 0;
    int life = 0;
    int cost = 0;  // weight capacity
    RoleSkillInfo skillMachine;
    RoleSkillInfo skillShotgun;
    RoleSkillInfo skillRifle;
    RoleSkillInfo skillBazooka;
    float rageDefault = 0;
    float rageAdd = 0;
    float rageReduce = 0;
    float rageCost = 0;
    int textId = 0;  // text id of the unlock condition
    float critical = 0;
    int slot = 0;          // weapon slots the role fills
    int specialskill = 0;  // the fury skill
    int viewlevel = 0;
};
