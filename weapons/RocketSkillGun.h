#pragma once
// The rocket barrage: 72 rockets from the bottom edge straight up onto a
// jittered grid over the lower and middle field (four within 72 px of each
// of the launcher's 18 cells, shuffled), one per tick of 0.05 battle
// seconds and at most one a frame, while the battle's logic clock follows
// 1 - 0.8 sin(2t - 1.6) for 0.8 < t < 0.8 + pi/2 of its own time t. The
// tick after the last rocket sets the logic scale back to 1 and the
// barrage goes; a stopped battle clock ends it at once and leaves the
// scale as it was. Only the first 31 launches sound. The rockets live on
// their own; the barrage holds none. Main thread only; it draws nothing.

#include <vector>

#include "weapons/RocketGun.h"

class RocketSkillGun : public RocketGun {
public:
    // Null when it cannot be made; handed to the release pool.
    static RocketSkillGun* create();

    static constexpr int kPerCell = 4;
    static constexpr int kJitter = 72;
    static constexpr float kTick = 0.05f;
    static constexpr float kLeastDamage = 200;
    static constexpr float kRadius = 160;
    static constexpr int kSoundedLaunches = 31;
    static constexpr int kZ = 1280;

    float nextLaunch = 0;
    float elapsed = 0;
    std::vector<engine::Vec2> targets;  // fired from the back
    int launchCount = 0;

    bool init() override;
    void lunchStep(float dt);

protected:
    RocketSkillGun() = default;
    ~RocketSkillGun() override = default;

private:
    void launch(const engine::Vec2& target);
};
