#pragma once
// "smoke" waves, scene smoke: hands the map its smoke settings ("Skin" is the
// smoke frame). They spawn nothing: the event runs in the wave's first step,
// which finishes it, once per start.

#include "battle/EnemyWave.h"

class EnemySmoke : public EnemyWave {
public:
    EnemySmoke() = default;
    explicit EnemySmoke(const rapidjson::Value& wave);
    void stepSmoke(float dt);

    int level = 0;
    int timeMin = 0;
    int timeMax = 0;
    int posMin = 0;
    int posMax = 0;
    int moveDis = 0;
};
