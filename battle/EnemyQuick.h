/*
 * Declares a wave that differs from its base by createNpc.
 */
#pragma once
// "quick" waves: runners.

#include "battle/EnemyWave.h"

class EnemyQuick : public EnemyWave {
public:
    EnemyQuick() = default;
    explicit EnemyQuick(const rapidjson::Value& wave);
    NPC* createNpc() override;
};
