#include "bosses/NpcBoss10.h"

#include <new>

NpcBoss10* NpcBoss10::create(float hp, float damage, float childDamage, float speed,
                             const std::array<int, 2>& actionTime0, const std::array<int, 2>& actionTime1,
                             const std::array<int, 2>& actionTime2, const std::array<int, 2>& attackType0,
                             const std::array<int, 2>& attackType1, const std::array<int, 2>& attackType2,
                             float childHp, const std::array<float, 4>& childWeapon, float hitSpeed) {
    auto* npc = new (std::nothrow) NpcBoss10;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->childDamage = childDamage;
        npc->speed = speed;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->attackType0 = &attackType0;
        npc->attackType1 = &attackType1;
        npc->attackType2 = &attackType2;
        npc->childHp = childHp;
        npc->childWeapon = &childWeapon;
        npc->hitSpeed = hitSpeed;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
