#pragma once
// Boss 15, the tank: a hull with an arm of four segments and a head on top
// that fires rockets (NpcBoss15Rocket) straight down from its muzzle, 224 px
// below the head. It wanders in a narrow band (x 280..360, y 480..900) and
// fires all the time, the first rocket 2 s after it is made. When its wait
// is over (the first from ActionTime2, later ones from its health phase's
// pair) the arm attack starts: for as long as sin(t / 3) stays above 0
// (about 9.42 s) the arm swings and stretches and the head sweeps at 240
// degrees a second. Only then can it be hurt. Each phase's ShootSpeed pair
// gives the seconds between rockets outside the attack and during it,
// read at the start and end of each attack (infinite: no rockets; a
// negative value counts as infinite). Moving floors carry it. Killed, its
// arm and head fade, the hull shows its wreck and bursts: coins at 1.0 s,
// gone at 1.4 s, the bar left empty, no sound.
//
// Main thread only, apart from checkBullethit and the floor-belt calls
// (see NPC).

#include <array>

#include "bosses/SpriteBoss.h"

class NpcBoss15 : public SpriteBoss {
public:
    using Rates = std::array<float, 2>;  // s between rockets: outside the attack, during it

    // The pairs are read at once (null: 0 ms, rates infinite); skin is not
    // used. Null when the enemy cannot be made.
    static NpcBoss15* create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, const Rates* shootSpeed0,
                             const Rates* shootSpeed1, const Rates* shootSpeed2);
    static void preloadStyles();
    // The class holds nothing that needs giving back.
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_dead;
    static engine::RefPtr<engine::SpriteFrame> _frame_hand;
    static engine::RefPtr<engine::SpriteFrame> _frame_gun;
    static engine::RefPtr<engine::Animation> _fire_effect;
    static engine::RefPtr<engine::Animation> _boom_effect;

    static constexpr int kEnemyId = 92150;
    static constexpr float kLeft = 280, kRight = 360;
    static constexpr float kArmY = 183, kMuzzleBelow = 224;
    static constexpr float kFirstShot = 2.0f;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, int skin, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Rates* shootSpeed0, const Rates* shootSpeed1,
                      const Rates* shootSpeed2);

    bool checkBullethit(const engine::Vec2& point) override;

    void motionStep(float dt);
    void deadBoom() override;
    // Where the next rocket leaves, on the tank's parent.
    engine::Vec2 muzzle() const;

    // --- members, in order (besides the template's) ----------------------------
    engine::Sprite* bodySprite = nullptr;  // children
    engine::Sprite* headSprite = nullptr;
    std::array<engine::Sprite*, 4> armSprites{};
    std::array<Rates, 3> shootIntervals{};
    float shotInterval = 0;  // s; the one in force
    float nextShotTime = 0;  // on LogicTimer::currentS
    bool armAttack = false;

protected:
    NpcBoss15() = default;
    bool hitsCount() const override { return armAttack; }

private:
    void shoot();
    void armsAtRest();
    // Seconds between rockets: infinite for no rockets.
    static float interval(float seconds);
};
