#pragma once
// A flyer of boss 16: it enters at the top of the field and dives straight
// down at the boss's child speed, beating its wings (two body frames in
// turn, 30 a second) 47 px above its shadow. Once its position is below
// y 106 it costs the player its damage with a world shake and breaks up
// there, as it does when shot down: the body takes its yellow blood
// colour and plays the big death animation while the shadow fades out in
// 0.2 s. One point, no coin, no sound; never counts as an enemy of the
// wave; no moving floor carries it. Boss 20's flyers (NpcBoss20Fly) are
// these with art and an id of their own.

#include <array>

#include "bosses/BossShot.h"

class NpcBoss16Fly : public BossShot {
public:
    using Frames = std::array<engine::RefPtr<engine::SpriteFrame>, 2>;

    // Null when the enemy cannot be made.
    static NpcBoss16Fly* create(float hp, float damage, float speed);

    static Frames _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92162;

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    void goDeath() override;
    virtual bool init(float hp, float damage, float speed);

    void motionStep(float dt);

    float fallSpeed = 0;  // px/s
    engine::Sprite* shadowSprite = nullptr;  // a child; a blank sprite when the frame is missing
    float flapTimer = 0;  // s since creation

protected:
    NpcBoss16Fly() = default;
    // The class's art and id.
    virtual const Frames& bodyFrames() const { return _frame_body; }
    virtual engine::SpriteFrame* shadowFrame() const { return _frame_shadow.get(); }
    virtual int flyerId() const { return kEnemyId; }
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
    bool blastColour(engine::Color3B* colour) const override;
};
