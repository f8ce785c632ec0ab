/*
 * Reads boss 9's settings and its children's, and creates the boss from them on demand.
 */
#include "battle/EnemyBoss9.h"

#include "bosses/NpcBoss9.h"

EnemyBoss9::EnemyBoss9(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss9::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    childDamage = readNumber(wave, "ChildDamage");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childWeapon = readFactors(wave, "ChildWeapon");
    attackType = readPair(wave, "AttackType");
    blockDamage = readNumber(wave, "BlockDamage");
}

NPC* EnemyBoss9::createNpc() {
    // childDamage stands between damage and speed here, while NpcBoss6::create takes it after
    // childHp, so argument lists must not be copied from one boss to another.
    NpcBoss9* npc = NpcBoss9::create(hp, damage, childDamage, speed, &actionTime0, &actionTime1, &actionTime2, childHp,
                                     blockDamage, &childWeapon, &attackType, true);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss9::onRemove() { NpcBoss9::removeStyles(); }
