#include "enemies/NpcItemUfo.h"

#include <new>

NpcItemUfo* NpcItemUfo::create(float stayTime, float speed, float switchTime, int itemType0, int itemType1,
                               int itemType2) {
    auto* npc = new (std::nothrow) NpcItemUfo;
    if (npc) {
        npc->countsAsEnemy = false;  // no enemy
        npc->stayTime = stayTime;
        npc->speed = speed;
        npc->switchTime = switchTime;
        npc->itemType0 = itemType0;
        npc->itemType1 = itemType1;
        npc->itemType2 = itemType2;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
