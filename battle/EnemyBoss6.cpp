/*
 * Collects boss 6's attack, defence and dash time ranges with its children's values, then passes
 * them to NpcBoss6::create when the wave spawns.
 */
#include "battle/EnemyBoss6.h"

#include "bosses/NpcBoss6.h"

EnemyBoss6::EnemyBoss6(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss6::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    childDamage = readNumber(wave, "ChildDamage");
    // Read in thousandths like weaponFactors but kept apart from it: this set goes into create,
    // while weaponFactors is put on the boss itself afterwards.
    childWeapon = readFactors(wave, "ChildWeapon");
    attackTime0 = readPair(wave, "AttackTime0");
    attackTime1 = readPair(wave, "AttackTime1");
    attackTime2 = readPair(wave, "AttackTime2");
    defenceTime0 = readPair(wave, "DefenceTime0");
    defenceTime1 = readPair(wave, "DefenceTime1");
    defenceTime2 = readPair(wave, "DefenceTime2");
    dashTime = readPair(wave, "DashTime");
    blockDamage = readNumber(wave, "BlockDamage");
}

NPC* EnemyBoss6::createNpc() {
    NpcBoss6* npc = NpcBoss6::create(hp, damage, speed, childHp, childDamage, &childWeapon, &attackTime0, &attackTime1,
                                     &attackTime2, &defenceTime0, &defenceTime1, &defenceTime2, &dashTime, blockDamage);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss6::onRemove() { NpcBoss6::removeStyles(); }
