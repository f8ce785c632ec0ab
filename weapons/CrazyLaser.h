#pragma once
// The fury laser: so far the beam's art, loaded once per battle by the
// weapon controller's set-up, and a beam node that shows nothing and hits
// nothing. The beam itself comes with the fury weapons.

#include <string>

#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Ref.h"

class CrazyLaser : public engine::Node {
public:
    static CrazyLaser* create();
    static inline int created = 0;  // beams made so far
    static constexpr const char* kEffectName = "Crazy_gun_shoot_effect";
    // The beam's two frames, looping without end.
    static engine::RefPtr<engine::Animation> _shoot_effect;
    // Builds _shoot_effect from the cached frames and registers it.
    static void preloadLaser();
};
