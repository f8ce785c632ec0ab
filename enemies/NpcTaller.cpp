#include "enemies/NpcTaller.h"

#include <new>
#include <string>

#include "engine/AnimationCache.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr int kStyles = 5;
constexpr int kFirstInfoId = 21020;
constexpr float kFrameGap = 0.032f;  // s a walk frame stays at least
constexpr float kBoxHeight = 80;
constexpr float kBoxHalfWidth = 28;
constexpr float kPopHeight = 128;
constexpr unsigned kCoins = 3;

int walkFrames(int style) { return style == 0 ? 16 : style <= 2 ? 18 : 24; }

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}
}  // namespace

std::vector<std::shared_ptr<const WalkerStyle>>& NpcTaller::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;
std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>& NpcTaller::_hp_frames =
    *new std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>;

NpcTaller* NpcTaller::create(int style, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcTaller;
    return engine::finishCreate(npc, npc && npc->init(style, hp, damage, speed));
}

void NpcTaller::preloadStyles() {
    _hp_frames = {frameNamed("monster_common_hp_back.png"), frameNamed("monster_common_hp_bar.png")};

    engine::SpriteFrame* shadow = frameNamed("shadow_size_1.png");
    std::array<engine::SpriteFrame*, 3> blood{};
    for (int k = 0; k < 3; ++k) blood[static_cast<size_t>(k)] = frameNamed("blood_size_1_" + std::to_string(k) + ".png");

    std::vector<engine::SpriteFrame*> deathFrames;
    for (int k = 0; k < 16; ++k) deathFrames.push_back(frameNamed("dead_size_0_" + std::to_string(k) + ".png"));
    engine::RefPtr<engine::Animation> death = engine::Animation::createWithSpriteFrames(deathFrames, 0.04f, 1);
    if (death)
        engine::AnimationCache::getInstance()->addAnimation(death.get(), "zombie_dead_size_0");
    else
        death = cachedAnimation("zombie_dead_size_0");

    const float shadowW = shadow ? shadow->getOriginalSize().width : 0.f;
    const float shadowH = shadow ? shadow->getOriginalSize().height : 0.f;
    allStyles.clear();
    allStyles.reserve(kStyles);
    for (int i = 0; i < kStyles; ++i) {
        auto s = std::make_shared<WalkerStyle>();
        s->info = EnemyInfo::getInfoById(kFirstInfoId + i);
        s->deathAnim = death;
        for (size_t k = 0; k < blood.size(); ++k) s->bloodFrames[k] = blood[k];
        s->shadowFrame = shadow;
        s->frameCount = walkFrames(i);
        for (int k = 0; k < s->frameCount; ++k)
            s->bodyFrames[static_cast<size_t>(k)] =
                frameNamed("big_" + std::to_string(i) + "_" + std::to_string(k) + ".png");
        if (s->bodyFrames[0]) s->bodyLift = static_cast<int>(s->bodyFrames[0]->getOriginalSize().height / 2);
        s->bodyX = s->barX = shadowW / 2;
        s->bodyY = shadowH / 2 + static_cast<float>(s->bodyLift);
        s->barY = shadowH / 2 + 2.f * static_cast<float>(s->bodyLift + 8);
        allStyles.push_back(std::move(s));
    }
}

bool NpcTaller::init(int styleIndex, float h, float d, float v) {
    if (!NpcWalker::init(styleIndex, h, d, v)) return false;
    // Stands on the shadow by its centre, upright.
    bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bodySprite->setRotation(0);
    hpBar = NpcHPView::create(_hp_frames.first.get(), _hp_frames.second.get());
    if (hpBar) {
        hpBar->setPosition(style->barX, style->barY);
        hpBar->setProgress(1);
        addChild(hpBar, 3);
    }
    deadSoundIndex = 2;
    coinCount = kCoins;
    maxHp = h;
    hurtBack = 0;
    popHeight = kPopHeight;
    return true;
}

void NpcTaller::walkStep(float dt) {
    popTimer -= dt;
    if (popTimer < 0) {
        popTimer = static_cast<float>(engine::Random::randomInt(30, 100)) * 0.1f;
        showPop();
    }
    frameTimer += dt;
    if (frameTimer > kFrameGap) {
        if (frameIndex < 0 || frameIndex >= style->frameCount) frameIndex = 0;
        if (engine::SpriteFrame* next = style->bodyFrames[static_cast<size_t>(frameIndex)].get())
            bodySprite->setSpriteFrame(next);
        frameTimer = 0;
        if (++frameIndex >= style->frameCount) frameIndex = 0;
    }
}

bool NpcTaller::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= 0 && dy <= kBoxHeight && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}

void NpcTaller::goHurt() {
    if (hpBar) hpBar->setProgress(hp / maxHp);
    NpcWalker::goHurt();
}

void NpcTaller::deadStep(float dt) {
    if (hpBar) {
        hpBar->removeFromParentAndCleanup(true);
        hpBar = nullptr;
    }
    NpcWalker::deadStep(dt);
}
