/*
 * Turns a JSON wave into boss 16 and its children's settings; the styles are loaded with the wave
 * and dropped in onRemove.
 */
#include "battle/EnemyBoss16.h"

#include "bosses/NpcBoss16.h"

EnemyBoss16::EnemyBoss16(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss16::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    // One rate per key, so the array index equals the key's digit: shootSpeed[1] comes from
    // "ShootSpeed1". createNpc passes the whole array as one pointer.
    shootSpeed = {readRate(wave, "ShootSpeed0"), readRate(wave, "ShootSpeed1"), readRate(wave, "ShootSpeed2")};
    childHp = readNumber(wave, "ChildHp");
    childWeapon = readFactors(wave, "ChildWeapon");
    childSpeed = readNumber(wave, "ChildSpeed");
    childDamage = readNumber(wave, "ChildDamage");
    childNumber = readInt(wave, "ChildNumber");
}

NPC* EnemyBoss16::createNpc() {
    // The child settings go in the order hit points, speed, weapon factors, damage, number, which
    // differs from the reading order above.
    NpcBoss16* npc = NpcBoss16::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, &shootSpeed,
                                       childHp, childSpeed, &childWeapon, childDamage, childNumber);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    npc->countsAsEnemy = true;
    return npc;
}

void EnemyBoss16::onRemove() { NpcBoss16::removeStyles(); }
