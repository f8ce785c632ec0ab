/*
 * Drifts, grows, spins and fades a smoke puff until it removes itself. init draws the random
 * values and schedules smokeStep, which applies them by the battle time of the current pass, not
 * by its own argument.
 */
#include "weapons/RSmoke.h"

#include "engine/Random.h"
#include "weapons/Rocket.h"

RSmoke* RSmoke::create() {
    auto* puff = new (std::nothrow) RSmoke;
    return engine::finishCreate(puff, puff && puff->init());
}

bool RSmoke::init() {
    const bool made = Rocket::smokeFrame ? initWithSpriteFrame(Rocket::smokeFrame.get()) : engine::Sprite::init();
    if (!made) return false;
    setScale(kStartScale);
    // One draw serves twice: 90 means a start at 90 degrees and a turn of 90 degrees per second.
    spin = static_cast<float>(engine::Random::randomInt(-360, 360));
    setRotation(spin);
    velocityX = static_cast<float>(engine::Random::randomInt(-50, 50));
    velocityY = static_cast<float>(engine::Random::randomInt(-50, 50));
    opacityValue = 255;
    schedule(schedule_selector(RSmoke::smokeStep));
    return true;
}

void RSmoke::smokeStep(float) {
    if (opacityValue <= 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    const float t = LogicTimer::currentPassS;
    setPosition(getPosition() + engine::Vec2(velocityX, velocityY) * t);
    setScale(getScale() + kGrowth * t);
    setOpacity(static_cast<uint8_t>(opacityValue > 255 ? 255 : static_cast<int>(opacityValue)));
    setRotation(getRotation() + spin * t);
    // Kept as a float so that fractions of a step are not lost.
    opacityValue -= kFade * t;
}
