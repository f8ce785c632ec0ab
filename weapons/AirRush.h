#pragma once
// The air strike: a plane climbs up the middle of the screen at 1080 px per
// battle second from 360 px below it and, each time it passes one of the
// heights 640, 832, ..., 1984 (192 px apart), drops a volley of two blasts,
// one over the left third and one over the right third of the field, on
// the rows y 240, 360, ..., 1080 (each within 40 px). Eight volleys, 16
// blasts, at most one volley a frame; the plane goes with the last one.
// Each blast deals the best rocket power of the player's guns, at least
// 700, to every enemy within 140 px plus its hit radius.
//
// It sits in the battle's world holder (origin at the screen point
// (320, 480)); the plane is drawn at the screen point (320, y) for the
// node's own y. The blasts go to the world batch and live on by
// themselves. Main thread only; the blasts have their own workers.

#include "weapons/RocketGun.h"

namespace engine {
class Node;
}

class AirRush : public RocketGun {
public:
    // One strike in parent (the world holder) at z 20; nothing when it
    // cannot be made.
    static void ActiveOnce(engine::Node* parent);

    static constexpr float kClimb = 1080;  // px per battle second
    static constexpr float kStartY = -360;
    static constexpr float kFirstTrigger = 640, kTriggerStep = 192;
    static constexpr float kFirstRow = 240, kRowStep = 120;
    static constexpr int kJitter = 40;
    static constexpr int kVolleys = 8;
    static constexpr float kLeastDamage = 700, kRadius = 140;
    static constexpr int kZ = 20;

    bool init() override;
    void airRushStep(float dt);

    int volleyCount = 0;
    engine::RefPtr<engine::Texture2D> blastTexture;

protected:
    AirRush() = default;
    ~AirRush() override = default;
};
