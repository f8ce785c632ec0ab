#pragma once
// The fury laser: a beam standing on screen x 320, rising over the whole
// field, that lives 5 battle seconds and every 0.15 battle seconds (from
// 0.1 s on) hits every enemy whose published position lies within 128 px
// plus its hit radius of x 320, wherever the beam itself is drawn. At most
// one pass runs per frame; a late frame is caught up over the next ones.
// Hits count as the player's, with weapon id -1. The beam goes as soon as
// the battle clock stops.
//
// Main thread only. A pass collects its victims under the enemy registry's
// lock (retaining each) and deals the hits after letting go of it.

#include "app/LogicTimer.h"
#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class CrazyLaser : public engine::Sprite, public LogicTimer {
public:
    static CrazyLaser* create();
    static constexpr const char* kEffectName = "Crazy_gun_shoot_effect";
    static constexpr float kHalfWidth = 128;
    static constexpr float kFirstHit = 0.1f, kHitEvery = 0.15f, kLife = 5;
    static constexpr int kNumberZ = 1250;
    // The beam's two frames, looping without end.
    static engine::RefPtr<engine::Animation> _shoot_effect;
    // Builds _shoot_effect from the cached frames and registers it.
    static void preloadLaser();

    bool init() override;
    void stepLooper(float dt);
    // One hit pass.
    void attackStep();

    float elapsed = 0;
    float nextHitTime = kFirstHit;
    float damage = 0;
    int passes = 0;  // hit passes so far

protected:
    CrazyLaser() = default;
    ~CrazyLaser() override = default;
};
