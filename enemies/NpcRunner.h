#pragma once
// A runner, in its least form: it keeps what its wave hands to create and
// counts the loads of its styles. The enemy core gives it its behaviour and
// art.

#include "enemies/NPC.h"

class NpcRunner : public NPC {
public:
    static NpcRunner* create(int skin, float hp, float damage, float speed);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    int skin = 0;
    float hp = 0;
    float damage = 0;
    float speed = 0;

protected:
    NpcRunner() = default;
};
