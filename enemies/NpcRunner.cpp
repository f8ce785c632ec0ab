#include "enemies/NpcRunner.h"

#include <new>
#include <string>

#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr int kStyles = 6;
constexpr int kFirstInfoId = 31025;
constexpr float kSwayRate = 80;  // degrees per second after the first turn
constexpr float kSwayLimit = 4;
constexpr float kPopHeight = 72;

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}
}  // namespace

std::vector<std::shared_ptr<const WalkerStyle>>& NpcRunner::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;

NpcRunner* NpcRunner::create(int style, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcRunner;
    return engine::finishCreate(npc, npc && npc->init(style, hp, damage, speed));
}

void NpcRunner::preloadStyles() {
    engine::SpriteFrame* shadow = frameNamed("shadow_size_3.png");
    std::array<engine::SpriteFrame*, 3> blood{};
    for (int k = 0; k < 3; ++k) blood[static_cast<size_t>(k)] = frameNamed("blood_size_2_" + std::to_string(k) + ".png");
    engine::RefPtr<engine::Animation> death = cachedAnimation("zombie_dead_size_1");

    allStyles.clear();
    allStyles.reserve(kStyles);
    for (int i = 0; i < kStyles; ++i) {
        auto s = std::make_shared<WalkerStyle>();
        s->info = EnemyInfo::getInfoById(kFirstInfoId + i);
        s->deathAnim = death;
        for (size_t k = 0; k < blood.size(); ++k) s->bloodFrames[k] = blood[k];
        s->shadowFrame = shadow;
        s->bodyFrames[0] = frameNamed("quick_" + std::to_string(i) + "_0.png");
        if (shadow) {
            s->bodyX = shadow->getOriginalSize().width / 2;
            s->bodyY = shadow->getOriginalSize().height / 2;
        }
        if (s->bodyFrames[0]) s->bodyLift = static_cast<int>(s->bodyFrames[0]->getOriginalSize().height / 2);
        allStyles.push_back(std::move(s));
    }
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
