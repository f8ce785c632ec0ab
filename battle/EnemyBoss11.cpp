/*
 * Turns a JSON wave into boss 11 and its children's settings, with the styles preloaded on reading
 * and removed in onRemove.
 */
#include "battle/EnemyBoss11.h"

#include "bosses/NpcBoss11.h"

EnemyBoss11::EnemyBoss11(const rapidjson::Value& wave) : EnemyWave(wave) {
    NpcBoss11::preloadStyles();
    childHp = readNumber(wave, "ChildHp");
    actionTime0 = readPair(wave, "ActionTime0");
    actionTime1 = readPair(wave, "ActionTime1");
    actionTime2 = readPair(wave, "ActionTime2");
    childActionTime = readPair(wave, "ChildActionTime");
    childWeapon = readFactors(wave, "ChildWeapon");
    childDamage = readNumber(wave, "ChildDamage");
}

NPC* EnemyBoss11::createNpc() {
    // The child settings close the list in their own order: hit points, damage, weapon factors,
    // action time. The last two go as pointers to this wave's members.
    NpcBoss11* npc = NpcBoss11::create(hp, damage, speed, skin, &actionTime0, &actionTime1, &actionTime2, childHp,
                                       childDamage, &childWeapon, &childActionTime);
    // A failed create reaches the caller as null, before weaponFactors is written.
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}

void EnemyBoss11::onRemove() { NpcBoss11::removeStyles(); }
