#include "enemies/NpcStander.h"

#include <new>

NpcStander* NpcStander::create(int skin, float hp, float speed, float damage, int activeDis, float copyTimeMin,
                               float copyTimeMax, int copyNumber) {
    auto* npc = new (std::nothrow) NpcStander;
    if (npc) {
        npc->skin = skin;
        npc->hp = hp;
        npc->speed = speed;
        npc->damage = damage;
        npc->activeDis = activeDis;
        npc->copyTimeMin = copyTimeMin;
        npc->copyTimeMax = copyTimeMax;
        npc->copyNumber = copyNumber;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
