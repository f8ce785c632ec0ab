#pragma once
// Boss 18: a skeletal boss that shoots. While it wanders it fires twin
// shots, from 24 and 38 px left of itself at its height, at the wander
// interval of its health phase ("gongji1" once on track 1 each time).
// After each wander it stands for a 6 s barrage ("zhunbeigongji", then
// "gongji2" looping): volleys of two shots, each from a point 24 to 38 px
// left of it and 0 to 14 px below, the first 1 s in, then at the barrage
// interval of its phase, at most one a frame. The phase's intervals are
// fixed when a state is entered. Every shot is a muzzle flash ("fire_s_1"
// once, 47 px above the muzzle) and a bullet (NpcBoss18Bullet) in front
// of the boss. Moving floors carry it like an ordinary enemy.
//
// Intervals are seconds per shot or volley; one that is not a finite
// positive number (a rate of 0 gives an infinite one) means no shot in
// that state.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss18 : public SkeletalBoss {
public:
    using Intervals = std::array<float, 2>;  // s: between wander shots, between barrage volleys

    // The pairs are read at once (null action times: zeros; null
    // intervals: no shots); skin is accepted and not used. Null when the
    // enemy cannot be made.
    static NpcBoss18* create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, const Intervals* shotIntervals0,
                             const Intervals* shotIntervals1, const Intervals* shotIntervals2);
    // Every call takes the muzzle flash and the bullets' art; once per
    // level however many waves of boss 18 it has: the score, the bar frames
    // and the skeleton.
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
    static engine::RefPtr<engine::Animation> _fire_effect;
    static const Values values;

    using NPC::init;
    // The wander: "jieshugongji" once, "yidong" looping, the twin shots' schedule.
    void activeMotion() override;
    // The barrage.
    void activeAttack() override;
    virtual bool init(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2, const Intervals* shotIntervals0,
                      const Intervals* shotIntervals1, const Intervals* shotIntervals2);

    // The barrage's frame: the boss stands; a volley when due; the wander after 6 s.
    void attackStep(float dt);

    float nextShotTime = 0;  // s on the battle clock: the next twin shot (wander) or volley (barrage)
    std::array<Intervals, 3> shotIntervals{};  // by health phase
    float shotInterval = 0;  // s: the current state's, infinite for none

protected:
    NpcBoss18() = default;
    // A twin shot when due, then the barrage once the wait is over.
    void wanderActs(float dt) override;

private:
    // A muzzle flash and a bullet from that point.
    void shot(float x, float y);
};
