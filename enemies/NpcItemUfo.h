#pragma once
// The item carrier, in its least form: it keeps what its wave hands to create
// and counts the loads of its styles. The enemy core gives it its behaviour
// and art.

#include "enemies/NPC.h"

class NpcItemUfo : public NPC {
public:
    static NpcItemUfo* create(float stayTime, float speed, float switchTime, int itemType0, int itemType1,
                              int itemType2);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    float stayTime = 0;
    float speed = 0;
    float switchTime = 0;
    int itemType0 = 0;
    int itemType1 = 0;
    int itemType2 = 0;

protected:
    NpcItemUfo() = default;
};
