#pragma once
// Boss 13, in its least form: it keeps what its wave hands to create (pairs
// and factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss13 : public NPC {
public:
    static NpcBoss13* create(float hp, float damage, float childDamage, float speed,
                             const std::array<int, 2>& actionTime0, const std::array<int, 2>& actionTime1,
                             const std::array<int, 2>& actionTime2, float childHp, float blockDamage,
                             const std::array<float, 4>& childWeapon, const std::array<int, 2>& attackType, bool last);
    static void preloadStyles() { styleCalls.preload(); }
    static void removeStyles() { styleCalls.remove(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float damage = 0;
    float childDamage = 0;
    float speed = 0;
    const std::array<int, 2>* actionTime0 = nullptr;
    const std::array<int, 2>* actionTime1 = nullptr;
    const std::array<int, 2>* actionTime2 = nullptr;
    float childHp = 0;
    float blockDamage = 0;
    const std::array<float, 4>* childWeapon = nullptr;
    const std::array<int, 2>* attackType = nullptr;
    bool last = false;  // passed as true by the wave

protected:
    NpcBoss13() = default;
};
