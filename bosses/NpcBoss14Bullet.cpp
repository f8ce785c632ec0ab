/*
 * Passes the bullet's frame, id and hit box to FallingShot, which does the falling.
 */
#include "bosses/NpcBoss14Bullet.h"

#include <new>

namespace {
constexpr float kHalfBox = 24;
}

engine::RefPtr<engine::SpriteFrame> NpcBoss14Bullet::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss14Bullet::_anim_boom;

NpcBoss14Bullet* NpcBoss14Bullet::create(float hp, float damage, float bodyHeight) {
    auto* npc = new (std::nothrow) NpcBoss14Bullet;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, bodyHeight));
}

bool NpcBoss14Bullet::init(float hp_, float damage_, float bodyHeight_) {
    // The box is centred on the drawn body, not on the node: a bodyHeight of 106 gives 82 to 130
    // px above the position.
    return initFalling(kEnemyId, _frame_body.get(), hp_, damage_, bodyHeight_, bodyHeight_ - kHalfBox,
                       bodyHeight_ + kHalfBox);
}
