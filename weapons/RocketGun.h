#pragma once
// The rocket launcher, so far in the gun base's plain form (see
// PlainGun.h), and the rocket barrage's entry, which counts its calls until
// the barrage comes.

#include "weapons/PlainGun.h"

class RocketGun : public PlainGun<RocketGun> {
public:
    // The fury skill and the flyer's ball 0: a barrage of rockets.
    static void RocketSkillOnce() { ++skillCalls; }
    static inline int skillCalls = 0;
};
