/*
 * Carries boss 5's own numbers and those of its children from the wave's JSON to NpcBoss5::create,
 * and brackets the styles' use between construction and removal.
 */
#include "battle/EnemyBoss5.h"

#include "bosses/NpcBoss5.h"

EnemyBoss5::EnemyBoss5(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss5::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    attackType = readPair(wave, "AttackType");
    // ChildNumber has to be a whole JSON number: 3 is kept, while 2.5 reads as 0 and is not
    // rounded.
    childNumber = readInt(wave, "ChildNumber");
    childSpeed = readNumber(wave, "ChildSpeed");
    childDamage = readNumber(wave, "ChildDamage");
    blockDamage = readNumber(wave, "BlockDamage");
}

NPC* EnemyBoss5::createNpc() {
    NpcBoss5* npc = NpcBoss5::create(hp, damage, speed, childHp, &actionTime0, &actionTime1, &actionTime2, &attackType,
                                     childNumber, childSpeed, childDamage, blockDamage);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss5::onRemove() { NpcBoss5::removeStyles(); }
