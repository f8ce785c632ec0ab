#pragma once
// A bullet of boss 11 and its escorts: "boss7_bullet_0.png" 118 px above
// its position, falling at 600 px/s; bullets hit it 96 to 142 px above its
// position and 24 px to either side. Shot down it scores 1; below y 0 it
// costs the player its damage with a world shake. Either way it bursts.

#include "bosses/FallingShot.h"

class NpcBoss11Bullet : public FallingShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss11Bullet* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 920711;
    static constexpr float kBodyY = 118, kBoxBottom = 96, kBoxTop = 142;

    using NPC::init;
    virtual bool init(float hp, float damage);

protected:
    NpcBoss11Bullet() = default;
    // The class's body frame.
    virtual engine::SpriteFrame* bodyFrame() const { return _frame_body.get(); }
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
