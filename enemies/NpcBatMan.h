#pragma once
// The frame-animated final boss, in its least form: it keeps what its wave
// hands to create (pairs as pointers into the wave, which outlives it) and
// counts the loads of its styles. The enemy core gives it its behaviour and
// art.

#include <array>

#include "enemies/NPC.h"

class NpcBatMan : public NPC {
public:
    static NpcBatMan* create(float hp, float speed, float damage, const std::array<int, 2>& actionTime,
                             const std::array<int, 2>& holdTime, const std::array<int, 2>& attackDefence,
                             int childNumber, float childHp, float childSpeed);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float speed = 0;
    float damage = 0;
    const std::array<int, 2>* actionTime = nullptr;
    const std::array<int, 2>* holdTime = nullptr;
    const std::array<int, 2>* attackDefence = nullptr;
    int childNumber = 0;
    float childHp = 0;
    float childSpeed = 0;

protected:
    NpcBatMan() = default;
};
