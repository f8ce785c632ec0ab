/*
 * Turns a JSON wave into boss 14, which adds three action-time pairs to the inherited settings.
 */
#include "battle/EnemyBoss14.h"

#include "bosses/NpcBoss14.h"

EnemyBoss14::EnemyBoss14(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss14::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
}

NPC* EnemyBoss14::createNpc() {
    NpcBoss14* npc = NpcBoss14::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    // create takes neither weaponFactors nor this flag, so both are set on the finished boss,
    // after the null check.
    npc->countsAsEnemy = true;
    return npc;
}

void EnemyBoss14::onRemove() { NpcBoss14::removeStyles(); }
