/*
 * Declares a wave that overrides createNpc and adds no settings.
 */
#pragma once
// "titan" waves: titans.

#include "battle/EnemyWave.h"

class EnemyTitan : public EnemyWave {
public:
    EnemyTitan() = default;
    explicit EnemyTitan(const rapidjson::Value& wave);
    NPC* createNpc() override;
};
