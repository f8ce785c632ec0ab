#include "bosses/NpcBoss4.h"

#include <new>

NpcBoss4* NpcBoss4::create(float hp, float damage, float speed, const std::array<int, 2>& actionTime0,
                           const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                           const std::array<int, 2>& attackType, float blockDamage) {
    auto* npc = new (std::nothrow) NpcBoss4;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->attackType = &attackType;
        npc->blockDamage = blockDamage;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
