#include "weapons/CrazyLaser.h"

#include <new>
#include <vector>

#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"

engine::RefPtr<engine::Animation> CrazyLaser::_shoot_effect;

namespace {
constexpr float kFrameTime = 0.033f;
// Loops for far longer than any beam stands (100000 x 0.066 s), still small
// enough for the frame clock's float time to pick the right frame.
constexpr unsigned kEndless = 100000;
}  // namespace

void CrazyLaser::preloadLaser() {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    for (const char* name : {"battle_object_crazy_light_001.png", "battle_object_crazy_light_002.png"})
        if (engine::SpriteFrame* f = cache->getSpriteFrameByName(name)) frames.push_back(f);
    engine::Animation* effect = engine::Animation::createWithSpriteFrames(frames, kFrameTime, kEndless);
    if (!effect) effect = engine::Animation::create();
    effect->setRestoreOriginalFrame(true);
    _shoot_effect = effect;
    engine::AnimationCache::getInstance()->addAnimation(effect, kEffectName);
}

CrazyLaser* CrazyLaser::create() {
    auto* beam = new (std::nothrow) CrazyLaser;
    CrazyLaser* made = engine::finishCreate(beam, beam && beam->init());
    if (made) ++created;
    return made;
}
