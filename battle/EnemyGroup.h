#pragma once
// "group" waves: commanders with their soldier rings.

#include "battle/EnemyWave.h"

class EnemyGroup : public EnemyWave {
public:
    EnemyGroup() = default;
    explicit EnemyGroup(const rapidjson::Value& wave);
    NPC* createNpc() override;

    bool circle0 = false;
    bool circle1 = false;
    float childHp = 0;
};
