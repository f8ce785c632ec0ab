#pragma once
// Boss 19's rocket: launched straight down at 600 px/s, it turns towards
// the centre line at 90 degrees a second and flies at 420 px/s along its
// heading, weaving across the line on its way down, with a smoke puff
// behind it every 0.0167 s. Bullets hit it 96 to 142 px above its position
// and 24 px to either side; its sprite turns green when it blows up.

#include "bosses/BossShot.h"

class NpcBoss19Rocket : public BossShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss19Rocket* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92192;

    using NPC::init;
    virtual bool init(float hp, float damage);

    bool checkBullethit(const engine::Vec2& point) override;
    void motionStep(float dt);

    engine::Vec2 flightVelocity{0, -600};  // px/s
    float nextSmokeTime = 0;                // on LogicTimer::currentS
    float heading = 180;                    // degrees, 0 up, 90 right

protected:
    NpcBoss19Rocket() = default;
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
    bool blastsGreen() const override { return true; }
};
