/*
 * Turns a JSON wave into boss 19 and the settings of its blocker, side and rocket; the styles last
 * from reading the wave to onRemove.
 */
#include "battle/EnemyBoss19.h"

#include "bosses/NpcBoss19.h"

EnemyBoss19::EnemyBoss19(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss19::preloadStyles();
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    attackType0 = readPair(wave, "AttackType0");
    attackType1 = readPair(wave, "AttackType1");
    attackType2 = readPair(wave, "AttackType2");
    // Blocker, side and rocket each have their own hit points and weapon factors, kept apart from
    // the boss's inherited ones; the rocket alone also has a damage value.
    blockerHp = readNumber(wave, "BlockerHp");
    blockerWeapon = readFactors(wave, "BlockerWeapon");
    sideHp = readNumber(wave, "SideHp");
    sideWeapon = readFactors(wave, "SideWeapon");
    rocketHp = readNumber(wave, "RocketHp");
    rocketWeapon = readFactors(wave, "RocketWeapon");
    rocketDamage = readNumber(wave, "RocketDamage");
}

NPC* EnemyBoss19::createNpc() {
    // Each part's hit points go directly before its weapon factors, so the groups must stay
    // together and in the order blocker, side, rocket.
    NpcBoss19* npc = NpcBoss19::create(hp, damage, speed, &actionTime0, &actionTime1, &actionTime2, &attackType0,
                                       &attackType1, &attackType2, blockerHp, &blockerWeapon, sideHp, &sideWeapon,
                                       rocketHp, &rocketWeapon, rocketDamage);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss19::onRemove() { NpcBoss19::removeStyles(); }
