#pragma once
// "boss6" waves: boss 6. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss6 : public EnemyWave {
public:
    EnemyBoss6() = default;
    explicit EnemyBoss6(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    float childDamage = 0;
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    Pair attackTime0{};   // ms: minimum, maximum
    Pair attackTime1{};   // ms: minimum, maximum
    Pair attackTime2{};   // ms: minimum, maximum
    Pair defenceTime0{};  // ms: minimum, maximum
    Pair defenceTime1{};  // ms: minimum, maximum
    Pair defenceTime2{};  // ms: minimum, maximum
    Pair dashTime{};      // ms: minimum, maximum
    float blockDamage = 0;
};
