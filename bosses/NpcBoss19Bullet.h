#pragma once
// A shot of boss 19's guns: its node starts at y 0 and only its body, a
// blue bullet upside down, is drawn high up (bodyOffset above the node). It
// falls at 900 px/s and costs the player its damage once its body has
// passed y 154; any hit of 1 or more destroys it.

#include "bosses/BossShot.h"

class NpcBoss19Bullet : public BossShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss19Bullet* create(float hp, float damage, float bodyOffset);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92191;
    static constexpr float kLine = 154;

    using NPC::init;
    virtual bool init(float hp, float damage, float bodyOffset);

    bool checkBullethit(const engine::Vec2& point) override;
    void motionStep(float dt);

    float fallSpeed = 900;  // px/s
    float bodyOffset = 0;   // set before the shot can be seen

protected:
    NpcBoss19Bullet() = default;
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
