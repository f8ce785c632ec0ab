#pragma once
// The rocket launcher, so far only the rocket barrage's entry, which counts
// its calls until the barrage comes.

class RocketGun {
public:
    // The fury skill and the flyer's ball 0: a barrage of rockets.
    static void RocketSkillOnce() { ++skillCalls; }
    static inline int skillCalls = 0;
};
