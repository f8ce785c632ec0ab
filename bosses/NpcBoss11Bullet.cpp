/*
 * Sets up the falling bullet; init asks the virtual bodyFrame() once the object is fully built, so
 * a derived class can supply its own art.
 */
#include "bosses/NpcBoss11Bullet.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss11Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss11Bullet::_anim_boom;

NpcBoss11Bullet* NpcBoss11Bullet::create(float hp, float damage) {
    auto* npc = new (std::nothrow) NpcBoss11Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage));
}

bool NpcBoss11Bullet::init(float hp_, float damage_) {
    return initFalling(kEnemyId, bodyFrame(), hp_, damage_, kBodyY, kBoxBottom, kBoxTop);
}
