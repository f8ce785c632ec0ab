#include "bosses/NpcBoss11.h"

#include <new>

NpcBoss11* NpcBoss11::create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             float childHp, float childDamage, const std::array<float, 4>& childWeapon,
                             const std::array<int, 2>& childActionTime) {
    auto* npc = new (std::nothrow) NpcBoss11;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->skin = skin;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->childHp = childHp;
        npc->childDamage = childDamage;
        npc->childWeapon = &childWeapon;
        npc->childActionTime = &childActionTime;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
