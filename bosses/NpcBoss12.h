#pragma once
// Boss 12, in its least form: it keeps what its wave hands to create (pairs
// and factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss12 : public NPC {
public:
    static NpcBoss12* create(float hp, float damage, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             float childHp, const std::array<float, 4>& childWeapon, float dizzyDamage,
                             float dizzyDamageScaled);
    static void preloadStyles() { styleCalls.preload(); }
    static void removeStyles() { styleCalls.remove(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float damage = 0;
    const std::array<int, 2>* actionTime0 = nullptr;
    const std::array<int, 2>* actionTime1 = nullptr;
    const std::array<int, 2>* actionTime2 = nullptr;
    float childHp = 0;
    const std::array<float, 4>* childWeapon = nullptr;
    float dizzyDamage = 0;
    float dizzyDamageScaled = 0;  // "DizzyDamage" / 1000

protected:
    NpcBoss12() = default;
};
