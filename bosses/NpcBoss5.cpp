#include "bosses/NpcBoss5.h"

#include <new>

NpcBoss5* NpcBoss5::create(float hp, float damage, float speed, float childHp, const std::array<int, 2>& actionTime0,
                           const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                           const std::array<int, 2>& attackType, int childNumber, float childSpeed, float childDamage,
                           float blockDamage) {
    auto* npc = new (std::nothrow) NpcBoss5;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->childHp = childHp;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->attackType = &attackType;
        npc->childNumber = childNumber;
        npc->childSpeed = childSpeed;
        npc->childDamage = childDamage;
        npc->blockDamage = blockDamage;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
