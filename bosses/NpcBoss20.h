#pragma once
// Boss 20: boss 16's steps (NpcBoss16) turned into a diving boss that
// drops no bullets. Every wander starts on a random heading; after it the
// boss dives in 0.4 s, faster and faster, from wherever it is to
// (320, -60) below the defence line, where the world shakes, the player
// loses its attack damage and the boss heals healHp (never above its
// starting hit points; the bar shows it at once). Then it climbs at its
// speed and releases childNumber flyers (NpcBoss20Fly) 0.2 s apart from
// the top edge, the first 0.4 s after the dive; the wander resumes 0.2 s
// after the last. It never fades and its bar always shows; it can be hit
// below the bottom edge too, and a killed boss stays red until its death
// animation. A negative healHp heals nothing.

#include "bosses/NpcBoss16.h"

class NpcBoss20 : public NpcBoss16 {
public:
    // As NpcBoss16::create, with the hit points each dive heals last.
    static NpcBoss20* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, const Intervals* shotIntervals, float childHp,
                             float childSpeed, const Factors* childWeapon, float childDamage, int childNumber,
                             float healHp);
    // Once per level however many waves of boss 20 it has: the score, the
    // flyers' frames and break-up, the bar frames and the skeleton.
    static void preloadStyles();
    static void removeStyles();

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static const Values values;

    using NpcBoss16::init;
    // The wander: a new random heading, "yidong" looping.
    void activeMotion() override;
    // The climb: straight up, the flyers' schedule.
    void activeAttack() override;
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Intervals* shotIntervals, float childHp, float childSpeed,
                      const Factors* childWeapon, float childDamage, int childNumber, float healHp);

    // The dive and its frame.
    void activeAttack2();
    void attackStep2(float dt);

    engine::Vec2 diveStart;  // where the current dive began
    float healHp = 0;

protected:
    NpcBoss20() = default;
    // No bullets: only the next action once the wait is over.
    void wanderActs(float dt) override { SkeletalBoss::wanderActs(dt); }
    void nextAction() override { activeAttack2(); }
    NPC* makeFlyer() override;
    float flyerInterval() const override;
};
