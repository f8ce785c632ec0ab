#pragma once
// A thrower, in its least form: it keeps what its wave hands to create and
// counts the loads of its styles. The enemy core gives it its behaviour and
// art.

#include "enemies/NPC.h"

class NpcThrower : public NPC {
public:
    static NpcThrower* create(int skin, float hp, float damage, float speed, int activeDis, int attackTimeMin,
                              int attackTimeMax, float itemHp, float itemSpeed);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    int skin = 0;
    float hp = 0;
    float damage = 0;
    float speed = 0;
    int activeDis = 0;
    int attackTimeMin = 0;
    int attackTimeMax = 0;
    float itemHp = 0;
    float itemSpeed = 0;

protected:
    NpcThrower() = default;
};
