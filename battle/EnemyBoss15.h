#pragma once
// "boss15" waves: boss 15. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss15 : public EnemyWave {
public:
    EnemyBoss15() = default;
    explicit EnemyBoss15(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};                  // ms: minimum, maximum
    Pair actionTime1{};                  // ms: minimum, maximum
    Pair actionTime2{};                  // ms: minimum, maximum
    std::array<float, 2> shootSpeed0{};  // seconds between shots
    std::array<float, 2> shootSpeed1{};  // seconds between shots
    std::array<float, 2> shootSpeed2{};  // seconds between shots
};
