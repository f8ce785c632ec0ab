/*
 * Turns a JSON wave into boss 20 and its children's settings, with a healing value besides;
 * onRemove drops the styles that the constructor loads.
 */
#include "battle/EnemyBoss20.h"

#include "bosses/NpcBoss20.h"

EnemyBoss20::EnemyBoss20(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss20::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    // The order inside the braces sets the index: "ShootSpeed0" fills slot 0 and "ShootSpeed2"
    // slot 2.
    shootSpeed = {readRate(wave, "ShootSpeed0"), readRate(wave, "ShootSpeed1"), readRate(wave, "ShootSpeed2")};
    childHp = readNumber(wave, "ChildHp");
    childWeapon = readFactors(wave, "ChildWeapon");
    childSpeed = readNumber(wave, "ChildSpeed");
    childDamage = readNumber(wave, "ChildDamage");
    childNumber = readInt(wave, "ChildNumber");
    healHp = readNumber(wave, "HealHp");
}

NPC* EnemyBoss20::createNpc() {
    // childSpeed goes before childWeapon here, the reverse of the reading order, and healHp closes
    // the list.
    NpcBoss20* npc = NpcBoss20::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, &shootSpeed,
                                       childHp, childSpeed, &childWeapon, childDamage, childNumber, healHp);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    npc->countsAsEnemy = true;
    return npc;
}

void EnemyBoss20::onRemove() { NpcBoss20::removeStyles(); }
