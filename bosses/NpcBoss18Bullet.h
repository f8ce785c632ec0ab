#pragma once
// A shot of boss 18: a blue bullet drawn upside down 47 px above its
// position. It falls straight down at 900 px/s and, once its position is
// below y 106, costs the player its damage with a world shake and bursts
// there, as it does when shot down. One hit point; a shot-down bullet
// scores nothing but enters the kill lists; no coin; never counts as an
// enemy of the wave; no moving floor carries it.

#include "bosses/BossShot.h"

class NpcBoss18Bullet : public BossShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss18Bullet* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92181;

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    virtual bool init(float hp, float damage);

    void motionStep(float dt);

    float fallSpeed = 900;  // px/s

protected:
    NpcBoss18Bullet() = default;
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
};
