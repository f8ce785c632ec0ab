/*
 * Scales each frame's time twice, first into logic time and then into game time, and publishes the
 * last steps and the running totals. timerUpdate also hands the game step to the skeleton
 * animation, so that moves in slow motion with the rest.
 */
#include "app/LogicTimer.h"

#include "engine/SkeletonTimeStep.h"

RelaxedValue<float> LogicTimer::timeScale{1.0f};
RelaxedValue<float> LogicTimer::logicScale{1.0f};
RelaxedValue<float> LogicTimer::currentPassLogic{0.0f};
RelaxedValue<float> LogicTimer::currentPassS{0.0f};
RelaxedValue<float> LogicTimer::currentPassSanim{0.0f};
RelaxedValue<float> LogicTimer::currentLogic{0.0f};
RelaxedValue<float> LogicTimer::currentS{0.0f};
RelaxedValue<bool> LogicTimer::timerAvailable{false};

LogicTimer::KillList LogicTimer::_kill_in_normal;
LogicTimer::KillList LogicTimer::_kill_in_slow;
RelaxedValue<LogicTimer::KillList*> LogicTimer::_selected_kill{&LogicTimer::_kill_in_normal};

namespace {
constexpr double kLongestFrame = 0.05;
constexpr float kStallFrame = 0.01667f;
constexpr double kNormalSpeedAbove = 0.96;
}  // namespace

void LogicTimer::timerUpdate(float frameSeconds) {
    float dt = frameSeconds;
    // A 0.2 s stall advances the clock by 0.01667 s instead of making the battle leap; a 0.04 s
    // frame passes unchanged.
    if (static_cast<double>(dt) > kLongestFrame) dt = kStallFrame;
    // With logicScale 1 and timeScale 0.2, a 0.02 s frame gives 0.02 s of logic time and 0.004 s
    // of game time.
    const float passLogic = dt * logicScale.load();
    currentPassLogic = passLogic;
    const float passS = passLogic * timeScale.load();
    currentPassS = passS;
    currentPassSanim = passS;
    engine::setSkeletonTimeStep(passS);
    // A separate load and store, not an atomic add: no step is lost because a single thread
    // writes.
    currentLogic = currentLogic.load() + passLogic;
    currentS = currentS.load() + passS;
}

void LogicTimer::setTimeScale(float scale) {
    if (scale >= 0.0f) timeScale = scale;
    _selected_kill = static_cast<double>(scale) > kNormalSpeedAbove ? &_kill_in_normal : &_kill_in_slow;
}

void LogicTimer::clearTimer() {
    currentS = 0.0f;
    currentPassS = 0.0f;
    currentPassSanim = 0.0f;
    currentLogic = 0.0f;
}
