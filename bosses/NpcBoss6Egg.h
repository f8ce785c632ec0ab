#pragma once
// One of boss 6's eye-balls: a ball flying 158 px above its ground shadow
// (the node's own frame). Thrown with eleven others, it opens from the
// boss to a ring of 115.2 px in 0.4 s while the ring turns at 3 rad/s,
// then the ring's centre sinks at 160 px/s, faster and faster below y 240.
// Past y -100 it costs the player its damage with a world shake and goes.
// Shot down it plays the boss blast on the ball while the node fades out.
// It scores 1, drops no coin, never counts as an enemy of the wave, and
// moving floors do not carry it.

#include "enemies/NPC.h"

class NpcBoss6Egg : public NPC {
public:
    // Hit points, damage, the ring's centre, the place on the ring (radians,
    // 0 straight above the centre). Null when the enemy cannot be made.
    static NpcBoss6Egg* create(float hp, float damage, const engine::Vec2& centre, float angle);
    // The shadow and ball frames and the blast animation, every time.
    static void preloadStyles();
    static void removeStyles() {}

    static engine::RefPtr<engine::SpriteFrame> _feame_shadow;
    static engine::RefPtr<engine::SpriteFrame> _feame_ball;
    static engine::RefPtr<engine::Animation> _anim_boom;

    using NPC::init;
    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override {}
    void deactiveMotion() override;
    virtual bool init(float hp, float damage, const engine::Vec2& centre, float angle);

    void bornStep(float dt);
    void motionStep(float dt);
    void boomOut();
    void whiteBack(float dt);

    engine::Sprite* bodySprite = nullptr;  // the ball, a child; a blank sprite when the frame is missing
    float fallSpeed = 0;                   // px/s of the ring's centre
    float stateTimer = 0;                  // s since the throw
    float orbitAngle = 0;                  // radians
    engine::Vec2 orbitCentre;

protected:
    NpcBoss6Egg() = default;

private:
    void onRing();  // the position on the full ring
};
