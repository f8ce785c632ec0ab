/*
 * Creates boss 21's bullets and holds their shared frame and burst, which the inherited code reads
 * through overridden getters.
 */
#include "bosses/NpcBoss21Bullet.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss21Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss21Bullet::_anim_boom;

NpcBoss21Bullet* NpcBoss21Bullet::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss21Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}
