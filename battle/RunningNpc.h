#pragma once
// A small background figure of the battle map that wanders between random
// points of an area: it walks to a point at 160 px/s, stands (each frame it
// walks on with a chance of 1 in 31), rocks between -4 and +4 degrees and
// keeps lower figures in front. It shows a ground shadow; the figure is a
// child standing on it. It runs on the battle clock's scaled step, so it
// slows in slow motion and stands while the clock stands. Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class RunningNpc : public engine::Sprite, public LogicTimer {
public:
    static constexpr float kWalkSpeed = 160;  // px/s
    static constexpr float kSwaySpeed = 80;   // degrees/s
    static constexpr float kSwayLimit = 4;    // degrees
    static constexpr int kStandOdds = 30;     // a new walk on a draw of 0 from 0 to this
    static constexpr int kDepthTop = 640;     // z = this - y

    static RunningNpc* create();

    bool init() override;
    void update(float dt) override;

    // Sets the area (corner and size, in the parent's coordinates), puts
    // the figure at a random point of it and starts its first walk.
    void placeIn(float cornerX, float cornerY, int sizeX, int sizeY);
    // A walk to a random point of the area, from where the figure stands.
    // A target on the figure's own place is a walk of no time: it stands
    // and draws again.
    void walkToNewTarget();

    float homeX = 0, homeY = 0;          // corner of the area
    float velocityX = 0, velocityY = 0;  // px/s
    int rangeX = 0, rangeY = 0;          // size of the area
    float swaySpeed = kSwaySpeed;        // degrees/s, kSwaySpeed or -kSwaySpeed
    engine::Sprite* figure = nullptr;    // child
    float walkDuration = 0;              // s the current walk lasts
    float walkTimer = 0;                 // s since it began

protected:
    RunningNpc() = default;
};
