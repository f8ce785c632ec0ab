#pragma once
// A puff of boss 19's rocket trails: "bullet_b_smoke.png" at a fifth of its
// size, tinted first, growing 1.6 and fading 512 a second of battle time
// (about 0.5 s).

#include "bosses/BossPuff.h"

class NpcBoss19Smoke : public BossPuff {
public:
    // Null when the puff cannot be made.
    static NpcBoss19Smoke* create();
    static engine::RefPtr<engine::SpriteFrame> smokeFrame;
    static const Values values;

    bool init() override;

protected:
    NpcBoss19Smoke() = default;
};
