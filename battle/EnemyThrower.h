/*
 * Declares the wave that holds the throwers' extra settings between reading the level and
 * spawning.
 */
#pragma once
// "thrower" waves: throwers.

#include "battle/EnemyWave.h"

class EnemyThrower : public EnemyWave {
public:
    EnemyThrower() = default;
    explicit EnemyThrower(const rapidjson::Value& wave);
    NPC* createNpc() override;

    int activeDis = 0;
    Pair attackTime{};  // ms: minimum, maximum
    float itemHp = 0;
    float itemSpeed = 0;
};
