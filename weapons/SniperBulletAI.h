#pragma once
// The super gunners' sniper bullet: a SniperBullet that passes civilians
// and the item carrier, pictured by an animation played once, whose streak
// grows by 4 x each step's scaled time.

#include "weapons/SniperBullet.h"

class SniperBulletAI : public SniperBullet {
public:
    // Null when the allocation failed; the maker's reference is the caller's.
    static SniperBulletAI* create(engine::Animation* animation);

protected:
    SniperBulletAI() = default;
    ~SniperBulletAI() override = default;
    void grow(float passS) override;
    bool meets(NPC* npc) const override;
};
