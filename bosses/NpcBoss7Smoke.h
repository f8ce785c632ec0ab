#pragma once
// A puff of boss 7's smoking rocket: the rocket smoke frame at half size,
// spinning and drifting at random, growing and fading on the logic clock
// (a little under one second), drifting on the scaled one. Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class NpcBoss7Smoke : public engine::Sprite, public LogicTimer {
public:
    static NpcBoss7Smoke* create();

    bool init() override;
    void motionStep(float dt);

    float spinSpeed = 0;  // degrees per second
    float alpha = 255;
    engine::Vec2 drift;  // px/s

protected:
    NpcBoss7Smoke() = default;
    ~NpcBoss7Smoke() override = default;
};
