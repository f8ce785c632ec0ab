#pragma once
// The item carrier, in its least form: it keeps what its wave hands to create
// and counts the loads of its styles. The enemy core gives it its behaviour
// and art.

#include <functional>
#include <utility>

#include "enemies/NPC.h"

class NpcItemUfo : public NPC {
public:
    // What the HUD runs with the kind of a collected item; empty until the
    // HUD sets it.
    static inline std::function<void(int)> _skill_call_back;
    static void setItemCall(std::function<void(int)> call) { _skill_call_back = std::move(call); }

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
