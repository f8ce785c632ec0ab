#include "bosses/NpcBoss19.h"

#include <new>

NpcBoss19* NpcBoss19::create(float hp, float damage, float speed, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             const std::array<int, 2>& attackType0, const std::array<int, 2>& attackType1,
                             const std::array<int, 2>& attackType2, float blockerHp,
                             const std::array<float, 4>& blockerWeapon, float sideHp,
                             const std::array<float, 4>& sideWeapon, float rocketHp,
                             const std::array<float, 4>& rocketWeapon, float rocketDamage) {
    auto* npc = new (std::nothrow) NpcBoss19;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->attackType0 = &attackType0;
        npc->attackType1 = &attackType1;
        npc->attackType2 = &attackType2;
        npc->blockerHp = blockerHp;
        npc->blockerWeapon = &blockerWeapon;
        npc->sideHp = sideHp;
        npc->sideWeapon = &sideWeapon;
        npc->rocketHp = rocketHp;
        npc->rocketWeapon = &rocketWeapon;
        npc->rocketDamage = rocketDamage;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
