#pragma once
// The aim of a player sweeping the field with one held finger: a point
// 420 px from the gun pivot (320, 143), swinging 25 degrees either side of
// straight up and, every fourth swing, 50 degrees (for enemies that came
// low at the sides). One swing takes about 105 frames. The desktop battle
// script (assets/scripts/battle.touch) moves along the same path, one move
// every 3 frames.

#include <cmath>

#include "engine/Geometry.h"

namespace holdline_test {

// Where the finger is on sweep frame `frame` (from 0).
inline engine::Vec2 aimSweepPoint(int frame) {
    constexpr float kPi = 3.14159265f;
    constexpr float kPhasePerFrame = 0.06f;
    const float phase = static_cast<float>(frame) * kPhasePerFrame;
    const int swing = static_cast<int>(phase / (2 * kPi));
    const float amplitude = (swing % 4 == 3 ? 50.f : 25.f) * kPi / 180.f;
    const float angle = amplitude * std::sin(phase);
    return engine::Vec2(320.f + 420.f * std::sin(angle), 143.f + 420.f * std::cos(angle));
}

}  // namespace holdline_test
