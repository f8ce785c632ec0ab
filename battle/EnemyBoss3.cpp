/*
 * Reads boss 3's settings from a wave's JSON and hands them to NpcBoss3::create at spawn time; the
 * styles loaded by the constructor stay until onRemove drops them.
 */
#include "battle/EnemyBoss3.h"

#include "bosses/NpcBoss3.h"

EnemyBoss3::EnemyBoss3(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss3::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    attackType0 = readPair(wave, "AttackType0");
    attackType1 = readPair(wave, "AttackType1");
    attackType2 = readPair(wave, "AttackType2");
}

NPC* EnemyBoss3::createNpc() {
    NpcBoss3* npc = NpcBoss3::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, &attackType0,
                                     &attackType1, &attackType2, childHp);
    // A null result goes on to EnemyWave::spawn, which places nothing but still does the counting.
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss3::onRemove() { NpcBoss3::removeStyles(); }
