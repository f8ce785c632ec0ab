/*
 * Builds commanders from two ring flags and the children's hp.
 */
#include "battle/EnemyGroup.h"

#include "enemies/NpcCommander.h"

EnemyGroup::EnemyGroup(const rapidjson::Value& wave) : EnemyWave(wave) {
    circle0 = readFlag(wave, "Circle0");
    circle1 = readFlag(wave, "Circle1");
    childHp = readNumber(wave, "ChildHp");
}

NPC* EnemyGroup::createNpc() {
    // speed comes before hp and damage here, unlike in most neighbouring create calls.
    NpcCommander* npc = NpcCommander::create(skin, circle0, circle1, speed, hp, damage, childHp, 0.f);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
