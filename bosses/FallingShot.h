#pragma once
// The falling shot of the sprite boss template (bosses 11, 21, 14 and 15):
// a shot whose body is drawn bodyHeight px above its position, falling
// straight down at 600 px/s. Below y 0 it costs the player its damage once,
// with a world shake, and bursts, as it does when shot down (BossShot).
// Bullets hit it in a box of 24 px to either side, from boxBottom to boxTop
// above its position (bounds included). Main thread only, apart from
// checkBullethit (see NPC).

#include "bosses/BossShot.h"

class FallingShot : public BossShot {
public:
    bool checkBullethit(const engine::Vec2& point) override;
    // One frame of the fall; false once it has landed (and burst).
    bool fallStep(float dt);
    void motionStep(float dt) { fallStep(dt); }

    float fallSpeed = 600;  // px/s
    float bodyHeight = 0;   // px
    float boxBottom = 0, boxTop = 0;

protected:
    FallingShot() = default;
    // The shot's init: its body at bodyHeight, its box, the fall as its step.
    bool initFalling(int enemyId, engine::SpriteFrame* frame, float hp, float damage, float bodyHeight,
                     float boxBottom, float boxTop);
};
