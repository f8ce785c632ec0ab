#pragma once
// "boss14" waves: boss 14. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss14 : public EnemyWave {
public:
    EnemyBoss14() = default;
    explicit EnemyBoss14(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
};
