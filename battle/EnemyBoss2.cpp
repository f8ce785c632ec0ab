/*
 * Turns a JSON wave into boss 2, with one attack-type pair for the whole boss and a separate block
 * damage.
 */
#include "battle/EnemyBoss2.h"

#include "bosses/NpcBoss2.h"

EnemyBoss2::EnemyBoss2(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss2::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    attackType = readPair(wave, "AttackType");
    blockDamage = readNumber(wave, "BlockDamage");
}

NPC* EnemyBoss2::createNpc() {
    NpcBoss2* npc = NpcBoss2::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, &attackType, blockDamage);
    // Null goes back to the caller when the boss cannot be made; otherwise weaponFactors is added
    // afterwards.
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss2::onRemove() { NpcBoss2::removeStyles(); }
