/*
 * Builds titans from skin, hp, damage and speed, then sets their weapon factors.
 */
#include "battle/EnemyTitan.h"

#include "enemies/NpcTitan.h"

EnemyTitan::EnemyTitan(const rapidjson::Value& wave) : EnemyWave(wave) {}

NPC* EnemyTitan::createNpc() {
    NpcTitan* npc = NpcTitan::create(skin, hp, damage, speed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
