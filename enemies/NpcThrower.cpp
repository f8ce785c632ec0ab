#include "enemies/NpcThrower.h"

#include <new>

NpcThrower* NpcThrower::create(int skin, float hp, float damage, float speed, int activeDis, int attackTimeMin,
                               int attackTimeMax, float itemHp, float itemSpeed) {
    auto* npc = new (std::nothrow) NpcThrower;
    if (npc) {
        npc->skin = skin;
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
        npc->activeDis = activeDis;
        npc->attackTimeMin = attackTimeMin;
        npc->attackTimeMax = attackTimeMax;
        npc->itemHp = itemHp;
        npc->itemSpeed = itemSpeed;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
