#include "enemies/NpcRunner.h"

#include <new>
#include <string>

#include "engine/Random.h"

namespace {
constexpr int kStyles = 6;
constexpr int kFirstInfoId = 31025;
constexpr float kSwayRate = 80;  // degrees per second after the first turn
constexpr float kSwayLimit = 4;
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
    deadSoundIndex = 0;
    popHeight = kPopHeight;
    return true;
}

void NpcRunner::walkStep(float dt) {
    popTimer -= dt;
    if (popTimer < 0) {
        popTimer = static_cast<float>(engine::Random::randomInt(30, 200)) * 0.1f;
        showPop();
    }
    const float r = bodySprite->getRotation();
    if (r > kSwayLimit)
        swayRate = -kSwayRate;
    else if (r < -kSwayLimit)
        swayRate = kSwayRate;
    bodySprite->setRotation(r + dt * swayRate);
}
