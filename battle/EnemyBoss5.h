#pragma once
// "boss5" waves: boss 5. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss5 : public EnemyWave {
public:
    EnemyBoss5() = default;
    explicit EnemyBoss5(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Pair attackType{};
    int childNumber = 0;
    float childSpeed = 0;
    float childDamage = 0;
    float blockDamage = 0;
};
