#include "bosses/NpcBoss6.h"

#include <new>

NpcBoss6* NpcBoss6::create(float hp, float damage, float speed, float childHp, float childDamage,
                           const std::array<float, 4>& childWeapon, const std::array<int, 2>& attackTime0,
                           const std::array<int, 2>& attackTime1, const std::array<int, 2>& attackTime2,
                           const std::array<int, 2>& defenceTime0, const std::array<int, 2>& defenceTime1,
                           const std::array<int, 2>& defenceTime2, const std::array<int, 2>& dashTime,
                           float blockDamage) {
    auto* npc = new (std::nothrow) NpcBoss6;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->childHp = childHp;
        npc->childDamage = childDamage;
        npc->childWeapon = &childWeapon;
        npc->attackTime0 = &attackTime0;
        npc->attackTime1 = &attackTime1;
        npc->attackTime2 = &attackTime2;
        npc->defenceTime0 = &defenceTime0;
        npc->defenceTime1 = &defenceTime1;
        npc->defenceTime2 = &defenceTime2;
        npc->dashTime = &dashTime;
        npc->blockDamage = blockDamage;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
