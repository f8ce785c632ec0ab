/*
 * initPuff draws the tint, spin and drift at random and schedules motionStep, which then animates
 * the puff until fadeAlpha is used up. The Values are read again on each step through a pointer,
 * so they have to outlive the puff.
 */
#include "bosses/BossPuff.h"

#include "engine/Random.h"

bool BossPuff::initPuff(const Values& values, engine::SpriteFrame* frame) {
    _values = &values;
    if (!(frame ? engine::Sprite::initWithSpriteFrame(frame) : engine::Sprite::init())) return false;
    const auto tint = [this, &values] {
        if (!values.purple) {
            setColor(engine::Color3B(255, static_cast<uint8_t>(engine::Random::randomInt(0, 255)), 0));
            return;
        }
        // A statement of its own keeps the red draw ahead of the blue one, as C++ leaves the order
        // of arguments open.
        const auto r = static_cast<uint8_t>(engine::Random::randomInt(0, 255));
        setColor(engine::Color3B(r, 0, static_cast<uint8_t>(engine::Random::randomInt(128, 255))));
    };
    // Tinting uses up random numbers, so its place decides which draws the spin and drift get.
    if (values.colourFirst) tint();
    setScale(values.startScale);
    schedule(schedule_selector(BossPuff::motionStep));
    spinSpeed = static_cast<float>(engine::Random::randomInt(-360, 360));
    drift = engine::Vec2(static_cast<float>(engine::Random::randomInt(-50, 50)),
                         static_cast<float>(engine::Random::randomInt(-50, 50)));
    // The spin speed doubles as the starting angle in degrees.
    setRotation(spinSpeed);
    fadeAlpha = 255;
    if (!values.colourFirst) tint();
    return true;
}

void BossPuff::motionStep(float) {
    // Testing before the cast below keeps a negative value from wrapping to a high opacity.
    if (fadeAlpha <= 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    const float battle = LogicTimer::currentPassS;
    const float rate = _values->ratesOnBattleClock ? battle : static_cast<float>(LogicTimer::currentPassLogic);
    setPosition(getPositionX() + drift.x * battle, getPositionY() + drift.y * battle);
    setScale(getScaleX() + _values->growth * rate);
    setOpacity(static_cast<uint8_t>(fadeAlpha));
    setRotation(getRotation() + spinSpeed * rate);
    fadeAlpha -= _values->fading * rate;
}
