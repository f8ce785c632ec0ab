#pragma once
// Boss 2's glowing orb: it pulses, falls from where the boss threw it and
// costs the player the boss's damage at the bottom; shot down it gives one
// point (id 92021).

#include "bosses/BossOrb.h"

class NpcBoss2Child : public BossOrb {
public:
    // Hit points, damage taken from the player at the bottom, fall speed
    // (px/s). Null when the enemy cannot be made.
    static NpcBoss2Child* create(float hp, float damage, float speed);
    // The frame "boss_effect_2_light.png" from the sprite-frame cache.
    static void preloadStyles();

    static engine::RefPtr<engine::SpriteFrame> _light_frame;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed);

protected:
    NpcBoss2Child() = default;
};
