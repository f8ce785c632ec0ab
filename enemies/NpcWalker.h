#pragma once
// A walker, in its least form: it keeps what its wave hands to create and
// counts the loads of its styles. The enemy core gives it its behaviour and
// art.

#include "enemies/NPC.h"

class NpcWalker : public NPC {
public:
    static NpcWalker* create(int skin, float hp, float damage, float speed);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    int skin = 0;
    float hp = 0;
    float damage = 0;
    float speed = 0;

protected:
    NpcWalker() = default;
};
