/*
 * Declares a wave whose settings all come from the base class.
 */
#pragma once
// "normal" waves: walkers.

#include "battle/EnemyWave.h"

class EnemyNormal : public EnemyWave {
public:
    EnemyNormal() = default;
    explicit EnemyNormal(const rapidjson::Value& wave);
    NPC* createNpc() override;
};
