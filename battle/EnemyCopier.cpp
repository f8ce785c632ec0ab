/*
 * Builds NpcStander enemies from the activation distance and copy settings of the wave.
 */
#include "battle/EnemyCopier.h"

#include "enemies/NpcStander.h"

EnemyCopier::EnemyCopier(const rapidjson::Value& wave) : EnemyWave(wave) {
    activeDis = readInt(wave, "ActiveDis");
    copyTime = readPair(wave, "CopyTime");
    copyNumber = readInt(wave, "CopyNumber");
}

NPC* EnemyCopier::createNpc() {
    // speed comes before damage in this create, and the copy times stay in milliseconds when cast.
    NpcStander* npc = NpcStander::create(skin, hp, speed, damage, activeDis, static_cast<float>(copyTime[0]),
                                         static_cast<float>(copyTime[1]), copyNumber);
    if (!npc) return nullptr;
    npc->viewHP(world);
    npc->weaponFactors = weaponFactors;
    return npc;
}
