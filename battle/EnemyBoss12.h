#pragma once
// "boss12" waves: boss 12. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss12 : public EnemyWave {
public:
    EnemyBoss12() = default;
    explicit EnemyBoss12(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    float dizzyDamage = 0;
    float dizzyTime = 0;  // s: "DizzyDamage" / 1000
};
