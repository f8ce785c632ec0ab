#pragma once
// Boss 7's rocket: the skin's art, falling at a constant speed; below y 0
// it costs the player its damage once, with a world shake, and blows up.
// Skin 1's rockets leave a smoke puff every 0.024 s of battle time; the
// other skins' bodies spin or squash. No coin, no sound, never counted.

#include <array>

#include "bosses/BossShot.h"

class NpcBoss7Rocket : public BossShot {
public:
    // Hit points, damage to the player, fall speed (px/s), skin (0..3).
    // Null when it cannot be made.
    static NpcBoss7Rocket* create(float hp, float damage, float speed, int skin);

    // Filled by NpcBoss7::preloadStyles.
    static std::array<engine::RefPtr<engine::SpriteFrame>, 4> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, int skin);

    bool checkBullethit(const engine::Vec2& point) override;
    void motionStep(float dt);

    float fallSpeed = 200;
    float smokeTimer = 0;  // s of the battle clock
    bool leavesSmoke = false;

    static constexpr float kSmokeEvery = 0.024f;

protected:
    NpcBoss7Rocket() = default;
    engine::Animation* blastAnimation() const override;
};
