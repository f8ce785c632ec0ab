#pragma once
// A child of the frame-animated boss: an object falling straight down from
// the top edge above its shadow, faster by 3 % a step below y 240. Past y
// -100 it takes its damage from the player once and goes 0.1 s later with
// no coin or score; shot down it counts a kill of its own row, plays its
// death sound, bursts in the blood colour, drops one coin and leaves a
// splat that is gone 5.1 s later. It is never counted among the enemies
// left and its steps run on LogicTimer::currentPassLogic.
//
// The hit box is the raised object: 50 px wide, from 25 to 75 px above the
// position. Main thread only, apart from checkBullethit (see NPC).

#include <array>

#include "data/EnemyInfo.h"
#include "enemies/NPC.h"

class BatmanItem : public NPC {
public:
    static engine::RefPtr<engine::Animation>& _animObj;     // "boss_final_0_item_batman"
    static engine::RefPtr<engine::Animation>& _animShadow;  // "boss_final_0_shadow_batman"
    static engine::RefPtr<engine::Animation>& _animBoom;    // the walker's "zombie_dead_size_1"
    static std::array<engine::RefPtr<engine::SpriteFrame>, 3>& _sfBlood;
    static EnemyInfo& info;  // row 51055

    // Hit points, damage, fall speed (px/s).
    static BatmanItem* create(float hp, float damage, float fallSpeed);
    // Called by NpcBatMan::preloadStyles.
    static void preloadStyles();

    using NPC::init;
    virtual bool init(float hp, float damage, float fallSpeed);

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    // Reads LogicTimer::currentPassLogic, not its argument.
    void motionStep(float);
    void whiteBack(float);
    // The burst, the coin and the splat.
    void boomOut();

    float fallSpeed = 0;
    engine::Sprite* itemSprite = nullptr;    // at (0, 50)
    engine::Sprite* shadowSprite = nullptr;  // at (0, 0)

protected:
    BatmanItem() = default;
};
