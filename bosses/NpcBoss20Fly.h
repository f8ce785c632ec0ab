#pragma once
// A flyer of boss 20: boss 16's flyer (NpcBoss16Fly) with its own wing
// frames, shadow, break-up animation and enemy id.

#include "bosses/NpcBoss16Fly.h"

class NpcBoss20Fly : public NpcBoss16Fly {
public:
    // Null when the enemy cannot be made.
    static NpcBoss20Fly* create(float hp, float damage, float speed);

    static Frames _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92201;

protected:
    NpcBoss20Fly() = default;
    const Frames& bodyFrames() const override { return _frame_body; }
    engine::SpriteFrame* shadowFrame() const override { return _frame_shadow.get(); }
    int flyerId() const override { return kEnemyId; }
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
