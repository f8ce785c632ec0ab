#pragma once
// "batman" waves: the frame-animated final boss.

#include "battle/EnemyWave.h"

class EnemyBatman : public EnemyWave {
public:
    EnemyBatman() = default;
    explicit EnemyBatman(const rapidjson::Value& wave);
    NPC* createNpc() override;

    Pair actionTime{};  // ms: minimum, maximum
    Pair holdTime{};    // ms: minimum, maximum
    Pair attackDefence{};
    int childNumber = 0;
    float childHp = 0;
    float childSpeed = 0;
};
