#pragma once
// Boss 7: a skeletal boss that does not wander. The centre of its path
// sinks from y 1280 to the wave's stand line; around it the boss traces a
// figure-eight (skins 0, 1) or a circle (skins 2, 3) on the battle's logic
// clock, which slow motion does not slow. It fires a falling rocket each
// time the logic clock passes a whole multiple of 2 pi seconds (from x 320)
// and after every random delay of its health phase. The skin (0..3) picks
// the skeleton, the rocket art, the enemy id (92071 + skin) and the path;
// every skin scores from row 92070. The bar stays shown in its death.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss7 : public SkeletalBoss {
public:
    using Factors = std::array<float, 4>;
    static constexpr int kSkins = 4;
    static constexpr float kVolleyPeriod = 6.2831855f;  // s of logic time

    // The pairs and factors are read at once (null: zeros, ones). Null when
    // the enemy cannot be made, among others for a skin outside 0..3.
    static NpcBoss7* create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                            const Pair* actionTime1, const Pair* actionTime2, float childHp,
                            const Factors* childWeapon, float standY);
    // Once per level: the score, the rocket art, the bar frames and the
    // four skins' skeletons.
    static void preloadStyles();
    // Gives back the sixteen skeleton references; the next preload loads again.
    static void removeStyles();

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static std::array<engine::SkeletonAtlas*, kSkins> _atlas;
    static std::array<engine::SkeletonAttachmentLoader*, kSkins> _attachmentLoader;
    static std::array<engine::SkeletonData*, kSkins> _skeletonData;
    static std::array<engine::SkeletonStateData*, kSkins> _stateData;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, int skin, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, float childHp, const Factors* childWeapon, float standY);

    // The path step replaces the wander.
    void activeMotion() override;
    void motionStep(float dt);
    // One rocket from the boss's place.
    void doAttack();

    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    float standY = 0;
    float centreY = 1280;
    int skin = 0;
    float nextVolleyTime = 0;  // s of logic time; a whole multiple of the period

    // The next random delay: a draw in the phase's pair, pulled to one
    // second before the volley when it falls within the second before it.
    float nextDelay();

protected:
    NpcBoss7() = default;
};
