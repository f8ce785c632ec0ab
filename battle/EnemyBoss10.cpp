/*
 * Turns a JSON wave into boss 10, whose action times and attack types come in three numbered sets,
 * and ties the boss's styles to the wave from reading to removal.
 */
#include "battle/EnemyBoss10.h"

#include "bosses/NpcBoss10.h"

EnemyBoss10::EnemyBoss10(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss10::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    // The digit in each key matches the digit in the field, and createNpc passes the sets in the
    // same order, 0 to 2.
    attackType0 = readPair(wave, "AttackType0");
    attackType1 = readPair(wave, "AttackType1");
    attackType2 = readPair(wave, "AttackType2");
    hitSpeed = readNumber(wave, "HitSpeed");
    childWeapon = readFactors(wave, "ChildWeapon");
    childDamage = readNumber(wave, "ChildDamage");
}

// childDamage goes between damage and speed, apart from childHp and childWeapon near the end, so
// check the order when adding an argument.
NPC* EnemyBoss10::createNpc() {
    NpcBoss10* npc = NpcBoss10::create(hp, damage, childDamage, speed, &actionTime0, &actionTime1, &actionTime2,
                                       &attackType0, &attackType1, &attackType2, childHp, &childWeapon, hitSpeed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss10::onRemove() { NpcBoss10::removeStyles(); }
