#pragma once
// Boss 16: a skeletal boss that fights at range. While it wanders it drops
// a bullet (NpcBoss16Bullet) straight down from where it is, the first one
// of every wander after the interval of the last health phase, the others
// after the interval of the phase at each shot. After each wander comes its
// attack: it fades out of sight in 0.4 s and hides its bar (it can still
// be hit and wanders on unseen), releases childNumber flyers
// (NpcBoss16Fly) 0.4 s apart from the top edge at random x, the first
// 0.4 s in, and 0.4 s after the last fades back in and wanders again. Its
// first turn is the one its first wander draws. Killed while faded, it
// shows its death at full opacity. No moving floor carries it.
//
// Intervals are seconds per bullet; one that is not a finite positive
// number (a rate of 0 gives an infinite one) stops the bullets of that
// wander and phase. A child number of 0 or less releases no flyer.
//
// Boss 20 (NpcBoss20) takes these steps with its own data and values.

#include <array>
#include <cmath>

#include "bosses/SkeletalBoss.h"

class NpcBoss16 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;
    using Intervals = std::array<float, 3>;  // s between bullets by health phase

    // The pairs, intervals and factors are read at once (null: zeros, no
    // bullets, factors 1). Null when the enemy cannot be made.
    static NpcBoss16* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, const Intervals* shotIntervals, float childHp,
                             float childSpeed, const Factors* childWeapon, float childDamage, int childNumber);
    // Once per level however many waves of boss 16 it has: the score, the
    // flyers' and bullets' frames and break-ups, the bar frames and the
    // skeleton.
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
    // The wander: the bullets' schedule starts, the boss fades in, the bar shows.
    void activeMotion() override;
    // The attack: faded out, bar hidden, the flyers' schedule.
    void activeAttack() override;
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Intervals* shotIntervals, float childHp, float childSpeed,
                      const Factors* childWeapon, float childDamage, int childNumber);

    // The attack's frame: the wander's movement, then a flyer when due, or
    // the next wander once none is left.
    void attackStep(float dt);

    float nextShotTime = 0;  // s on the battle clock: the next bullet (wander) or flyer (attack)
    Intervals shotIntervals{INFINITY, INFINITY, INFINITY};
    float childDamage = 0;
    float childHp = 0;
    float childSpeed = 0;  // px/s
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    int childrenToDrop = 0;  // flyers still to come in this attack
    int childNumber = 0;     // flyers per attack

protected:
    NpcBoss16() = default;
    // init for a class's values and data.
    bool initRanged(const Values& values, const ClassData& data, float hp, float damage, float speed,
                    const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2,
                    const Intervals* shotIntervals, float childHp, float childSpeed, const Factors* childWeapon,
                    float childDamage, int childNumber);
    // A bullet when due, then the next action once the wait is over.
    void wanderActs(float dt) override;
    // A flyer of the class (null when it cannot be made) and the time between two.
    virtual NPC* makeFlyer();
    virtual float flyerInterval() const;
    // The skeleton fades to that opacity in 0.4 s (a fade still running stops).
    void fadeSkeleton(uint8_t opacity);

private:
    void shoot();
    void dropFlyer();
};
