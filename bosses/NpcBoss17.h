#pragma once
// Boss 17: a skeletal boss that never stops wandering. While it lives it
// hides in a stream of smoke clouds (Boss17Smoke), two new ones every
// 0.05 s of battle clock, drifting sideways across the field around it, and
// on a clock its health phase sets it fires a volley of three eyeball
// bullets (NpcBoss17Bullet) that circle a falling centre. Moving floors
// carry it like an ordinary enemy.
//
// Volley intervals are seconds per volley; one that is not a finite
// positive number (a rate of 0 gives an infinite one) stops the volleys.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss17 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1);
    // skin is accepted and not used. Null when the enemy cannot be made.
    static NpcBoss17* create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float shotInterval0,
                             float shotInterval1, float shotInterval2, float childHp, const Factors* childWeapon);
    // Once per level however many waves of boss 17 it has: the score, the
    // bullets' blast and frames, the puff and cloud frames, the bar frames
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
    static engine::RefPtr<engine::SpriteFrame> _frame_smoke;  // the clouds
    static engine::RefPtr<engine::SpriteFrame> smokeFrame;    // the bullets' trail puffs
    static const Values values;

    using NPC::init;
    void activeMotion() override;
    virtual bool init(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2, float shotInterval0, float shotInterval1,
                      float shotInterval2, float childHp, const Factors* childWeapon);

    // A pair of clouds when due.
    void smokeStep();

    float nextShotTime = 0;   // s on the battle clock; infinite: no more volleys
    float nextCloudTime = 0;  // s on the battle clock
    std::array<float, 3> shotIntervals{};  // s between volleys by health phase
    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};

protected:
    NpcBoss17() = default;
    void wanderActs(float dt) override;

private:
    // The current phase's interval; infinite when it is not a finite positive number.
    float shotInterval() const;
    void volley();
    void cloud(engine::Node& parent, float lifeSpan, float driftSpeed, float x);
};
