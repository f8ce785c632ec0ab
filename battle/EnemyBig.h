/*
 * Declares a wave that adds no settings of its own to EnemyWave.
 */
#pragma once
// "big" waves: big walkers.

#include "battle/EnemyWave.h"

class EnemyBig : public EnemyWave {
public:
    EnemyBig() = default;
    explicit EnemyBig(const rapidjson::Value& wave);
    NPC* createNpc() override;
};
