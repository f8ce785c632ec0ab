#pragma once
// "boss10" waves: boss 10. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss10 : public EnemyWave {
public:
    EnemyBoss10() = default;
    explicit EnemyBoss10(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Pair attackType0{};
    Pair attackType1{};
    Pair attackType2{};
    float hitSpeed = 0;
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    float childDamage = 0;
};
