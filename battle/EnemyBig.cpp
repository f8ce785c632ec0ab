/*
 * Makes an NpcTaller from the inherited wave settings and gives it the wave's weapon factors.
 */
#include "battle/EnemyBig.h"

#include "enemies/NpcTaller.h"

EnemyBig::EnemyBig(const rapidjson::Value& wave) : EnemyWave(wave) {}

NPC* EnemyBig::createNpc() {
    NpcTaller* npc = NpcTaller::create(skin, hp, damage, speed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
