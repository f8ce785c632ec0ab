#include "bosses/NpcBoss9.h"

#include <new>

NpcBoss9* NpcBoss9::create(float hp, float damage, float childDamage, float speed,
                           const std::array<int, 2>& actionTime0, const std::array<int, 2>& actionTime1,
                           const std::array<int, 2>& actionTime2, float childHp, float blockDamage,
                           const std::array<float, 4>& childWeapon, const std::array<int, 2>& attackType, bool last) {
    auto* npc = new (std::nothrow) NpcBoss9;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->childDamage = childDamage;
        npc->speed = speed;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->childHp = childHp;
        npc->blockDamage = blockDamage;
        npc->childWeapon = &childWeapon;
        npc->attackType = &attackType;
        npc->last = last;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
