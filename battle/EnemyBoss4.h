#pragma once
// "boss4" waves: boss 4. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss4 : public EnemyWave {
public:
    EnemyBoss4() = default;
    explicit EnemyBoss4(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Pair attackType{};
    float blockDamage = 0;
};
