#pragma once
// "boss3" waves: boss 3. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss3 : public EnemyWave {
public:
    EnemyBoss3() = default;
    explicit EnemyBoss3(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Pair attackType0{};
    Pair attackType1{};
    Pair attackType2{};
};
