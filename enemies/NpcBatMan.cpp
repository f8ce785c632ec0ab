#include "enemies/NpcBatMan.h"

#include <new>

NpcBatMan* NpcBatMan::create(float hp, float speed, float damage, const std::array<int, 2>& actionTime,
                             const std::array<int, 2>& holdTime, const std::array<int, 2>& attackDefence,
                             int childNumber, float childHp, float childSpeed) {
    auto* npc = new (std::nothrow) NpcBatMan;
    if (npc) {
        npc->hp = hp;
        npc->speed = speed;
        npc->damage = damage;
        npc->actionTime = &actionTime;
        npc->holdTime = &holdTime;
        npc->attackDefence = &attackDefence;
        npc->childNumber = childNumber;
        npc->childHp = childHp;
        npc->childSpeed = childSpeed;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
