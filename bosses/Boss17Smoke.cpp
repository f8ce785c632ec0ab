/*
 * create sets the timing fields and starts the frame update; each update then moves the cloud,
 * ages it and derives its opacity from the new age.
 */
#include "bosses/Boss17Smoke.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr float kPi = 3.1415929f;

}  // namespace

Boss17Smoke* Boss17Smoke::create(engine::SpriteFrame* frame, float lifeSpan, float driftSpeed) {
    if (!frame || !(lifeSpan > 0)) return nullptr;
    auto* cloud = new (std::nothrow) Boss17Smoke;
    if (!engine::finishCreate(cloud, cloud && cloud->initWithSpriteFrame(frame))) return nullptr;
    cloud->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    cloud->age = 0;
    cloud->lifeSpan = lifeSpan;
    // Half a sine turn spans the life: lifeSpan 2 gives about 1.57, so the opacity peaks at age 1.
    cloud->pulseRate = kPi / lifeSpan;
    cloud->driftSpeed = driftSpeed;
    cloud->scheduleUpdate();
    cloud->setOpacity(0);
    return cloud;
}

void Boss17Smoke::update(float) {
    const float p = LogicTimer::currentPassS;
    setPositionX(getPositionX() + driftSpeed * p);
    age += p;
    if (age > lifeSpan) {
        removeFromParentAndCleanup(true);
        // Nothing may touch the cloud after the removal, which can drop its last reference.
        return;
    }
    const float level = std::sin(age * pulseRate) * 255.f;
    setOpacity(static_cast<uint8_t>(std::clamp(static_cast<int>(level), 0, 255)));
}
