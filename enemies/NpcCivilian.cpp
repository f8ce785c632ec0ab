#include "enemies/NpcCivilian.h"

#include <new>

std::vector<NpcCivilian*>& NpcCivilian::allCivilians = *new std::vector<NpcCivilian*>;

void NpcCivilian::resetList() {
    RegistryLock lock;
    allCivilians.clear();
}

bool NpcCivilian::haveLivingNpc() {
    RegistryLock lock;
    return !allCivilians.empty();
}

NpcCivilian* NpcCivilian::create(int skin, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcCivilian;
    if (npc) {
        npc->skin = skin;
        npc->hp = hp;
        npc->damage = damage;
        npc->speed = speed;
    }
    return engine::finishCreate(npc, npc && npc->init());
}
