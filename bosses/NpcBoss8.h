#pragma once
// Boss 8, in its least form: it keeps what its wave hands to create (pairs and
// factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss8 : public NPC {
public:
    static NpcBoss8* create(float hp, float damage, float speed, const std::array<int, 2>& actionTime0,
                            const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                            const std::array<int, 2>& attackType0, const std::array<int, 2>& attackType1,
                            const std::array<int, 2>& attackType2, float blockerHp,
                            const std::array<float, 4>& blockerWeapon, float sideHp,
                            const std::array<float, 4>& sideWeapon, float rocketHp,
                            const std::array<float, 4>& rocketWeapon, float rocketDamage);
    static void preloadStyles() { styleCalls.preload(); }
    static void removeStyles() { styleCalls.remove(); }
    static inline StyleCalls styleCalls;

    float hp = 0;
    float damage = 0;
    float speed = 0;
    const std::array<int, 2>* actionTime0 = nullptr;
    const std::array<int, 2>* actionTime1 = nullptr;
    const std::array<int, 2>* actionTime2 = nullptr;
    const std::array<int, 2>* attackType0 = nullptr;
    const std::array<int, 2>* attackType1 = nullptr;
    const std::array<int, 2>* attackType2 = nullptr;
    float blockerHp = 0;
    const std::array<float, 4>* blockerWeapon = nullptr;
    float sideHp = 0;
    const std::array<float, 4>* sideWeapon = nullptr;
    float rocketHp = 0;
    const std::array<float, 4>* rocketWeapon = nullptr;
    float rocketDamage = 0;

protected:
    NpcBoss8() = default;
};
