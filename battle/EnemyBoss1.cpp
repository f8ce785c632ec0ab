/*
 * Turns a JSON wave into boss 1: the constructor loads the styles and keeps the settings,
 * createNpc builds the boss from them, and onRemove drops the styles.
 */
#include "battle/EnemyBoss1.h"

#include "bosses/NpcBoss1.h"

EnemyBoss1::EnemyBoss1(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss1::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childHp = readNumber(wave, "ChildHp");
    childWeapon = readFactors(wave, "ChildWeapon");
    attackType = readPair(wave, "AttackType");
    eggTime = readPair(wave, "EggTime");
    childSpeed = readNumber(wave, "ChildSpeed");
}

NPC* EnemyBoss1::createNpc() {
    // childSpeed follows childHp here although it is read last; the pairs and the factors go as
    // pointers to this wave's members.
    NpcBoss1* npc = NpcBoss1::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, childHp, childSpeed,
                                     &childWeapon, &attackType, &eggTime);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

// Balances the JSON constructor; the default constructor preloads nothing.
void EnemyBoss1::onRemove() { NpcBoss1::removeStyles(); }
