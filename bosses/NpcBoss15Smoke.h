#pragma once
// A puff of boss 15's rocket trails: "bullet_b_smoke.png" at a fifth of its
// size, tinted red to blue first, growing 1.6 and fading 512 a second of
// battle time (about 0.5 s, so slow motion slows it).

#include "bosses/BossPuff.h"

class NpcBoss15Smoke : public BossPuff {
public:
    // Null when the puff cannot be made.
    static NpcBoss15Smoke* create();
    static engine::RefPtr<engine::SpriteFrame> smokeFrame;
    static const Values values;

    bool init() override;

protected:
    NpcBoss15Smoke() = default;
};
