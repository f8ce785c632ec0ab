#pragma once
// "boss19" waves: boss 19. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss19 : public EnemyWave {
public:
    EnemyBoss19() = default;
    explicit EnemyBoss19(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    Pair attackType0{};
    Pair attackType1{};
    Pair attackType2{};
    float blockerHp = 0;
    Factors blockerWeapon{1.f, 1.f, 1.f, 1.f};
    float sideHp = 0;
    Factors sideWeapon{1.f, 1.f, 1.f, 1.f};
    float rocketHp = 0;
    Factors rocketWeapon{1.f, 1.f, 1.f, 1.f};
    float rocketDamage = 0;
};
