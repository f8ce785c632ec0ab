#include "enemies/NpcTaller.h"

#include <new>
#include <string>

namespace {
constexpr int kStyles = 5;
constexpr int kFirstInfoId = 21020;
constexpr float kFrameGap = 0.032f;  // s a walk frame stays at least
constexpr float kBoxHeight = 80;
constexpr float kBoxHalfWidth = 28;
constexpr float kPopHeight = 128;
constexpr unsigned kCoins = 3;

int walkFrames(int style) { return style == 0 ? 16 : style <= 2 ? 18 : 24; }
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

    buildStyles({kStyles, kFirstInfoId, "shadow_size_1.png", 1, loadDeath(0), "big_", Stand::kCentreUnderBar,
                 walkFrames},
                allStyles);
}

bool NpcTaller::init(int styleIndex, float h, float d, float v) {
    if (!NpcWalker::init(styleIndex, h, d, v)) return false;
    // Stands on the shadow by its centre, upright.
    bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bodySprite->setRotation(0);
    hpBar = addBar(_hp_frames);
    deadSoundIndex = 2;
    coinCount = kCoins;
    maxHp = h;
    hurtBack = 0;
    popHeight = kPopHeight;
    return true;
}

void NpcTaller::walkStep(float dt) {
    popStep(dt, 100);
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

void NpcTaller::deadStep(float dt) {
    if (hpBar) {
        hpBar->removeFromParentAndCleanup(true);
        hpBar = nullptr;
    }
    NpcWalker::deadStep(dt);
}
