#include "enemies/NpcCommander.h"

#include <new>

NpcCommander* NpcCommander::create(int skin, bool circle0, bool circle1, float speed, float hp, float damage,
                                   float childHp, float reserved) {
    auto* npc = new (std::nothrow) NpcCommander;
    if (npc) {
        npc->skin = skin;
        npc->circle0 = circle0;
        npc->circle1 = circle1;
        npc->speed = speed;
        npc->hp = hp;
        npc->damage = damage;
        npc->childHp = childHp;
        npc->reserved = reserved;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
