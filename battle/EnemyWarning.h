#pragma once
// "warning" waves, the boss warning: runs _warning_step once, which the battle
// binds to the HUD's warning. They spawn nothing: the event runs in the wave's
// first step, which finishes it, once per start.

#include <functional>

#include "battle/EnemyWave.h"

class EnemyWarning : public EnemyWave {
public:
    // What the warning shows; does nothing until the battle binds it.
    static inline std::function<void()> _warning_step = [] {};

    EnemyWarning() = default;
    explicit EnemyWarning(const rapidjson::Value& wave);
    void stepWarning(float dt);
};
