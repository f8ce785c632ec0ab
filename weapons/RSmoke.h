#pragma once
// One puff of a flying rocket's smoke trail: Rocket::smokeFrame at a fifth
// of its size, spinning and drifting at random, growing by 1.6 a second and
// fading by 512 opacity a second on the battle's scaled time, so it lives
// about half a battle second. Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class RSmoke : public engine::Sprite, public LogicTimer {
public:
    static RSmoke* create();

    static constexpr float kStartScale = 0.2f;
    static constexpr float kGrowth = 1.6f;  // scale per second
    static constexpr float kFade = 512;     // opacity per second

    float spin = 0;  // degrees per second
    float opacityValue = 255;
    float velocityX = 0, velocityY = 0;

    bool init() override;
    void smokeStep(float dt);

protected:
    RSmoke() = default;
    ~RSmoke() override = default;
};
