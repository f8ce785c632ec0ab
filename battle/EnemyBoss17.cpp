/*
 * Turns a JSON wave into boss 17; three single shoot speeds go with the three action-time pairs.
 */
#include "battle/EnemyBoss17.h"

#include "bosses/NpcBoss17.h"

EnemyBoss17::EnemyBoss17(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss17::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    // Each key gives one number rather than a pair, so createNpc passes these three by value while
    // the action times go as pointers.
    shootSpeed0 = readRate(wave, "ShootSpeed0");
    shootSpeed1 = readRate(wave, "ShootSpeed1");
    shootSpeed2 = readRate(wave, "ShootSpeed2");
    childHp = readNumber(wave, "ChildHp");
    childWeapon = readFactors(wave, "ChildWeapon");
}

NPC* EnemyBoss17::createNpc() {
    NpcBoss17* npc = NpcBoss17::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2, shootSpeed0,
                                       shootSpeed1, shootSpeed2, childHp, &childWeapon);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    // Set on each boss made here, since create does not take it as an argument.
    npc->countsAsEnemy = true;
    return npc;
}

void EnemyBoss17::onRemove() { NpcBoss17::removeStyles(); }
