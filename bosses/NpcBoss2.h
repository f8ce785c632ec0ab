#pragma once
// Boss 2: a skeletal boss that drops from above onto the centre of the
// field (320, 640), lands with a screen shake after about 0.73 s and then
// stands, throwing glowing orbs (NpcBoss2Child) that fall and hurt the
// player at the bottom edge: one orb to one side or, after a wait whose
// action slot is not 0, two at once. Until it has landed bullets pass it
// and its bar is hidden. It heals a third of its hit points when its health
// first falls below half and again below a tenth; the heal checks start
// with the landing, so a threshold crossed in the fall (by a blast) heals
// at the first hit after it. A player's hit raises the combo twice.

#include "bosses/SkeletalBoss.h"

class NpcBoss2 : public SkeletalBoss {
public:
    // The pairs are read at once (null: zeros). Null when the enemy cannot
    // be made.
    static NpcBoss2* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                            const Pair* actionTime2, const Pair* attackType, float orbHp);
    // Once per level however many waves of boss 2 it has: the score, the
    // orb's frame, the bar frames and the skeleton.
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
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Pair* attackType, float orbHp);

    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    // The entrance: the fall onto (320, 640).
    void activeMotion() override;
    void motionStep(float dt);
    // The one-orb throw.
    void activeAttack() override;
    void attackStep(float dt);

    bool landed = false;
    int healStage = 0;  // heals done
    int throwSide = 1;  // -1: the orb goes 140 px right of the boss, 1: left
    float orbHp = 0;

protected:
    NpcBoss2() = default;
    void strike() override;
    bool hittableNow() const override { return landed; }
    // An orb at the boss's position moved by dx, on the boss's parent.
    void throwOrb(float dx);
};
