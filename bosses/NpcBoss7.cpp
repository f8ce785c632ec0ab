#include "bosses/NpcBoss7.h"

#include <new>

NpcBoss7* NpcBoss7::create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                           const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2, float childHp,
                           const std::array<float, 4>& childWeapon, float standY) {
    auto* npc = new (std::nothrow) NpcBoss7;
    if (npc) {
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->skin = skin;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->childHp = childHp;
        npc->childWeapon = &childWeapon;
        npc->standY = standY;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
