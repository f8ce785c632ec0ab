/*
 * Builds civilians from the base wave's fields alone, reading no keys of its own.
 */
#include "battle/EnemyCivilian.h"

#include "enemies/NpcCivilian.h"

EnemyCivilian::EnemyCivilian(const rapidjson::Value& wave) : EnemyWave(wave) {}

NPC* EnemyCivilian::createNpc() {
    NpcCivilian* npc = NpcCivilian::create(skin, hp, damage, speed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
