/*
 * Ages the puff and takes its opacity from the nearer end of its life, so fading in and out mirror
 * each other.
 */
#include "battle/WorldBattleSmoke.h"

#include <algorithm>

WorldBattleSmoke* WorldBattleSmoke::create(engine::SpriteFrame* frame, float life, float speed) {
    auto* puff = new (std::nothrow) WorldBattleSmoke;
    if (!engine::finishCreate(puff, puff && frame && puff->initWithSpriteFrame(frame))) return nullptr;
    puff->life = life;
    puff->remaining = life;
    puff->speed = speed;
    puff->elapsed = 0;
    puff->setOpacity(0);
    puff->scheduleUpdate();
    return puff;
}

void WorldBattleSmoke::update(float dt) {
    setPositionX(getPositionX() + speed * dt);
    elapsed += dt;
    remaining = life - elapsed;
    if (remaining < 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    // A 2 s life peaks at 192 after 1 s; reaching 255 takes a life of about 2.66 s.
    const float level = kFadePerSecond * std::min(elapsed, remaining);
    setOpacity(static_cast<uint8_t>(std::min(level, 255.f)));
}
