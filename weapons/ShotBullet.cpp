/*
 * Gives a pellet a limited life and ends it at its first hit or when that life runs out. LoopHit
 * only records what happened; motionLogic acts on it.
 */
#include "weapons/ShotBullet.h"

#include "enemies/NPC.h"
#include "engine/Random.h"

ShotBullet* ShotBullet::create(engine::SpriteFrame* frame, engine::Animation* hitAnimation, float distance) {
    ShotBullet* pellet = finish(new (std::nothrow) ShotBullet, frame, hitAnimation);
    if (pellet) pellet->setLifeDistance(distance);
    return pellet;
}

void ShotBullet::setLifeDistance(float distance) {
    life = currentSpeed > 0 ? distance / currentSpeed : 0.f;
    // A range of 480 at speed 960 gives 0.5 s; a roll of 130 stretches it to 0.65 s.
    life = life * static_cast<float>(engine::Random::randomInt(100, 150)) / 100.f;
}

void ShotBullet::LoopHit() {
    if (NPC* npc = firstHit(publishedPosition(), false)) {
        record(npc);
        return;
    }
    if (life < flightTime) {
        inRange.store(false, std::memory_order_release);
        alive.store(false, std::memory_order_release);
    }
}

void ShotBullet::motionLogic(float) {
    // A recorded hit is handled before the range check.
    if (NPC* npc = takeRecord()) {
        hitRecorded(npc, 1);
        return;
    }
    if (!inRange.load(std::memory_order_acquire)) {
        alive.store(false, std::memory_order_release);
        endWithHit();
    }
}
