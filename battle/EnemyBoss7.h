#pragma once
// "boss7" waves: boss 7. The boss's art is loaded when the level is read and
// released when the wave is removed.

#include "battle/EnemyWave.h"

class EnemyBoss7 : public EnemyWave {
public:
    EnemyBoss7() = default;
    explicit EnemyBoss7(const rapidjson::Value& wave);
    NPC* createNpc() override;
    void onRemove() override;

    float childHp = 0;
    Pair actionTime0{};    // ms: minimum, maximum
    Pair actionTime1{};    // ms: minimum, maximum
    Pair actionTime2{};    // ms: minimum, maximum
    float childSpeed = 0;  // read, not passed on
    Factors childWeapon{1.f, 1.f, 1.f, 1.f};
    float standY = 0;
};
