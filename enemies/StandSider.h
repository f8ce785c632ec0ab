#pragma once
// A clone of a shadow copier (NpcStander): made at a split in one of its
// owner's clone slots, it walks at its owner's height while it slides to
// its lane, has a share of the owner's hit points, one coin and the
// titan's hit box, scores and is recorded like its owner when killed (the
// slot then waits for the next split), and never arrives. It never changes
// the battle's enemy count and has no health bar. Main thread only, apart
// from checkBullethit (see NPC).

#include "enemies/NpcTitan.h"
#include "engine/NodeHandle.h"

class NpcStander;

class StandSider : public NpcTitan {
public:
    // A clone for slot `slot` of `owner`, with the owner's look, speed and
    // hit points / copy number; null where it cannot be made.
    static StandSider* create(NpcStander* owner, int slot);

    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;
    void clearHpBar() override {}
    void motionStep(float dt) override;

    engine::NodeHandle<NpcStander> owner;  // weak: the owner may go first
    int slot = 0;
    float targetX = 0;

protected:
    StandSider() = default;
    bool initFor(NpcStander* owner, int slot);
};
