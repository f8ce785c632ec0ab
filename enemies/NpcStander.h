#pragma once
// A shadow copier, in its least form: it keeps what its wave hands to create
// and counts the loads of its styles. The enemy core gives it its behaviour
// and art.

#include "enemies/NPC.h"

class NpcStander : public NPC {
public:
    static NpcStander* create(int skin, float hp, float speed, float damage, int activeDis, float copyTimeMin,
                              float copyTimeMax, int copyNumber);
    static void preloadStyles() { styleCalls.preload(); }
    // Where the copiers' shared health bar went, and how often it was asked for.
    static void viewHP(engine::Node* parent) {
        ++viewHPCalls;
        viewHPParent = parent;
    }
    static inline int viewHPCalls = 0;
    static inline engine::Node* viewHPParent = nullptr;
    static inline StyleCalls styleCalls;

    int skin = 0;
    float hp = 0;
    float speed = 0;
    float damage = 0;
    int activeDis = 0;
    float copyTimeMin = 0;
    float copyTimeMax = 0;
    int copyNumber = 0;

protected:
    NpcStander() = default;
};
