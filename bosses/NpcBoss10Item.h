#pragma once
// Boss 10's missile: it leaves the mouth at 200 px/s downwards and falls
// faster and faster (200 px/s squared), its picture changing every 6 px of
// height. Kind 0 cannot be destroyed: a hit pushes it up by the hit speed,
// and one driven back above y 710 blasts there with the boss's damage (the
// boss within reach). Kind 1 has hit points: a hit speeds it down, and
// killed it blasts where it is. Below y 0 it costs the player its damage
// with a shake and no blast. It never counts as an enemy of the wave.
// Main thread only, apart from checkBullethit (see NPC).

#include <array>

#include "enemies/NPC.h"

class NpcBoss10Item : public NPC {
public:
    // Null when the enemy cannot be made.
    static NpcBoss10Item* create(float hp, float damage, float blastDamage, float hitSpeed, int kind);

    // Seven frames per kind; kind 0 counts up 1..7, kind 1 down 7..1.
    static std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 7>, 2> _anim_frames;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92101;
    static constexpr float kTurnBackAbove = 710;
    static constexpr float kBlastRadius = 140;

    using NPC::init;
    virtual bool init(float hp, float damage, float blastDamage, float hitSpeed, int kind);

    bool checkBullethit(const engine::Vec2& point) override;
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void goHurt() override;
    void goDeath() override;

    void motionStep(float dt);
    void whiteBack(float dt);

    float verticalSpeed = -200;  // px/s, negative downwards
    float hitSpeed = 0;
    int missileKind = 0;
    float blastDamage = 0;

protected:
    NpcBoss10Item() = default;

private:
    // A kind-0 missile turns back; a kind-1 one takes the hit.
    int takeHit(float damage, int weaponId, bool byPlayer);
};
