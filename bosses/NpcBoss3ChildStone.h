#pragma once
// The stone a minion of boss 3 throws: it spins at its own pace, falls and
// costs the player the minion's damage at the bottom; it always has the hit
// points it was made with (10 from a minion) and a shot stone scores 1000
// under id 1049.

#include "bosses/BossOrb.h"

class NpcBoss3ChildStone : public BossOrb {
public:
    // Hit points, damage taken from the player at the bottom, fall speed
    // (px/s). Null when the enemy cannot be made.
    static NpcBoss3ChildStone* create(float hp, float damage, float speed);
    // The frame "boss_3_child_stone.png" from the sprite-frame cache.
    static void preloadStyles();

    static engine::RefPtr<engine::SpriteFrame> _light_frame;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed);

protected:
    NpcBoss3ChildStone() = default;
};
