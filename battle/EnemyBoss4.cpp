/*
 * Turns a wave's JSON into an NpcBoss4, with its time ranges and attack pair passed by address
 * from the wave's own fields.
 */
#include "battle/EnemyBoss4.h"

#include "bosses/NpcBoss4.h"

// The base constructor runs first, so hp, damage, speed and weaponFactors are already read here.
EnemyBoss4::EnemyBoss4(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss4::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    attackType = readPair(wave, "AttackType");
    blockDamage = readNumber(wave, "BlockDamage");
}

NPC* EnemyBoss4::createNpc() {
    NpcBoss4* npc = NpcBoss4::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, &attackType, blockDamage);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss4::onRemove() { NpcBoss4::removeStyles(); }
