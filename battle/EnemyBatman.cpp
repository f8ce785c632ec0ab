/*
 * Reads the settings of a boss wave from JSON once, then makes an NpcBatMan from them at each
 * createNpc call.
 */
#include "battle/EnemyBatman.h"

#include "enemies/NpcBatMan.h"

EnemyBatman::EnemyBatman(const rapidjson::Value& wave) : EnemyWave(wave) {
    actionTime = readPair(wave, "ActionTime");
    holdTime = readPair(wave, "HoldTime");
    attackDefence = readPair(wave, "AttackDefence");
    childNumber = readInt(wave, "ChildNumber");
    childHp = readNumber(wave, "ChildHp");
    childSpeed = readNumber(wave, "ChildSpeed");
}

NPC* EnemyBatman::createNpc() {
    // Speed goes before damage here, unlike in the numbered boss waves; the three pairs go as
    // pointers to this wave's own members.
    NpcBatMan* npc =
        NpcBatMan::create(hp, speed, damage, &actionTime, &holdTime, &attackDefence, childNumber, childHp, childSpeed);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
