/*
 * Builds runners with the same four base values that EnemyNormal gives its walkers.
 */
#include "battle/EnemyQuick.h"

#include "enemies/NpcRunner.h"

EnemyQuick::EnemyQuick(const rapidjson::Value& wave) : EnemyWave(wave) {}

NPC* EnemyQuick::createNpc() {
    NpcRunner* npc = NpcRunner::create(skin, hp, damage, speed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
