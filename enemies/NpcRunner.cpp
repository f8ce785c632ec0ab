/*
 * Lays a quick walker's own looks, sound index and pop height over the walker's init, and makes
 * its step from the walker's popStep and swayStep at its own sway rate.
 */
#include "enemies/NpcRunner.h"

#include <new>
#include <string>

namespace {
constexpr int kStyles = 6;
constexpr int kFirstInfoId = 31025;
constexpr float kSwayRate = 80;  // degrees per second after the first turn
constexpr float kPopHeight = 72;
}  // namespace

std::vector<std::shared_ptr<const WalkerStyle>>& NpcRunner::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;

NpcRunner* NpcRunner::create(int style, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcRunner;
    return engine::finishCreate(npc, npc && npc->init(style, hp, damage, speed));
}

void NpcRunner::preloadStyles() {
    buildStyles({kStyles, kFirstInfoId, "shadow_size_3.png", 2, cachedAnimation("zombie_dead_size_1"), "quick_",
                 Stand::kFeet, nullptr},
                allStyles);
}

bool NpcRunner::init(int styleIndex, float h, float d, float v) {
    if (!NpcWalker::init(styleIndex, h, d, v)) return false;
    // Written only after the walker's init has succeeded, so nothing that init sets can replace
    // them.
    deadSoundIndex = 0;
    popHeight = kPopHeight;
    return true;
}

void NpcRunner::walkStep(float dt) {
    popStep(dt, 200);
    swayStep(dt, kSwayRate);
}
