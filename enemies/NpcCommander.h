#pragma once
// A commander that brings its ring soldiers, in its least form: it keeps what
// its wave hands to create and counts the loads of its styles. The enemy core
// gives it its behaviour and art.

#include "enemies/NPC.h"

class NpcCommander : public NPC {
public:
    static NpcCommander* create(int skin, bool circle0, bool circle1, float speed, float hp, float damage,
                                float childHp, float reserved);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    int skin = 0;
    bool circle0 = false;
    bool circle1 = false;
    float speed = 0;
    float hp = 0;
    float damage = 0;
    float childHp = 0;
    float reserved = 0;  // passed as 0 by the wave

protected:
    NpcCommander() = default;
};
