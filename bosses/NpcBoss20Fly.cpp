/*
 * Holds the art that boss 20's flyers share and creates them; NpcBoss20::preloadStyles fills these
 * statics before the first flyer.
 */
#include "bosses/NpcBoss20Fly.h"

#include <new>

NpcBoss16Fly::Frames NpcBoss20Fly::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss20Fly::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss20Fly::_anim_boom;

NpcBoss20Fly* NpcBoss20Fly::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss20Fly;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}
