/*
 * Builds walkers from the base wave's fields alone, with create's null passed on unchanged.
 */
#include "battle/EnemyNormal.h"

#include "enemies/NpcWalker.h"

EnemyNormal::EnemyNormal(const rapidjson::Value& wave) : EnemyWave(wave) {}

NPC* EnemyNormal::createNpc() {
    NpcWalker* npc = NpcWalker::create(skin, hp, damage, speed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
