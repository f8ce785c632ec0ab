/*
 * Builds NpcDefenser enemies from the wave's distance and two time ranges.
 */
#include "battle/EnemyDefender.h"

#include "enemies/NpcDefenser.h"

EnemyDefender::EnemyDefender(const rapidjson::Value& wave) : EnemyWave(wave) {
    activeDis = readInt(wave, "ActiveDis");
    defenceTime = readPair(wave, "DefenceTime");
    holdTime = readPair(wave, "HoldTime");
}

NPC* EnemyDefender::createNpc() {
    // The ranges go in as separate numbers, minimum before maximum, defence ahead of hold.
    NpcDefenser* npc = NpcDefenser::create(skin, hp, damage, speed, activeDis, defenceTime[0], defenceTime[1],
                                           holdTime[0], holdTime[1]);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
