#pragma once
// A civilian, in its least form: it keeps what its wave hands to create and
// counts the loads of its styles. Its own issue gives it its behaviour, art
// and rescue; until then the list of rescuable civilians stays empty.

#include <vector>

#include "enemies/NPC.h"

class NpcCivilian : public NPC {
public:
    // The civilians still registered, in registration order; guarded by
    // NPC::npcMutex like NPC::LivingNPCs.
    static std::vector<NpcCivilian*>& allCivilians;
    // Empties allCivilians (battle activation, restart, next level, quit).
    static void resetList();
    static bool haveLivingNpc();
    // Claims a civilian for the rescue flyer; none so far.
    static NpcCivilian* saveAnCivilian() { return nullptr; }

    static NpcCivilian* create(int skin, float hp, float damage, float speed);
    static void preloadStyles() { styleCalls.preload(); }
    static inline StyleCalls styleCalls;

    int skin = 0;
    float hp = 0;
    float damage = 0;
    float speed = 0;

protected:
    NpcCivilian() = default;
};
