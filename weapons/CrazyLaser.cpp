#include "weapons/CrazyLaser.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPC.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "ui/NumberedFrames.h"
#include "weapons/DamageView.h"

engine::RefPtr<engine::Animation> CrazyLaser::_shoot_effect;

namespace {
constexpr float kFrameTime = 0.033f;
constexpr float kLeastDamage = 800, kSniperShare = 0.125f;
constexpr float kBeamScaleY = 10;
constexpr int kSniperKind = 2;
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
    return engine::finishCreate(beam, beam && beam->init());
}

bool CrazyLaser::init() {
    if (!engine::Sprite::init()) return false;
    damage = std::max(kLeastDamage, BattleRunningData::_most_power_r * kSniperShare);
    nextHitTime = kFirstHit;
    elapsed = 0;
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    schedule(schedule_selector(CrazyLaser::stepLooper));
    if (_shoot_effect && !_shoot_effect->getFrames().empty()) runAction(engine::Animate::create(_shoot_effect.get()));
    setScaleY(kBeamScaleY);
    PLAY_EFFECT("sfx_weapon_laser");
    return true;
}

void CrazyLaser::stepLooper(float) {
    if (!LogicTimer::timerAvailable) {
        removeFromParentAndCleanup(true);
        return;
    }
    elapsed += LogicTimer::currentPassS;
    if (elapsed > nextHitTime) {
        nextHitTime += kHitEvery;
        attackStep();
    }
    if (elapsed > kLife) removeFromParentAndCleanup(true);
}

void CrazyLaser::attackStep() {
    ++passes;
    std::vector<NPC*> victims;
    {
        NPC::RegistryLock lock;
        for (NPC* npc : NPC::LivingNPCs) {
            if (!npc->checkLaserHit(kHalfWidth)) continue;
            npc->retain();
            victims.push_back(npc);
        }
    }
    engine::Node* parent = getParent();
    for (NPC* npc : victims) {
        // Where it stands before the hit, which may take it off the field.
        engine::Node* home = npc->getParent();
        const engine::Vec2 at = parent && home ? parent->convertToNodeSpace(home->convertToWorldSpace(npc->getPosition()))
                                               : npc->getPosition();
        npc->hitKind = kSniperKind;
        const int shown = npc->getHits(damage, -1);
        if (parent)
            if (DamageView* number = DamageView::create(shown, 1, at)) parent->addChild(number, kNumberZ);
        npc->release();
    }
}
