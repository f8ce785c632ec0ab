#pragma once
// Boss 8's rocket: dropped under a wing, it falls from rest at 200 px/s
// squared, leaving a smoke puff 56 px above its position every 0.024 s of
// battle time (at most one a frame). Below y 0 it costs the player its
// damage with a world shake and blows up; shot down it blows up too, with
// no coin. Bullets hit it up to 96 px above its position and 28 px to
// either side. No moving floor carries it. Main thread only, apart from
// checkBullethit (see NPC).

#include "enemies/NPC.h"

class NpcBoss8Rocket : public NPC {
public:
    // Null when the enemy cannot be made.
    static NpcBoss8Rocket* create(float hp, float damage);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92081;

    using NPC::init;
    virtual bool init(float hp, float damage);

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;

    void motionStep(float dt);
    void whiteBack(float dt);

    float fallSpeed = 0;      // px/s
    float nextSmokeTime = 0;  // on LogicTimer::currentS

protected:
    NpcBoss8Rocket() = default;
};
