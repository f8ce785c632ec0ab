/*
 * Builds item carriers from stay and switch times and item types.
 */
#include "battle/EnemyFlyItem.h"

#include "enemies/NpcItemUfo.h"

EnemyFlyItem::EnemyFlyItem(const rapidjson::Value& wave) : EnemyWave(wave) {
    stayTime = readSeconds(wave, "StayTime");
    switchTime = readSeconds(wave, "SwitchTime");
    itemType = readFour(wave, "ItemType");
}

NPC* EnemyFlyItem::createNpc() {
    // hp, damage and skin are read by the base but not used for this kind.
    NpcItemUfo* npc = NpcItemUfo::create(stayTime, speed, switchTime, itemType[0], itemType[1], itemType[2]);
    if (!npc) return nullptr;
    npc->weaponFactors = weaponFactors;
    return npc;
}
