#pragma once
// "factoryboard" waves, factory belts: hands the map the speeds of its three
// moving belts. They spawn nothing: the event runs in the wave's first step,
// which finishes it, once per start.

#include "battle/EnemyWave.h"

class EnemyFactoryBoard : public EnemyWave {
public:
    EnemyFactoryBoard() = default;
    explicit EnemyFactoryBoard(const rapidjson::Value& wave);
    void stepFactoryBoard(float dt);

    std::array<float, 3> boardSpeed{};  // "BoardSpeed0" to "BoardSpeed2"
};
