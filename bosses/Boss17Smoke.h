#pragma once
// One of the smoke clouds boss 17 hides in: it drifts sideways at a steady
// speed and fades in and out over its life (opacity 255 sin(pi age / life)),
// then removes itself. It runs on the battle's scaled frame time, so slow
// motion slows it. Not an enemy. Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class Boss17Smoke : public engine::Sprite, public LogicTimer {
public:
    // A cloud of frame living lifeSpan s and drifting driftSpeed px/s
    // (positive: to the right), standing on its anchor (0.5, 0), opacity 0,
    // its update on. Null without a frame or a positive life.
    static Boss17Smoke* create(engine::SpriteFrame* frame, float lifeSpan, float driftSpeed);

    void update(float dt) override;

    float age = 0;        // s
    float pulseRate = 0;  // radians per second
    float lifeSpan = 0;   // s
    float driftSpeed = 0;  // px/s

protected:
    Boss17Smoke() = default;
};
