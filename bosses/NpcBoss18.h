#pragma once
// Boss 18, in its least form: it keeps what its wave hands to create (pairs
// and factor sets as pointers into the wave, which outlives it) and counts the
// loads and releases of its styles. The boss's own issue gives it its
// behaviour and art.

#include <array>

#include "enemies/NPC.h"

class NpcBoss18 : public NPC {
public:
    static NpcBoss18* create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             const std::array<float, 2>& shootSpeed0, const std::array<float, 2>& shootSpeed1,
                             const std::array<float, 2>& shootSpeed2);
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
    const std::array<float, 2>* shootSpeed0 = nullptr;
    const std::array<float, 2>* shootSpeed1 = nullptr;
    const std::array<float, 2>* shootSpeed2 = nullptr;

protected:
    NpcBoss18() = default;
};
