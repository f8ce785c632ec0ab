/*
 * Turns a JSON wave into boss 13: the settings are read once, each createNpc call builds a new
 * boss from them, and onRemove drops the styles loaded at the start.
 */
#include "battle/EnemyBoss13.h"

#include "bosses/NpcBoss13.h"

EnemyBoss13::EnemyBoss13(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss13::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    childDamage = readNumber(wave, "ChildDamage");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childWeapon = readFactors(wave, "ChildWeapon");
    attackType = readPair(wave, "AttackType");
    blockDamage = readNumber(wave, "BlockDamage");
}

NPC* EnemyBoss13::createNpc() {
    // childDamage comes straight after damage and before speed, while childHp and blockDamage
    // stand side by side after the action times.
    NpcBoss13* npc = NpcBoss13::create(hp, damage, childDamage, speed, &actionTime0, &actionTime1, &actionTime2, childHp,
                                       blockDamage, &childWeapon, &attackType, true);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss13::onRemove() { NpcBoss13::removeStyles(); }
