#include "bosses/NpcBoss17.h"

#include <new>

NpcBoss17* NpcBoss17::create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             float shootSpeed0, float shootSpeed1, float shootSpeed2, float childHp,
                             const std::array<float, 4>& childWeapon) {
    auto* npc = new (std::nothrow) NpcBoss17;
    if (npc) {
        npc->countsAsEnemy = false;  // its wave makes the boss it creates count
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->skin = skin;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->shootSpeed0 = shootSpeed0;
        npc->shootSpeed1 = shootSpeed1;
        npc->shootSpeed2 = shootSpeed2;
        npc->childHp = childHp;
        npc->childWeapon = &childWeapon;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
