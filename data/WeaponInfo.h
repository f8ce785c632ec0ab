#pragma once
// Every weapon at every level. The rows that share a name form a weapon
// family, whose id is that name. While the table is built, one list per
// weapon type names each family once, by its first row, in table order.

#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

struct WeaponLinker {
    WeaponLinker(int id, int name) : id(id), name(name) {}
    int id;    // a row of the family
    int name;  // the family id
    bool operator==(const WeaponLinker& other) const { return id == other.id && name == other.name; }
};

class WeaponInfo : public StaticTableRecord<WeaponInfo> {
public:
    static constexpr const char* kFile = "static_table_weapon.csv";
    static constexpr const char* kUpdateKey = "weapon";
    static constexpr size_t kCells = 30;

    // The families of machine guns (type 0), shotguns (1), sniper rifles (2)
    // and rocket launchers (3).
    static inline std::vector<WeaponLinker> weaponlinker_m;
    static inline std::vector<WeaponLinker> weaponlinker_s;
    static inline std::vector<WeaponLinker> weaponlinker_r;
    static inline std::vector<WeaponLinker> weaponlinker_b;

    WeaponInfo() = default;
    explicit WeaponInfo(const std::string& line);
    explicit WeaponInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const {
        return std::tie(id, name, image, unlockType, priceType, type, sfx, fire, bullet, rank, levelMax, level,
                        priceLevelType, priceLevel, wAtk, wRate, wNumber, wAngle, wCost, wThrough, wAoe, nextId, maxId,
                        hotAdd, hotCd, hotTime, textId, specialrank, cutprice, viewlevel);
    }

    using StaticTableRecord::rebuildInfo;
    // Copies of every row in table order, whatever its id.
    static void getAllId(std::vector<WeaponInfo>& rows);

    static void clearExtras();
    static void afterAppend(const WeaponInfo& row);

    int id = -1;
    int name = 0;  // text id of the name, and the family id
    std::string image;
    int unlockType = 0;
    int priceType = 0;  // the step to the next row: 0 upgrade, else evolution
    int type = 0;       // 0 machine gun, 1 shotgun, 2 sniper rifle, 3 rocket launcher
    std::string sfx;
    std::string fire;
    std::string bullet;
    int rank = 0;
    int levelMax = 0;  // the family's top level
    int level = 0;     // this row's level; below 1 means not yet bought
    int priceLevelType = 0;  // 0 gold, else diamonds
    int priceLevel = 0;
    int wAtk = 0;
    int wRate = 0;  // shots per minute
    int wNumber = 0;
    float wAngle = 0;  // spread in degrees
    int wCost = 0;
    bool wThrough = false;
    int wAoe = 0;
    int nextId = 0;
    int maxId = 0;
    float hotAdd = 0;
    float hotCd = 0;
    float hotTime = 0;
    int textId = 0;
    int specialrank = 0;
    int cutprice = 0;
    int viewlevel = 0;

private:
    // "levelMax;level"; a missing second number reads as 0.
    void setLevels(const std::string& cell);
};
