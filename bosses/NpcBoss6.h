#pragma once
// Boss 6: a skeletal boss that wanders the middle of the field. On its
// action clock it stops for 0.4 s and throws a ring of twelve eye-balls
// (NpcBoss6Egg) that opens around it and sinks to the defence line, each
// one hurting the player there. On a second clock it raises a defence
// stance for 6 s and lowers it for a pause its health phase sets; while it
// is up, machine-gun bullets and shotgun pellets do nothing to it. Below a
// fifth of its hit points it turns for good to dashing: the stance stays
// up, no more rings, and on each wait it rams the bottom centre, which
// costs the player its damage and shakes the world. Moving floors do not
// carry it; its bar stays in its death.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss6 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1);
    // dashTime and blockDamage are accepted and not used. Null when the
    // enemy cannot be made.
    static NpcBoss6* create(float hp, float damage, float speed, float childHp, float childDamage,
                            const Factors* childWeapon, const Pair* attackTime0, const Pair* attackTime1,
                            const Pair* attackTime2, const Pair* defenceTime0, const Pair* defenceTime1,
                            const Pair* defenceTime2, const Pair* dashTime, float blockDamage);
    // The eye-balls' art (every time), then once per level however many
    // waves of boss 6 it has: the score, the bar frames and the skeleton.
    static void preloadStyles();
    // Gives back the class's skeleton references; the next preloadStyles
    // loads again.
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
    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    // With the stance up, hits of kinds 0 and 1 change nothing (0).
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void activeMotion() override;
    virtual bool init(float hp, float damage, float speed, float childHp, float childDamage,
                      const Factors* childWeapon, const Pair* attackTime0, const Pair* attackTime1,
                      const Pair* attackTime2, const Pair* defenceTime0, const Pair* defenceTime1,
                      const Pair* defenceTime2, const Pair* dashTime, float blockDamage);

    // The ring of eye-balls; the boss stays in its wander.
    void activeAttack() override;
    // Raises the stance, or lowers it.
    void activeDefence();
    void activeDash();
    void dashStep(float dt);
    void dashAttackStep(float dt);

    std::array<Pair, 3> defenceTimes{};  // ms: the pause between stances by health phase
    float defenceDelay = 0;              // s from the last raising or lowering to the next
    float defenceTimer = 0;              // s since the last raising or lowering
    float childDamage = 0;
    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    bool defending = false;

protected:
    NpcBoss6() = default;
    void wanderActs(float dt) override;

private:
    bool guarded() const { return defending && hitKind <= 1; }
    // A new wait before the next ram, timed by the first phase's pair.
    void nextRamWait();
};
