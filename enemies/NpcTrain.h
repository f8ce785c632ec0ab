#pragma once
// The train hazard, in its least form: it keeps what its wave hands to create
// and counts the loads of its styles. The enemy core gives it its behaviour
// and art.

#include "enemies/NPC.h"

class NpcTrain : public NPC {
public:
    static NpcTrain* create(float speed, int bodyNumber, float damage, int rushY);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    float speed = 0;
    int bodyNumber = 0;
    float damage = 0;
    int rushY = 0;

protected:
    NpcTrain() = default;
};
