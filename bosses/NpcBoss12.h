#pragma once
// Boss 12: a skeletal boss that lives under the ground. Buried for a
// second (hidden, not hittable), it bursts up with a screen shake at a
// random point of x 160..480, y 480..720 and waits; then it attacks (an
// orb, NpcBoss12Child, left of it at 0.45 s and one right of it at 1.1 s,
// not hittable from 1.44 s, buried at 1.66 s with a shake) or, once more
// than dizzyDamage was taken since it surfaced, is stunned for dizzyTime
// and sinks (not hittable from 1.24 s, buried at 1.46 s with a shake). Its
// skeleton stands in a clipping rectangle whose lower edge is the ground
// line at the boss's position, beside a hole; the skeleton's "up" and
// "down" rise from it and sink into it. While it is not hittable bullets
// pass and hits of every kind do nothing. It never heals; its death keeps
// the bar and ends with coins, a shake and the removal at 2.2 s, no fade.

#include <array>

#include "bosses/SkeletalBoss.h"
#include "engine/ClippingRectangleNode.h"

class NpcBoss12 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1).
    // Null when the enemy cannot be made.
    static NpcBoss12* create(float hp, float damage, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, float childHp, const Factors* childWeapon, float dizzyDamage,
                             float dizzyTime);
    // Once per level however many waves of boss 12 it has: the score, the
    // orb's frame, the bar frames, the hole frame and the skeleton.
    static void preloadStyles();
    // Gives back the class's skeleton references; the next preloadStyles
    // loads again.
    static void removeStyles();

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_ground;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, float childHp, const Factors* childWeapon, float dizzyDamage,
                      float dizzyTime);

    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    // The burial: 1 s under the ground.
    void activeMotion() override;
    void motionStep(float dt);
    // The surfacing, then the wait.
    void activeWait();
    // The attack with its two orbs.
    void activeAttack() override;
    void attackStep(float dt);
    // The stun, then the sinking.
    void activeDown();
    void downStep(float dt);
    void healStep(float dt);

    bool hittable = false;  // above the ground
    int orbCount = 0;       // orbs of the current attack
    float dizzyDamage = 0;  // more than this since the surfacing stuns
    float dizzyTime = 0;    // s
    float damageTaken = 0;  // since the surfacing
    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    engine::ClippingRectangleNode* clipper = nullptr;  // a child; holds the skeleton
    engine::Sprite* hole = nullptr;                    // a child

protected:
    NpcBoss12() = default;
    void waitDecides(float dt) override;
    bool hittableNow() const override { return hittable; }
    // Shake, hidden, buried again.
    void goUnder();
    // An orb at the boss's position moved by dx, on the boss's parent.
    void dropOrb(float dx);
};
