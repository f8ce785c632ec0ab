#include "enemies/NpcTrain.h"

#include <new>

NpcTrain* NpcTrain::create(float speed, int bodyNumber, float damage, int rushY) {
    auto* npc = new (std::nothrow) NpcTrain;
    if (npc) {
        npc->speed = speed;
        npc->bodyNumber = bodyNumber;
        npc->damage = damage;
        npc->rushY = rushY;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
