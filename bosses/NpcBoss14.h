#pragma once
// Boss 14, the slime ball, in three sizes (2 large, 1 middle, 0 small; any
// other size given is 0). It wanders in 160..480 x 480..900, bobs 16 px up
// and down about 128 px over its shadow, cycles its three frames every
// thirtieth of a second, and fires volleys of five bullets (NpcBoss14Bullet)
// 0.15 s apart from 0.314 hit ranges below the middle of its hit circle;
// the pauses come from its size's pair (ActionTime2, 1, 0 for sizes 2, 1,
// 0), whatever its health. It can be hurt from the start. A ball of size 2
// or 1 killed by a hit bursts at once into four balls a size smaller, each
// with the full hit points, flying off in random directions, and shrinks
// away in 0.4 s; a size-0 ball explodes. No coins, no sound. Only the
// wave's first ball counts towards the battle's enemies (its wave sets
// that); every ball is a living enemy the victory waits for.
//
// Main thread only, apart from checkBullethit, which reads the circle
// published with the position (see NPC).

#include <array>

#include "bosses/SpriteBoss.h"

class NpcBoss14 : public SpriteBoss {
public:
    // The pairs are read at once (null: 0 ms). Null when the enemy cannot
    // be made.
    static NpcBoss14* create(float hp, float damage, float speed, int size, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2);
    static void preloadStyles();
    // The class holds nothing that needs giving back.
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 3> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _fire_effect;
    static engine::RefPtr<engine::Animation> _boom_effect;

    static constexpr int kEnemyId = 92140;
    static constexpr int kVolley = 5;
    static constexpr float kBodyY = 128, kBob = 16, kBobRate = 4;  // px, px, rad/s
    static constexpr float kMuzzleBelow = 0.314f;                   // hit ranges

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, int size, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2);

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    // Also the circle: bodyHeight and hitRange.
    void publishHitView() override;

    void checkChildBorn();
    void motionStep(float dt);
    void deadBoom() override;

    // --- members, in order (besides the template's) ----------------------------
    engine::Sprite* bodySprite = nullptr;  // children
    engine::Sprite* shadowSprite = nullptr;
    float bodyHeight = kBodyY;  // px; the middle of the hit circle
    float hitRange = 70;        // px; its radius
    float animTimer = 0;        // s since creation
    int sizeLevel = 0;
    bool splitDone = false;

    // The circle as the workers see it (under npcMutex).
    struct Circle {
        float height = 0, radius = 0;
    };
    Circle publishedCircle() const { return _circle; }

protected:
    NpcBoss14() = default;
    // The bar and the split follow every hit of a ball that has a bar.
    void afterHit() override;

private:
    void shoot();
    Circle _circle;  // under npcMutex
};
