#include "enemies/NpcTaller.h"

#include <new>

NpcTaller* NpcTaller::create(int skin, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcTaller;
    if (npc) {
        npc->skin = skin;
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
