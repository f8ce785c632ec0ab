/*
 * Declares a wave kind that adds no fields, only its createNpc.
 */
#pragma once
// "civilian" waves: civilians.

#include "battle/EnemyWave.h"

class EnemyCivilian : public EnemyWave {
public:
    EnemyCivilian() = default;
    explicit EnemyCivilian(const rapidjson::Value& wave);
    NPC* createNpc() override;
};
