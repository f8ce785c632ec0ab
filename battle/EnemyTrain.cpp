/*
 * Builds trains from a body count and a height.
 */
#include "battle/EnemyTrain.h"

#include "enemies/NpcTrain.h"

EnemyTrain::EnemyTrain(const rapidjson::Value& wave) : EnemyWave(wave) {
    bodyNumber = readInt(wave, "BodyNumber");
    rushY = readInt(wave, "RushY");
}

NPC* EnemyTrain::createNpc() {
    // Neither skin nor hp is passed on, so those keys do not affect trains.
    NpcTrain* npc = NpcTrain::create(speed, bodyNumber, damage, rushY);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
