#include "bosses/NpcBoss1.h"

#include <new>

NpcBoss1* NpcBoss1::create(float hp, float damage, float speed, const std::array<int, 2>& actionTime0,
                           const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2, float childHp,
                           float childSpeed, const std::array<float, 4>& childWeapon,
                           const std::array<int, 2>& attackType, const std::array<int, 2>& eggTime) {
    auto* npc = new (std::nothrow) NpcBoss1;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->childHp = childHp;
        npc->childSpeed = childSpeed;
        npc->childWeapon = &childWeapon;
        npc->attackType = &attackType;
        npc->eggTime = &eggTime;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
