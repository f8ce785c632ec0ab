#pragma once
// "boss20" waves: boss 20. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss20 : public EnemyWave {
public:
    EnemyBoss20() = default;
    explicit EnemyBoss20(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};                 // ms: minimum, maximum
    Pair actionTime1{};                 // ms: minimum, maximum
    Pair actionTime2{};                 // ms: minimum, maximum
    std::array<float, 3> shootSpeed{};  // "ShootSpeed0" to "ShootSpeed2": seconds between shots
    float childHp = 0;
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    float childSpeed = 0;
    float childDamage = 0;
    int childNumber = 0;
    float healHp = 0;
};
