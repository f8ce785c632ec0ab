#pragma once
// Boss 4: a skeletal boss in armour. It walks down the centre line (x 320)
// to below y 480, then waits and rams; it walks back down whenever it is
// found above y 540 in a wait or after a ram. A ram strikes the player
// (a screen shake, the boss's damage) 0.8 s after it starts, unless more
// than half a hit point was taken since its start by then, counted from
// 0.4 s on: that breaks the ram and stuns the boss for 2 to 3 s. Only while
// stunned does a hit take its full damage; otherwise every hit takes one
// hit point (times the hit kind's factor). Below half health it rams only
// once the player has not hit it for 0.5 to 1.5 s. A player's hit raises
// the combo twice. Its id (1049) and score (1000) are fixed; the bar stays
// in its death.

#include "bosses/SkeletalBoss.h"

class NpcBoss4 : public SkeletalBoss {
public:
    // The pairs are read at once (null: zeros); blockDamage is accepted
    // and not used. Null when the enemy cannot be made.
    static NpcBoss4* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                            const Pair* actionTime2, const Pair* attackType, float blockDamage);
    // Once per level however many waves of boss 4 it has: the bar frames,
    // the skeleton and its mix times.
    static void preloadStyles();
    // Gives back the class's skeleton references; the next preloadStyles
    // loads again.
    static void removeStyles();

    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static const Values values;
    static constexpr float kMix = 0.2f;  // s between the animations of each mixed pair

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Pair* attackType, float blockDamage);

    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    // The walk down x 320.
    void activeMotion() override;
    void motionStep(float dt);
    // The ram.
    void activeAttack() override;
    void attackStep(float dt);

    bool vulnerable = false;  // stunned: hits take their full damage
    int ramResult = 0;        // 0 undecided, 1 struck, 2 broken
    float damageTaken = 0;    // since the current ram began
    float hitCooldown = 0;    // s; set by every player hit, run down in waits

protected:
    NpcBoss4() = default;
    void waitDecides(float dt) override;
    void downFinished() override;
};
