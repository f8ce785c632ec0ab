#include "bosses/NpcBoss18.h"

#include <new>

NpcBoss18* NpcBoss18::create(float hp, float damage, float speed, int skin, const std::array<int, 2>& actionTime0,
                             const std::array<int, 2>& actionTime1, const std::array<int, 2>& actionTime2,
                             const std::array<float, 2>& shootSpeed0, const std::array<float, 2>& shootSpeed1,
                             const std::array<float, 2>& shootSpeed2) {
    auto* npc = new (std::nothrow) NpcBoss18;
    if (npc) {
        npc->countsAsEnemy = false;  // its wave makes the boss it creates count
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->skin = skin;
        npc->actionTime0 = &actionTime0;
        npc->actionTime1 = &actionTime1;
        npc->actionTime2 = &actionTime2;
        npc->shootSpeed0 = &shootSpeed0;
        npc->shootSpeed1 = &shootSpeed1;
        npc->shootSpeed2 = &shootSpeed2;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
