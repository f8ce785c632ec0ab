#pragma once
// Boss 9's thrown knife: it falls straight down at its speed, spinning 900
// degrees a second over a faint black shadow of itself. Below y 0 it costs
// the player its damage once, with a world shake, and goes 0.1 s later; shot
// down it blows up. No coin, no sound, never counted.

#include "bosses/BossShot.h"

class NpcBoss9Knife : public BossShot {
public:
    // Hit points, damage to the player, fall speed (px/s). Null when it
    // cannot be made.
    static NpcBoss9Knife* create(float hp, float damage, float speed);

    // Filled by NpcBoss9::preloadStyles.
    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed);

    bool checkBullethit(const engine::Vec2& point) override;
    // The shadow goes and the body, white again, blows up.
    void goDeath() override;
    void motionStep(float dt);

    float fallSpeed = 480;  // px/s
    engine::Sprite* shadowSprite = nullptr;

protected:
    NpcBoss9Knife() = default;
    // The knife's init on that frame and blast with that enemy id.
    bool initKnife(engine::SpriteFrame* frame, engine::Animation* boom, int id, float hp, float damage, float speed);
    // The fall of a frame: down by the speed, and whatever else the kind does.
    virtual void fall(float dt);
    engine::Animation* blastAnimation() const override;

private:
    engine::RefPtr<engine::Animation> _boom;  // the kind's blast
};
