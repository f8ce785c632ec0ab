#include "enemies/NpcTitan.h"

#include <new>

NpcTitan* NpcTitan::create(int skin, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcTitan;
    if (npc) {
        npc->skin = skin;
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
