#pragma once
// "boss17" waves: boss 17. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss17 : public EnemyWave {
public:
    EnemyBoss17() = default;
    explicit EnemyBoss17(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};     // ms: minimum, maximum
    Pair actionTime1{};     // ms: minimum, maximum
    Pair actionTime2{};     // ms: minimum, maximum
    float shootSpeed0 = 0;  // seconds between shots
    float shootSpeed1 = 0;  // seconds between shots
    float shootSpeed2 = 0;  // seconds between shots
    float childHp = 0;
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
};
