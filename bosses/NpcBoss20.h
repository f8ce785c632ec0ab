#pragma once
// Boss 20, in its least form: it keeps what its wave hands to create (pairs
// and factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss20 : public NPC {
public:
    static NpcBoss20* create(float hp, float damage, float speed, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             const std::array<float, 3>& shootSpeed, float childHp, float childSpeed,
                             const std::array<float, 4>& childWeapon, float childDamage, int childNumber, float healHp);
    static void preloadStyles() { styleCalls.preload(); }
    static void removeStyles() { styleCalls.remove(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float damage = 0;
    float speed = 0;
    const std::array<int, 2>* actionTime0 = nullptr;
    const std::array<int, 2>* actionTime1 = nullptr;
    const std::array<int, 2>* actionTime2 = nullptr;
    const std::array<float, 3>* shootSpeed = nullptr;  // seconds between shots of the three phases
    float childHp = 0;
    float childSpeed = 0;
    const std::array<float, 4>* childWeapon = nullptr;
    float childDamage = 0;
    int childNumber = 0;
    float healHp = 0;

protected:
    NpcBoss20() = default;
};
