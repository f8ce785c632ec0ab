/*
 * Flies one air strike from start to end in a single scheduled step, which moves the node by
 * battle time, drops a volley at each height passed and removes the node after the last. The climb
 * reaches the first trigger after about 0.93 battle seconds, (640 + 360) / 1080, and the last
 * after about 2.17.
 */
#include "weapons/AirRush.h"

#include <algorithm>
#include <new>

#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "engine/Random.h"
#include "weapons/Rocket.h"

namespace {
constexpr float kLeftLow = 120, kLeftHigh = 200, kRightLow = 440, kRightHigh = 520;
}  // namespace

void AirRush::ActiveOnce(engine::Node* parent) {
    if (!parent) return;
    auto* strike = new (std::nothrow) AirRush;
    if (!engine::finishCreate(strike, strike && strike->init())) return;
    parent->addChild(strike, kZ);
}

bool AirRush::init() {
    // A plain sprite without a texture: none of the gun base's steps.
    if (!engine::Sprite::init()) return false;
    blastAnimation = artFor(effectAnimations, kAirStrikeBlast);
    blastTexture.reset();
    if (engine::Sprite* plane = engine::Sprite::createWithSpriteFrameName("item_effect_air.png")) {
        // Cancels the holder's origin: the node at (320, y) plus this offset is (0, y - 480) in
        // the holder.
        plane->setPosition(-320, -480);
        addChild(plane);
    }
    volleyCount = 0;
    setPosition(320, kStartY);
    schedule(schedule_selector(AirRush::airRushStep));
    PLAY_EFFECT("sfx_item_plane");
    return true;
}

void AirRush::airRushStep(float) {
    setPositionY(getPositionY() + LogicTimer::getCurrentPassS() * kClimb);
    // Read again each frame, so a change of rocket power during the flight counts for the volleys
    // still to come.
    damage = std::max(kLeastDamage, BattleRunningData::_most_power_b);
    // If a long frame passes several triggers, the volleys left over follow one by one in the next
    // frames.
    if (!(getPositionY() > kFirstTrigger + kTriggerStep * static_cast<float>(volleyCount))) return;
    const int k = volleyCount++;
    const float row = kFirstRow + kRowStep * static_cast<float>(k);
    engine::Vec2 points[2];
    points[0].x = static_cast<float>(engine::Random::randomInt(kLeftLow, kLeftHigh));
    points[0].y = row + static_cast<float>(engine::Random::randomInt(-kJitter, kJitter));
    points[1].x = static_cast<float>(engine::Random::randomInt(kRightLow, kRightHigh));
    points[1].y = row + static_cast<float>(engine::Random::randomInt(-kJitter, kJitter));
    // A blast's worker starts with it, so it is made only with a batch to hold it.
    if (engine::Node* batch = worldBatch.get()) {
        for (const engine::Vec2& p : points)
            if (Rocket* blast = Rocket::createBoom(blastTexture.get(), blastAnimation.get(), p, damage, kRadius))
                batch->addChild(blast);
    }
    // Last statement, because the removal may free the strike.
    if (volleyCount >= kVolleys) removeFromParentAndCleanup(true);
}
