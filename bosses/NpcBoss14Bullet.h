#pragma once
// A bullet of boss 14: "boss7_bullet_0.png" drawn bodyHeight px above its
// position (where the ball's muzzle was when it fired), falling at
// 600 px/s; bullets hit it within 24 px of its body in both directions.
// Shot down it scores 1; below y 0 it costs the player its damage with a
// world shake. Either way it bursts.

#include "bosses/FallingShot.h"

class NpcBoss14Bullet : public FallingShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss14Bullet* create(float hp, float damage, float bodyHeight);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92141;

    using NPC::init;
    virtual bool init(float hp, float damage, float bodyHeight);

protected:
    NpcBoss14Bullet() = default;
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
