#pragma once
// Boss 9: a skeletal boss that wanders and, once its wait is over while it
// is above y 480, either throws five knives (NpcBoss9Knife) 0.2 s apart,
// standing still, or makes a dash cut: a 1.8 s wind-up, a 0.2 s slide into
// (320, 144) in front of the player's gun and, 0.4 s after the arrival, a
// strike that costs the player its damage. More than BlockDamage dealt to
// it from the wind-up until the arrival breaks the cut: it stands for a
// second and waits longer. The first AttackType value is how many tenths of
// its actions are throws.
//
// A boss 9 made by its wave splits once: the hit that takes it below a
// third of its hit points makes it and a copy (placed where it stands)
// each a full boss of that third. Copies, and the boss 9s that boss 13
// leaves, never split and never count as enemies; the boss's pairs are
// those of the first phase for them. The death queues its animation behind
// what plays and hides the bar.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss9 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1);
    // split is true for the wave's boss. Null when the enemy cannot be made.
    static NpcBoss9* create(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                            const Pair* actionTime1, const Pair* actionTime2, float childHp, float blockDamage,
                            const Factors* childWeapon, const Pair* attackType, bool split);
    // Once per level however many waves of boss 9 it has (also through
    // boss 13's): the score, the knife's art, the bar frames and the skeleton.
    static void preloadStyles();
    // Gives back the class's skeleton references; the next preload loads again.
    static void removeStyles();

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2, float childHp, float blockDamage,
                      const Factors* childWeapon, const Pair* attackType, bool split);

    // The hit, the bar, the damage counted against a cut, then the split
    // when due.
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    // A wander on a new heading at once, at time scale 1, track 1 cleared.
    void activeMotion() override;
    // The knife throw.
    void activeAttack() override;
    void attackStep(float dt);
    // The dash cut.
    void activeAttack2();
    void attackStep2(float dt);

    Pair attackType{};
    bool dashArrived = false;
    float blockDamage = 0;
    float damageTaken = 0;  // since the last attack began
    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    float childDamage = 0;
    int knifeCount = 0;  // the next volley of the throw, from 1
    bool splitPending = false;
    engine::Vec2 dashOffset;  // the position at the cut's start minus (320, 144)

    static constexpr float kKnifeSpeed = 480;  // px/s

protected:
    NpcBoss9() = default;

    // The cut's moments, s after it began: the slide starts, the arrival,
    // the strike.
    struct Cut {
        float slide, arrival, strike;
    };

    // Boss 9's values (boss 13 shares them) with that enemy id.
    static Values ninjaValues(int enemyId);
    bool initNinja(const Values& values, const ClassData& data, float hp, float damage, float childDamage,
                   float speed, const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2,
                   float childHp, float blockDamage, const Factors* childWeapon, const Pair* attackType, bool split);
    // Acts only above y 480.
    void wanderActs(float dt) override;
    // A slot of the action table: 0 throws, anything else cuts.
    void nextAction() override;
    virtual Cut cut() const { return {1.8f, 2.0f, 2.4f}; }
    // How many volleys a throw has; one volley of the throw.
    virtual int volleys() const { return 5; }
    virtual void throwVolley();
    // After every hit: the split.
    virtual void afterHit();
    // When a split is due: this boss made a full boss of a third of its
    // hit points, true.
    bool splitNow();
    // A boss 9 that never splits, with this boss's values (the first
    // phase's pair for every phase) and hp hit points, placed beside it.
    void leaveBoss9(float hp);
    // Takes those factors and this boss's place and joins its parent at its
    // draw order; nothing when it could not be made.
    void placeBeside(NPC* npc, const Factors& factors);

private:
    int hitAndCount(int shown);
};
