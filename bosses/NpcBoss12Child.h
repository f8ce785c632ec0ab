#pragma once
// Boss 12's glowing orb: it pulses (mirrored or not), falls from beside the
// boss and costs the player the boss's damage at the bottom; shot down it
// gives one point (id 92121). No moving floor carries it.

#include "bosses/BossOrb.h"

class NpcBoss12Child : public BossOrb {
public:
    // Hit points, damage taken from the player at the bottom, fall speed
    // (px/s). Null when the enemy cannot be made.
    static NpcBoss12Child* create(float hp, float damage, float speed);
    // The frame "boss_effect_2_light.png" from the sprite-frame cache.
    static void preloadStyles();

    static engine::RefPtr<engine::SpriteFrame> _light_frame;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed);

    // Its sprite under its own name.
    engine::Sprite*& lightSprite = bodySprite;

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }

protected:
    NpcBoss12Child() = default;
};
