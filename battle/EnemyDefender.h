#pragma once
// "defender" waves: shield bearers.

#include "battle/EnemyWave.h"

class EnemyDefender : public EnemyWave {
public:
    EnemyDefender() = default;
    explicit EnemyDefender(const rapidjson::Value& wave);
    NPC* createNpc() override;

    int activeDis = 0;
    Pair defenceTime{};  // ms: minimum, maximum
    Pair holdTime{};     // ms: minimum, maximum
};
