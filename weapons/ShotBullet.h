#pragma once
// The shotgun's pellet: a bullet that stops at the first enemy it touches,
// friendly or not, and ends by itself once it has flown its life, the
// gun's range turned into seconds at the pellets' speed and stretched by a
// factor of its own from 1.0 to 1.5. Its hits use the enemies' shotgun
// factor. The worker compares the life with the time flown; the life is
// set before the worker starts, the time flown is published by the main
// thread after every move, and the worker reports a pellet out of range
// through inRange.

#include <atomic>

#include "weapons/Bullet.h"

class ShotBullet : public Bullet {
public:
    // Null when the allocation failed; the maker's reference is the caller's.
    static ShotBullet* create(engine::SpriteFrame* frame, engine::Animation* hitAnimation, float distance);
    // The speed that turns a range into a life, px per second.
    static void setCurrentSpeed(float speed) { currentSpeed = speed; }
    static inline float currentSpeed = 960;

    // Seconds the pellet may fly: distance / currentSpeed x (100 to 150) / 100.
    void setLifeDistance(float distance);

    float life = 0;
    std::atomic<bool> inRange{true};

    void motionLogic(float passS) override;
    void LoopHit() override;

protected:
    ShotBullet() = default;
    ~ShotBullet() override = default;
};
