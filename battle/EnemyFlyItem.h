#pragma once
// "flyitem" waves: item carriers.

#include "battle/EnemyWave.h"

class EnemyFlyItem : public EnemyWave {
public:
    EnemyFlyItem() = default;
    explicit EnemyFlyItem(const rapidjson::Value& wave);
    NPC* createNpc() override;

    float stayTime = 0;             // seconds
    float switchTime = 0;           // seconds
    std::array<int, 4> itemType{};  // the fourth part is not passed on

protected:
    // The item carrier is no enemy.
    bool spawnCountsAsEnemy() const override { return false; }
};
