#pragma once
// "boss9" waves: boss 9. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss9 : public EnemyWave {
public:
    EnemyBoss9() = default;
    explicit EnemyBoss9(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    float childDamage = 0;
    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    Pair attackType{};
    float blockDamage = 0;
};
