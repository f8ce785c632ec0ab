/*
 * Turns a JSON wave into boss 15, with an action-time pair and a shoot-speed pair for each of the
 * numbers 0 to 2.
 */
#include "battle/EnemyBoss15.h"

#include "bosses/NpcBoss15.h"

EnemyBoss15::EnemyBoss15(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss15::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    // These use readRatePair, not readPair, because the fields hold seconds between shots while
    // the action times stay in milliseconds.
    shootSpeed0 = readRatePair(wave, "ShootSpeed0");
    shootSpeed1 = readRatePair(wave, "ShootSpeed1");
    shootSpeed2 = readRatePair(wave, "ShootSpeed2");
}

NPC* EnemyBoss15::createNpc() {
    NpcBoss15* npc = NpcBoss15::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2, &shootSpeed0,
                                       &shootSpeed1, &shootSpeed2);
    // Must come before the two writes through npc below.
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    npc->countsAsEnemy = true;
    return npc;
}

void EnemyBoss15::onRemove() { NpcBoss15::removeStyles(); }
