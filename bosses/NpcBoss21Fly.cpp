/*
 * Creates boss 21's escorts and holds the art they share; the owner passed to create goes on to
 * the inherited init, which does the rest of the setup.
 */
#include "bosses/NpcBoss21Fly.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss21Fly::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss21Fly::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss21Fly::_anim_boom;
engine::RefPtr<engine::Animation> NpcBoss21Fly::_fire_effect;

NpcBoss21Fly* NpcBoss21Fly::create(float hp, float damage, const Pair* childActionTime, float orbitOffset,
                                   NpcBoss11* owner) {
    auto* npc = new (std::nothrow) NpcBoss21Fly;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, childActionTime, orbitOffset, owner));
}
