#pragma once
// Boss 5: a skeletal boss that roams the upper field (x 160..480, y
// 600..900) and, whenever its wait is over while it is above y 600, either
// lets out a brood of small runners (NpcBoss5Child, one every 0.1 s) or
// makes a hopping assault: six zigzag leaps down the field, a plunge to the
// bottom edge that costs the player the boss's damage, and a leap back up.
// More than "BlockDamage" taken before the sixth leap has landed breaks the
// assault off. Every leap shakes the world. Moving floors carry neither the
// boss nor its brood. Its bar stays in its death.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss5 : public SkeletalBoss {
public:
    // The pairs are read at once (null: zeros); only attackType's first
    // value counts. Null when the enemy cannot be made.
    static NpcBoss5* create(float hp, float damage, float speed, float childHp, const Pair* actionTime0,
                            const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType, int childNumber,
                            float childSpeed, float childDamage, float blockDamage);
    // The brood's art (every time), then once per level however many
    // waves of boss 5 it has: the score, the bar frames and the skeleton
    // with its mix.
    static void preloadStyles();
    // Gives back the brood's skeleton references, then the boss's; the
    // next preloadStyles loads again.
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
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void activeMotion() override;
    virtual bool init(float hp, float damage, float speed, float childHp, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType, int childNumber,
                      float childSpeed, float childDamage, float blockDamage);

    // A heading at random: up the field when moving up, down when moving
    // down, then either component negated on a coin toss each.
    void reSpeedAtk();
    // The brood.
    void activeBorn();
    void bornStep(float dt);
    // The assault.
    void activeAttack() override;
    void attackStep(float dt);

    int childNumber = 0;  // children per brood
    int broodCount = 0;   // released in the current brood
    float childSpeed = 0;  // px/s
    float childDamage = 0;
    float childHp = 0;
    engine::Vec2 jumpTarget;
    bool jumping = false;
    int jumpStage = 0;  // 0 to 8 in the assault, 10 and 11 in a break-off
    float blockDamage = 0;
    float damageTaken = 0;  // since the assault began

protected:
    NpcBoss5() = default;
    void nextAction() override;
    void turnHeading() override { reSpeedAtk(); }

private:
    void releaseChild();
    // A leap to target: the next stage, a world shake.
    void leap(float x, float y);
    // The current stage's effect, once its time has passed.
    void stageRule();
};
