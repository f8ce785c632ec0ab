/*
 * Prepares a shuffled list of targets in init and then works it off from a per-frame step until
 * the list is empty. lunchStep adds up battle time, bends the logic scale and passes one target at
 * a time to launch, which starts a rocket below it. The same step ends the barrage by removing it
 * from its parent.
 */
#include "weapons/RocketSkillGun.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "engine/Random.h"
#include "weapons/Rocket.h"

namespace {
constexpr float kCurveStart = 1.6f;  // the curve's angle is 2t - 1.6
constexpr float kCurveEnd = 3.1415929f;
// At the middle of the curve, t about 1.59, the sine is 1 and the logic scale reaches its lowest
// value, 1 - 0.8 = 0.2.
constexpr float kCurveDepth = 0.8f;
constexpr const char* kLaunchSound = "sfx_fire_b_1";
}  // namespace

RocketSkillGun* RocketSkillGun::create() {
    auto* barrage = new (std::nothrow) RocketSkillGun;
    return engine::finishCreate(barrage, barrage && barrage->init());
}

bool RocketSkillGun::init() {
    engine::Sprite::init();
    weaponId = -1;
    launchCount = 0;
    elapsed = 0;
    nextLaunch = 0;
    // Half of the stored power with a floor: 300 would give 150 and is raised to 200, 600 gives
    // 300.
    damage = std::max(kLeastDamage, 0.5f * BattleRunningData::_most_power_b);
    targets.clear();
    for (const engine::Vec2& cell : _auto_aim_pos)
        for (int k = 0; k < kPerCell; ++k) {
            const int dx = engine::Random::randomInt(-kJitter, kJitter);
            const int dy = engine::Random::randomInt(-kJitter, kJitter);
            targets.emplace_back(cell.x + static_cast<float>(dx), cell.y + static_cast<float>(dy));
        }
    const int last = static_cast<int>(targets.size()) - 1;
    // Swapping only reorders the list, so no target is lost or doubled.
    for (int i = 0; i <= last; ++i) std::swap(targets[i], targets[engine::Random::randomInt(0, last)]);
    schedule(schedule_selector(RocketSkillGun::lunchStep));
    return true;
}

void RocketSkillGun::lunchStep(float) {
    if (!LogicTimer::timerAvailable) {
        // Return right after the removal, since the parent may have held the last reference.
        removeFromParentAndCleanup(true);
        return;
    }
    elapsed += LogicTimer::currentPassS;
    if (!(elapsed > nextLaunch)) return;
    ++launchCount;
    // Advances by the fixed tick and not from elapsed, so launches delayed by a long frame are
    // made up one per frame.
    nextLaunch += kTick;
    const float a = 2 * elapsed - kCurveStart;
    if (a > 0 && a < kCurveEnd) LogicTimer::setLogicScale(1 - kCurveDepth * std::sin(a));
    // Tested after the tick is counted, so the end comes one tick after the last launch. The
    // curve's last step can leave the scale just under 1, hence the explicit reset.
    if (targets.empty()) {
        LogicTimer::setLogicScale(1);
        removeFromParentAndCleanup(true);
        return;
    }
    if (launchCount <= kSoundedLaunches) PLAY_EFFECT(kLaunchSound);
    const engine::Vec2 target = targets.back();
    targets.pop_back();
    launch(target);
}

void RocketSkillGun::launch(const engine::Vec2& target) {
    Rocket* rocket = Rocket::create(_defult_body.get(), _defult_boom.get());
    if (!rocket) return;
    if (bulletTexture) rocket->setTexture(bulletTexture.get());
    // Its own record: a barrage rocket belongs to no pull.
    if (!placeBullet(rocket, rocket->shoot, 0, engine::Vec2(target.x, 0), false, kZ)) return;
    // Sine 0 and cosine 1 point straight up from y 0, so the flight length is the target's y: 900
    // px take 1.5 s at 600 px/s.
    rocket->active(damage, 0, 1, target, kRadius);
    rocket->unschedule(schedule_selector(Bullet::normalStep));
}
