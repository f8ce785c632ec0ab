#pragma once
// A smoke puff of the battle map: it drifts along x at a constant speed,
// fades in, stays and fades out, and removes itself when its life is over.
// It runs on the engine's frame time, not the battle clock, so slow motion
// does not slow it. Made by the battle scene's smoke step. Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class WorldBattleSmoke : public engine::Sprite, public LogicTimer {
public:
    // Opacity per second of age (and of time left), capped at full.
    static constexpr float kFadePerSecond = 192;

    // A puff showing frame, life seconds long, drifting speed px/s along x;
    // opacity 0, its update started. Null when the sprite cannot be made.
    static WorldBattleSmoke* create(engine::SpriteFrame* frame, float life, float speed);

    void update(float dt) override;

    float elapsed = 0;    // s since birth
    float remaining = 0;  // s left
    float life = 0;       // s
    float speed = 0;      // px/s along x

protected:
    WorldBattleSmoke() = default;
};
