#pragma once
// A bullet of boss 16: its body sits 47 px above its position; it falls
// straight down at 720 px/s and, once its position is below y 106, costs
// the player its damage with a world shake and breaks up there (red, the
// small death animation), as it does when shot down. One hit point, one
// point, no coin; never counts as an enemy of the wave; no moving floor
// carries it.

#include "bosses/BossShot.h"

class NpcBoss16Bullet : public BossShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss16Bullet* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92161;

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    virtual bool init(float hp, float damage);

    void motionStep(float dt);

    float fallSpeed = 720;  // px/s

protected:
    NpcBoss16Bullet() = default;
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
    bool blastColour(engine::Color3B* colour) const override;
};
