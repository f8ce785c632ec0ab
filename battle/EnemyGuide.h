#pragma once
// "guide" waves, a tutorial request: asks the scene's tutorial overlay to run
// step "Id", and cuts the held touch when it starts. They spawn nothing: the
// event runs in the wave's first step, which finishes it, once per start.

#include "battle/EnemyWave.h"

class EnemyGuide : public EnemyWave {
public:
    EnemyGuide() = default;
    explicit EnemyGuide(const rapidjson::Value& wave);
    void stepGuide(float dt);

    int id = 0;
};
