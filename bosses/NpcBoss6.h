#pragma once
// Boss 6, in its least form: it keeps what its wave hands to create (pairs and
// factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss6 : public NPC {
public:
    static NpcBoss6* create(float hp, float damage, float speed, float childHp, float childDamage,
                            const std::array<float, 4>& childWeapon, const std::array<int, 2>& attackTime0,
                            const std::array<int, 2>& attackTime1, const std::array<int, 2>& attackTime2,
                            const std::array<int, 2>& defenceTime0, const std::array<int, 2>& defenceTime1,
                            const std::array<int, 2>& defenceTime2, const std::array<int, 2>& dashTime,
                            float blockDamage);
    static void preloadStyles() { styleCalls.preload(); }
    static void removeStyles() { styleCalls.remove(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float damage = 0;
    float speed = 0;
    float childHp = 0;
    float childDamage = 0;
    const std::array<float, 4>* childWeapon = nullptr;
    const std::array<int, 2>* attackTime0 = nullptr;
    const std::array<int, 2>* attackTime1 = nullptr;
    const std::array<int, 2>* attackTime2 = nullptr;
    const std::array<int, 2>* defenceTime0 = nullptr;
    const std::array<int, 2>* defenceTime1 = nullptr;
    const std::array<int, 2>* defenceTime2 = nullptr;
    const std::array<int, 2>* dashTime = nullptr;
    float blockDamage = 0;

protected:
    NpcBoss6() = default;
};
