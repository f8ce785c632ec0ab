/*
 * Turns a JSON wave into boss 12, keeping the settings in the wave so that createNpc can build
 * from them after the JSON has been read.
 */
#include "battle/EnemyBoss12.h"

#include "bosses/NpcBoss12.h"

EnemyBoss12::EnemyBoss12(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss12::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childWeapon = readFactors(wave, "ChildWeapon");
    dizzyDamage = readNumber(wave, "DizzyDamage");
    dizzyTime = readNumber(wave, "DizzyDamage") / 1000;
}

NPC* EnemyBoss12::createNpc() {
    // The inherited speed is not passed to this boss, so a speed set on the wave does not reach it
    // through this call.
    NpcBoss12* npc = NpcBoss12::create(hp, damage, &actionTime0, &actionTime1, &actionTime2, childHp, &childWeapon,
                                       dizzyDamage, dizzyTime);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

// Undoes the preload made by the JSON constructor.
void EnemyBoss12::onRemove() { NpcBoss12::removeStyles(); }
