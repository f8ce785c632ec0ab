#pragma once
// "copier" waves: shadow copiers.

#include "battle/EnemyWave.h"

class EnemyCopier : public EnemyWave {
public:
    EnemyCopier() = default;
    explicit EnemyCopier(const rapidjson::Value& wave);
    NPC* createNpc() override;

    int activeDis = 0;
    Pair copyTime{};  // ms: minimum, maximum
    int copyNumber = 0;
};
