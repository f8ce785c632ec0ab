/*
 * Builds the beam's shared two-frame loop and creates beams; _shoot_effect stays null until
 * preloadLaser has run.
 */
#include "weapons/CrazyLaser.h"

#include <new>

#include "engine/AnimationCache.h"
#include "ui/NumberedFrames.h"

engine::RefPtr<engine::Animation> CrazyLaser::_shoot_effect;

namespace {
constexpr float kFrameTime = 0.033f;
}  // namespace

void CrazyLaser::preloadLaser() {
    engine::Animation* effect =
        cachedFramesAnimation({"battle_object_crazy_light_001.png", "battle_object_crazy_light_002.png"}, kFrameTime,
                              MissingFrame::kSkip, kEndlessLoops);
    effect->setRestoreOriginalFrame(true);
    _shoot_effect = effect;
    engine::AnimationCache::getInstance()->addAnimation(effect, kEffectName);
}

CrazyLaser* CrazyLaser::create() {
    auto* beam = new (std::nothrow) CrazyLaser;
    // A failed allocation skips init through the && and reaches finishCreate as null; created
    // counts only the beams that came through.
    CrazyLaser* made = engine::finishCreate(beam, beam && beam->init());
    if (made) ++created;
    return made;
}
