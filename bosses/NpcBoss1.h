#pragma once
// Boss 1: a skeletal boss that wanders and, after every wander, stands for
// one second ("xiadan") and lays an egg 96 px above itself, behind it. The
// egg grows and hatches a walker or a runner (NpcBoss1Egg); the first
// AttackType value is how many tenths of the eggs are walker eggs. The boss
// never hurts the player itself: its hatchlings carry its damage.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss1 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1).
    // Null when the enemy cannot be made.
    static NpcBoss1* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                            const Pair* actionTime2, float childHp, float childSpeed, const Factors* childWeapon,
                            const Pair* attackType, const Pair* eggTime);
    // Once per level however many waves of boss 1 it has: the egg styles,
    // the score, the bar frames and the skeleton.
    static void preloadStyles();
    // Gives back the class's skeleton references (bosses and eggs still on
    // the field keep theirs); the next preloadStyles loads again.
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
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, float childHp, float childSpeed, const Factors* childWeapon,
                      const Pair* attackType, const Pair* eggTime);

    // Lays one egg of a kind drawn from the action table.
    void layEgg();

    float childHp = 0;
    float childSpeed = 0;  // px/s, handed to each egg for its hatchling
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    Pair eggTime{};  // ms

protected:
    NpcBoss1() = default;
    void attackFinished() override;
};
