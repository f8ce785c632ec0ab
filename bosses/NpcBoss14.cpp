#include "bosses/NpcBoss14.h"

#include <new>

NpcBoss14* NpcBoss14::create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2) {
    auto* npc = new (std::nothrow) NpcBoss14;
    if (npc) {
        npc->countsAsEnemy = false;  // its wave makes the boss it creates count
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->skin = skin;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
