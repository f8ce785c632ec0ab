#include "bosses/NpcBoss16.h"

#include <new>

NpcBoss16* NpcBoss16::create(float hp, float damage, float speed, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             const std::array<float, 3>& shootSpeed, float childHp, float childSpeed,
                             const std::array<float, 4>& childWeapon, float childDamage, int childNumber) {
    auto* npc = new (std::nothrow) NpcBoss16;
    if (npc) {
        npc->countsAsEnemy = false;  // its wave makes the boss it creates count
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->shootSpeed = &shootSpeed;
        npc->childHp = childHp;
        npc->childSpeed = childSpeed;
        npc->childWeapon = &childWeapon;
        npc->childDamage = childDamage;
        npc->childNumber = childNumber;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
