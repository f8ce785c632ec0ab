#pragma once
// A bullet of boss 21 and its escorts: boss 11's bullet (the same frame,
// id, fall, box and burst), with the class's own frame and burst.

#include "bosses/NpcBoss11Bullet.h"

class NpcBoss21Bullet : public NpcBoss11Bullet {
public:
    // Null when the enemy cannot be made.
    static NpcBoss21Bullet* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

protected:
    NpcBoss21Bullet() = default;
    engine::SpriteFrame* bodyFrame() const override { return _frame_body.get(); }
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
