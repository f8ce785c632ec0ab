/*
 * Declares a wave with two whole-number settings of its own, both 0 by default.
 */
#pragma once
// "train" waves: trains.

#include "battle/EnemyWave.h"

class EnemyTrain : public EnemyWave {
public:
    EnemyTrain() = default;
    explicit EnemyTrain(const rapidjson::Value& wave);
    NPC* createNpc() override;

    int bodyNumber = 0;
    int rushY = 0;
};
