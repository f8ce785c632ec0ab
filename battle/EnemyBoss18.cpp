/*
 * Turns a JSON wave into boss 18, whose three action times and three shoot speeds are all kept as
 * pairs in the wave.
 */
#include "battle/EnemyBoss18.h"

#include "bosses/NpcBoss18.h"

EnemyBoss18::EnemyBoss18(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss18::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    shootSpeed0 = readRatePair(wave, "ShootSpeed0");
    shootSpeed1 = readRatePair(wave, "ShootSpeed1");
    shootSpeed2 = readRatePair(wave, "ShootSpeed2");
}

NPC* EnemyBoss18::createNpc() {
    // All six pairs go as pointers to this wave's members, action times first, then shoot speeds,
    // each group in the order 0 to 2.
    NpcBoss18* npc = NpcBoss18::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2,
                                       &shootSpeed0, &shootSpeed1, &shootSpeed2);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    npc->countsAsEnemy = true;
    return npc;
}

void EnemyBoss18::onRemove() { NpcBoss18::removeStyles(); }
