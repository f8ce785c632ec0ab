/*
 * Builds throwers from the base fields plus an attack time range and the thrown item's values.
 */
#include "battle/EnemyThrower.h"

#include "enemies/NpcThrower.h"

EnemyThrower::EnemyThrower(const rapidjson::Value& wave) : EnemyWave(wave) {
    activeDis = readInt(wave, "ActiveDis");
    attackTime = readPair(wave, "AttackTime");
    itemHp = readNumber(wave, "ItemHp");
    itemSpeed = readNumber(wave, "ItemSpeed");
}

NPC* EnemyThrower::createNpc() {
    // An AttackTime of "1000;3000" arrives here as 1000 and 3000, still in milliseconds.
    NpcThrower* npc =
        NpcThrower::create(skin, hp, damage, speed, activeDis, attackTime[0], attackTime[1], itemHp, itemSpeed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
