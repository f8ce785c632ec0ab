#pragma once
// "boss1" waves: boss 1. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss1 : public EnemyWave {
public:
    EnemyBoss1() = default;
    explicit EnemyBoss1(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    Pair actionTime0{};  // ms: minimum, maximum
    Pair actionTime1{};  // ms: minimum, maximum
    Pair actionTime2{};  // ms: minimum, maximum
    float childHp = 0;
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    Pair attackType{};
    Pair eggTime{};  // ms: minimum, maximum
    float childSpeed = 0;
};
