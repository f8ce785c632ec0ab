/*
 * Turns a JSON wave into boss 21 and its children's settings, reading them once and building a new
 * boss at each createNpc call.
 */
#include "battle/EnemyBoss21.h"

#include "bosses/NpcBoss21.h"

EnemyBoss21::EnemyBoss21(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss21::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childActionTime = readPair(wave, "ChildActionTime");
    childWeapon = readFactors(wave, "ChildWeapon");
    childDamage = readNumber(wave, "ChildDamage");
}

NPC* EnemyBoss21::createNpc() {
    // childActionTime is read before the child's factors and damage but goes last here, after
    // childHp, childDamage and childWeapon.
    NpcBoss21* npc = NpcBoss21::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2, childHp,
                                       childDamage, &childWeapon, &childActionTime);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

// Ends the use of the styles preloaded by the constructor.
void EnemyBoss21::onRemove() { NpcBoss21::removeStyles(); }
