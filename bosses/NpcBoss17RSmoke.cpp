/*
 * Animates a single puff from its own scheduled step: init draws random colour, spin and drift,
 * and motionStep applies them until the opacity runs out. NpcBoss17::smokeFrame has to be filled
 * beforehand, or no puff is made.
 */
#include "bosses/NpcBoss17RSmoke.h"

#include <new>

#include "bosses/NpcBoss17.h"
#include "engine/Random.h"

namespace {

constexpr float kFirstScale = 0.2f;
constexpr float kSwell = 1.6f;  // scale per second
constexpr float kFade = 512;    // opacity per second

}  // namespace

NpcBoss17RSmoke* NpcBoss17RSmoke::create() {
    auto* puff = new (std::nothrow) NpcBoss17RSmoke;
    return engine::finishCreate(puff, puff && puff->init());
}

bool NpcBoss17RSmoke::init() {
    engine::SpriteFrame* frame = NpcBoss17::smokeFrame.get();
    if (!frame || !initWithSpriteFrame(frame)) return false;
    setColor(engine::Color3B(255, static_cast<uint8_t>(engine::Random::randomInt(0, 128)), 0));
    setScale(kFirstScale);
    schedule(schedule_selector(NpcBoss17RSmoke::motionStep));
    // One random number serves as both spin speed and starting angle.
    spinSpeed = static_cast<float>(engine::Random::randomInt(-360, 360));
    setRotation(spinSpeed);
    const int vx = engine::Random::randomInt(-50, 50);
    const int vy = engine::Random::randomInt(-50, 50);
    drift = engine::Vec2(static_cast<float>(vx), static_cast<float>(vy));
    alpha = 255;
    return true;
}

void NpcBoss17RSmoke::motionStep(float) {
    // Tested before the cast below, so a negative opacity is never converted to uint8_t. From 255
    // at 512 per second it takes about 0.5 s, by when the scale has grown from 0.2 to about 1.
    if (alpha <= 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    // The battle's own step length replaces the scheduler's argument, so the puff keeps pace with
    // the battle clock.
    const float p = LogicTimer::currentPassS;
    setPosition(getPosition() + drift * p);
    setScale(getScaleX() + kSwell * p);
    setOpacity(static_cast<uint8_t>(alpha));
    setRotation(getRotation() + spinSpeed * p);
    alpha -= kFade * p;
}
