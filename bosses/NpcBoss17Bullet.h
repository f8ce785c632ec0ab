#pragma once
// One of boss 17's eyeball bullets: three of them circle a centre that
// falls at 240 px/s, at 180 degrees a second, on a radius of 128 sin t
// (t the seconds since the volley), so they part, swing out to 128 px and
// meet again at about 3.14 s. The body is drawn 118 px above the bullet's
// position; once that position is below y 0 the world shakes, the player
// loses the bullet's damage and the bullet bursts. It leaves a smoke puff
// about every 0.0167 s of battle clock. It scores 1, drops no coin, does not
// flash, never counts as an enemy of the wave, and moving floors do not
// carry it.

#include "enemies/NPC.h"

class NpcBoss17Bullet : public NPC {
public:
    // Hit points, damage, the centre it circles, its angle (degrees, 0
    // straight up, 90 to the right). Null when the enemy cannot be made.
    static NpcBoss17Bullet* create(float hp, float damage, const engine::Vec2& centre, float angle);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    using NPC::init;
    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override {}
    void goDeath() override;
    virtual bool init(float hp, float damage, const engine::Vec2& centre, float angle);

    void motionStep(float dt);

    float fallSpeed = 0;      // px/s of the centre
    float orbitTime = 0;      // s since the volley
    float nextTrailTime = 0;  // s on the battle clock
    engine::Sprite* bodySprite = nullptr;  // a child; a blank sprite when the frame is missing
    engine::Vec2 orbitCenter;
    float orbitAngle = 0;  // degrees

protected:
    NpcBoss17Bullet() = default;

private:
    void trailPuff();
};
