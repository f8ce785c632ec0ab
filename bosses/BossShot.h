#pragma once
// A boss's shot (the rockets, bullets, flyers and knives of several
// bosses, the falling shots of the sprite boss template, boss 11's
// escorts): an enemy whose picture is a child sprite (bodySprite) above its
// position. A hit flashes a sprite red for 0.1 s (bodySprite unless the
// class says another). Once it gets through it costs the player its damage
// with a world shake and blows up, as it does when shot down: the sprite
// plays the class's blast once and the shot removes itself. It never counts
// as an enemy of the wave, gives one point and no coin; no moving floor
// carries it. Main thread only, apart from checkBullethit.

#include "enemies/NPC.h"

class BossShot : public NPC {
public:
    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    void goHurt() override;
    void goDeath() override;

    void whiteBack(float dt);

    engine::Sprite* bodySprite = nullptr;  // a child; a blank sprite when the frame is missing

protected:
    BossShot() = default;
    bool initShot(int enemyId, engine::SpriteFrame* frame, float hp, float damage);
    // The falling bullets of bosses 16 and 18: the body 47 px above the
    // position, hit from 23 to 72 px up and 24 px either side, through once
    // below kBulletLine.
    bool initFallingBullet(int enemyId, engine::SpriteFrame* frame, float hp, float damage);
    bool fallingBulletHit(const engine::Vec2& point) const;
    static constexpr float kBulletLine = 106;
    // It got through: the player's loss, the shake, the blast.
    void getThrough();
    // The shake and the player's loss of its damage, once; no more steps.
    void costThePlayer();
    // A step of a straight fall at that speed; once below the line it gets through.
    void fallTo(float dt, float speed, float line);
    // The blast the class shows, and whether its sprite turns green for it.
    virtual engine::Animation* blastAnimation() const = 0;
    virtual bool blastsGreen() const { return false; }
    // The colour the sprite takes for the blast, if any (by default green
    // where blastsGreen says so).
    virtual bool blastColour(engine::Color3B* colour) const;
    // What a hit flashes.
    virtual engine::Sprite* flashedSprite() { return bodySprite; }
};
