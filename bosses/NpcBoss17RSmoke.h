#pragma once
// A smoke puff of boss 17's bullet trail: reddish to orange, it drifts,
// spins, swells from a fifth of its size and fades out in about 0.5 s of
// the battle's scaled time, then removes itself. Not an enemy. Main thread
// only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class NpcBoss17RSmoke : public engine::Sprite, public LogicTimer {
public:
    // A puff of boss 17's trail frame. Null when the frame is missing.
    static NpcBoss17RSmoke* create();

    bool init() override;
    void motionStep(float dt);

    float spinSpeed = 0;  // degrees per second
    float alpha = 255;    // opacity
    engine::Vec2 drift;   // px/s

protected:
    NpcBoss17RSmoke() = default;
};
