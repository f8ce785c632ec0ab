#pragma once
// Boss 17, in its least form: it keeps what its wave hands to create (pairs
// and factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss17 : public NPC {
public:
    static NpcBoss17* create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             float shootSpeed0, float shootSpeed1, float shootSpeed2, float childHp,
                             const std::array<float, 4>& childWeapon);
    static void preloadStyles() { styleCalls.preload(); }
    static void removeStyles() { styleCalls.remove(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float damage = 0;
    float speed = 0;
    int skin = 0;
    const std::array<int, 2>* actionTime0 = nullptr;
    const std::array<int, 2>* actionTime1 = nullptr;
    const std::array<int, 2>* actionTime2 = nullptr;
    float shootSpeed0 = 0;
    float shootSpeed1 = 0;
    float shootSpeed2 = 0;
    float childHp = 0;
    const std::array<float, 4>* childWeapon = nullptr;

protected:
    NpcBoss17() = default;
};
