#pragma once
// A shield bearer, in its least form: it keeps what its wave hands to create
// and counts the loads of its styles. The enemy core gives it its behaviour
// and art.

#include "enemies/NPC.h"

class NpcDefenser : public NPC {
public:
    static NpcDefenser* create(int skin, float hp, float damage, float speed, int activeDis, int defenceTimeMin,
                               int defenceTimeMax, int holdTimeMin, int holdTimeMax);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    int skin = 0;
    float hp = 0;
    float damage = 0;
    float speed = 0;
    int activeDis = 0;
    int defenceTimeMin = 0;
    int defenceTimeMax = 0;
    int holdTimeMin = 0;
    int holdTimeMax = 0;

protected:
    NpcDefenser() = default;
};
