/*
 * Builds boss 7 from its wave settings and, unlike the neighbouring boss waves for 3 to 6, passes
 * the base field skin to create.
 */
#include "battle/EnemyBoss7.h"

#include "bosses/NpcBoss7.h"

EnemyBoss7::EnemyBoss7(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss7::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childSpeed = readNumber(wave, "ChildSpeed");
    // Written in thousandths, so "1500;500" gives 1.5, 0.5 and 1 for the two parts left out.
    childWeapon = readFactors(wave, "ChildWeapon");
    standY = readNumber(wave, "StandY");
}

NPC* EnemyBoss7::createNpc() {
    NpcBoss7* npc =
        NpcBoss7::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2, childHp, &childWeapon, standY);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss7::onRemove() { NpcBoss7::removeStyles(); }
