#pragma once
// "gameover" waves, a forced defeat: runs _over_step once, the battle's
// defeat. They spawn nothing: the event runs in the wave's first step, which
// finishes it, once per start.

#include <functional>

#include "battle/EnemyWave.h"

class EnemyGameOver : public EnemyWave {
public:
    // The battle's defeat; bound by BattleRunningData::setGameOverCall.
    static inline std::function<void()> _over_step = [] {};

    EnemyGameOver() = default;
    explicit EnemyGameOver(const rapidjson::Value& wave);
    void stepGameOver(float dt);
};
