#pragma once
// An escort of boss 21: boss 11's escort with its own art and id (92211).

#include "bosses/NpcBoss11Fly.h"

class NpcBoss21Fly : public NpcBoss11Fly {
public:
    // Null when the enemy cannot be made.
    static NpcBoss21Fly* create(float hp, float damage, const Pair* childActionTime, float orbitOffset,
                                NpcBoss11* owner);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _anim_boom;
    static engine::RefPtr<engine::Animation> _fire_effect;

    static constexpr int kEnemyId = 92211;

protected:
    NpcBoss21Fly() = default;
    engine::SpriteFrame* bodyFrame() const override { return _frame_body.get(); }
    engine::SpriteFrame* shadowFrame() const override { return _frame_shadow.get(); }
    engine::Animation* fireEffect() const override { return _fire_effect.get(); }
    int escortId() const override { return kEnemyId; }
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
