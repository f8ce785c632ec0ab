#pragma once
// A smoke puff behind a boss rocket (boss 8's, 19's and 15's): a small
// spinning sprite of a smoke frame, tinted orange to yellow (boss 15's:
// red to blue through purple), that drifts at
// a random velocity, grows and fades until its opacity is gone, then
// removes itself. Its drift follows the battle clock; the class says
// whether the growth, the spin and the fade do too (boss 19) or follow
// the logic clock, which slow motion does not slow (boss 8). Not an
// enemy. Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class BossPuff : public engine::Sprite, public LogicTimer {
public:
    struct Values {
        float startScale = 0.5f;
        float growth = 0.8f;   // scale per second
        float fading = 256;    // opacity per second
        bool ratesOnBattleClock = false;
        bool colourFirst = false;  // tinted before it is scaled and turned
        bool purple = false;       // (0..255, 0, 128..255) instead of (255, 0..255, 0)
    };

    void motionStep(float dt);

    float spinSpeed = 0;  // deg/s
    float fadeAlpha = 255;
    engine::Vec2 drift;  // px/s

protected:
    BossPuff() = default;
    bool initPuff(const Values& values, engine::SpriteFrame* frame);

    const Values* _values = nullptr;
};
