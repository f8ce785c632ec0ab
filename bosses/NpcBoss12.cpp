#include "bosses/NpcBoss12.h"

#include <new>

NpcBoss12* NpcBoss12::create(float hp, float damage, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             float childHp, const std::array<float, 4>& childWeapon, float dizzyDamage,
                             float dizzyDamageScaled) {
    auto* npc = new (std::nothrow) NpcBoss12;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->childHp = childHp;
        npc->childWeapon = &childWeapon;
        npc->dizzyDamage = dizzyDamage;
        npc->dizzyDamageScaled = dizzyDamageScaled;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
