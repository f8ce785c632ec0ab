#pragma once
// Boss 15's rocket: "boss_tank_bullet.png" 118 px above its position,
// falling at 600 px/s with a smoke puff (NpcBoss15Smoke) behind its body
// every 0.0167 s of battle time (at most one a frame). Bullets hit it 96 to
// 142 px above its position and 24 px to either side; below y 0 it costs
// the player its damage with a world shake. Its sprite turns purple when
// it bursts.

#include "bosses/FallingShot.h"

class NpcBoss15Rocket : public FallingShot {
public:
    // Null when the enemy cannot be made.
    static NpcBoss15Rocket* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92151;
    static constexpr float kBodyY = 118, kBoxBottom = 96, kBoxTop = 142;
    static constexpr float kSmokeEvery = 0.0167f;

    using NPC::init;
    virtual bool init(float hp, float damage);

    void motionStep(float dt);

    float smokeTime = 0;  // on LogicTimer::currentS: the next puff

protected:
    NpcBoss15Rocket() = default;
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
    bool blastColour(engine::Color3B* colour) const override {
        *colour = engine::Color3B(255, 0, 255);
        return true;
    }
};
