#pragma once
// "boss11" waves: boss 11. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss11 : public EnemyWave {
public:
    EnemyBoss11() = default;
    explicit EnemyBoss11(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    Pair actionTime0{};      // ms: minimum, maximum
    Pair actionTime1{};      // ms: minimum, maximum
    Pair actionTime2{};      // ms: minimum, maximum
    Pair childActionTime{};  // ms: minimum, maximum
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    float childDamage = 0;
};
