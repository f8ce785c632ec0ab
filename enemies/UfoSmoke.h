#pragma once
// One exhaust puff of the item carrier: a smoke sprite that drifts, spins,
// grows from 0.8 and fades out on the scaled battle time
// (LogicTimer::currentPassS), then removes itself; it lives just under 1 s.
// Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class UfoSmoke : public engine::Sprite, public LogicTimer {
public:
    // "bullet_b_smoke.png", set by NpcItemUfo::preloadStyles.
    static engine::RefPtr<engine::SpriteFrame>& smokeFrame;

    // Null when there is no smoke frame.
    static UfoSmoke* create();

    bool init() override;
    void update(float) override;

    float spinSpeed = 0;  // degrees per second
    float alpha = 255;
    engine::Vec2 drift;  // px/s

protected:
    UfoSmoke() = default;
};
