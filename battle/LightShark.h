#pragma once
// A light of the battle map that flashes now and then: it fades up to full
// in 0.2 s and back to nothing in 0.2 s, then waits a whole number of
// seconds from 0 to 4 (0: the next frame) before the next flash. The map
// builder gives it its picture, place and parent. Main thread only.

#include "engine/Sprite.h"

class LightShark : public engine::Sprite {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr int kLongestWait = 4;  // s

    // A dark light whose first flash comes after a drawn wait.
    static LightShark* create();

    bool init() override;
    // One flash, then the wait for the next.
    void sharkOnce(float dt);
    void delayShark();

protected:
    LightShark() = default;
};
