/*
 * Animates a short-lived sprite and removes it once it has faded. init draws a random spin and
 * drift and schedules motionStep, which takes its time from LogicTimer and ignores its argument.
 */
#include "bosses/NpcBoss7Smoke.h"

#include <new>

#include "engine/Random.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kStartScale = 0.5f;
constexpr float kGrowth = 0.8f;  // scale per second of logic time
constexpr float kFade = 256;     // opacity per second of logic time

}  // namespace

NpcBoss7Smoke* NpcBoss7Smoke::create() {
    auto* puff = new (std::nothrow) NpcBoss7Smoke;
    return engine::finishCreate(puff, puff && puff->init());
}

bool NpcBoss7Smoke::init() {
    // Without the shared smoke frame creation fails, and the rocket simply leaves no puff.
    if (!Rocket::smokeFrame || !initWithSpriteFrame(Rocket::smokeFrame.get())) return false;
    setScale(kStartScale);
    schedule(schedule_selector(NpcBoss7Smoke::motionStep));
    spinSpeed = static_cast<float>(engine::Random::randomInt(-360, 360));
    const int vx = engine::Random::randomInt(-50, 50);
    drift = engine::Vec2(static_cast<float>(vx), static_cast<float>(engine::Random::randomInt(-50, 50)));
    setRotation(spinSpeed);
    alpha = 255;
    return true;
}

void NpcBoss7Smoke::motionStep(float) {
    // The return matters, since removal may destroy this object. alpha starts at 255 and drops by
    // 256 a second, so this comes after about 0.996 s of logic time, at a scale near 1.3.
    if (alpha <= 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    const float scaled = LogicTimer::currentPassS;
    const float logic = LogicTimer::currentPassLogic;
    setPosition(getPosition() + drift * scaled);
    setScale(getScale() + kGrowth * logic);
    setOpacity(static_cast<uint8_t>(alpha > 255 ? 255 : static_cast<int>(alpha)));
    setRotation(getRotation() + spinSpeed * logic);
    alpha -= kFade * logic;
}
