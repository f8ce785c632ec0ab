#pragma once
// A boss's falling projectile (boss 2's and boss 12's glowing orbs, the
// stones of boss 3's minions): one sprite on an enemy that falls straight
// down, faster and faster below y 240, and that costs the player its damage
// with a screen shake once it is below y -100 (gone 0.1 s later). Shot down
// it plays the small death sound and its sprite swells and fades for 0.2 s;
// it drops no coin and never counts as an enemy of the wave. Its draw order
// follows its height (1137 - y).
//
// Each class gives its frame, its numbers and how its sprite moves (a pulse
// or a spin). Main thread only, apart from checkBullethit (see NPC).

#include "enemies/NPC.h"

class BossOrb : public NPC {
public:
    struct Values {
        int enemyId = 0;
        unsigned score = 1;
        float spriteY = 0;  // the sprite's place above the position
        bool anchorBottom = false;  // the sprite stands on its place
        float boxBottom = 0, boxTop = 0, boxHalfWidth = 0;  // hit box over the position
    };

    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    void motionStep(float dt);
    void boomOut();
    void whiteBack(float dt);

    engine::Sprite* bodySprite = nullptr;  // a child; a blank sprite when the frame is missing
    float fallSpeed = 0;                   // px/s

protected:
    BossOrb() = default;
    bool initOrb(const Values& values, engine::SpriteFrame* frame, float hp, float damage, float speed);
    // The sprite's endless pulse: scale 1.2 over 0.1 s, then 0.96 over 0.1 s.
    void pulse();

    const Values* _values = nullptr;
};
