#include "enemies/NpcDefenser.h"

#include <new>

NpcDefenser* NpcDefenser::create(int skin, float hp, float damage, float speed, int activeDis, int defenceTimeMin,
                                 int defenceTimeMax, int holdTimeMin, int holdTimeMax) {
    auto* npc = new (std::nothrow) NpcDefenser;
    if (npc) {
        npc->skin = skin;
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->activeDis = activeDis;
        npc->defenceTimeMin = defenceTimeMin;
        npc->defenceTimeMax = defenceTimeMax;
        npc->holdTimeMin = holdTimeMin;
        npc->holdTimeMax = holdTimeMax;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
