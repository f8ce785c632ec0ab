/*
 * Makes a puff from the shared smokeFrame, which must be set first or init fails. init picks a
 * random spin, drift and starting angle, and update applies them by battle time until alpha runs
 * out.
 */
#include "enemies/UfoSmoke.h"

#include <new>

#include "engine/Random.h"

engine::RefPtr<engine::SpriteFrame>& UfoSmoke::smokeFrame = *new engine::RefPtr<engine::SpriteFrame>;

UfoSmoke* UfoSmoke::create() {
    auto* smoke = new (std::nothrow) UfoSmoke;
    return engine::finishCreate(smoke, smoke && smoke->init());
}

bool UfoSmoke::init() {
    if (!smokeFrame || !engine::Sprite::initWithSpriteFrame(smokeFrame.get())) return false;
    setScale(0.8f);
    scheduleUpdate();
    spinSpeed = static_cast<float>(engine::Random::randomInt(-360, 360));
    drift = engine::Vec2(static_cast<float>(engine::Random::randomInt(-64, 64)),
                         static_cast<float>(engine::Random::randomInt(-64, 64)));
    setRotation(spinSpeed);
    alpha = 255;
    return true;
}

void UfoSmoke::update(float) {
    // Tested before the fade below, so the opacity cast further down sees only a positive alpha.
    if (alpha <= 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    const float dt = LogicTimer::currentPassS;
    setPosition(getPosition() + drift * dt);
    setScale(getScale() + 0.8f * dt);
    setOpacity(static_cast<uint8_t>(alpha > 255 ? 255 : alpha));
    setRotation(getRotation() + spinSpeed * dt);
    // Starting at 255, this reaches zero after 255 / 256, about 0.996 s.
    alpha -= 256 * dt;
}
