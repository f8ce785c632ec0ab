/*
 * Builds a diving flyer from a body sprite and a shadow, and steps it by choosing the wing frame
 * and then falling. Art and id come from virtual methods, so a derived flyer reuses init and
 * motionStep unchanged.
 */
#include "bosses/NpcBoss16Fly.h"

#include <cmath>
#include <new>

#include "engine/ActionInterval.h"

namespace {
constexpr float kBodyY = 47;
constexpr int kBodyZ = 2;
constexpr float kWingBeat = 0.03333f;  // s a body frame shows
constexpr float kBoxBottom = 20, kBoxTop = 75, kBoxHalfWidth = 28;
constexpr float kShadowFade = 0.2f;
}  // namespace

NpcBoss16Fly::Frames NpcBoss16Fly::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss16Fly::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss16Fly::_anim_boom;

NpcBoss16Fly* NpcBoss16Fly::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss16Fly;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}

bool NpcBoss16Fly::init(float hp_, float damage_, float speed) {
    fallSpeed = speed;
    flapTimer = 0;
    // The virtual calls reach a derived class's versions because init runs after construction.
    if (!initShot(flyerId(), bodyFrames()[0].get(), hp_, damage_)) return false;
    engine::SpriteFrame* shadow = shadowFrame();
    shadowSprite = shadow ? engine::Sprite::createWithSpriteFrame(shadow) : engine::Sprite::create();
    if (!shadowSprite) return false;
    addChild(shadowSprite);
    // The body was added before the shadow, so without a higher z the shadow would be drawn over
    // it.
    reorderChild(bodySprite, kBodyZ);
    bodySprite->setPosition(0, kBodyY);
    bloodColor = engine::Color3B(255, 255, 0);
    stepFunc = static_cast<StepFunc>(&NpcBoss16Fly::motionStep);
    return true;
}

void NpcBoss16Fly::motionStep(float dt) {
    flapTimer += dt;
    // At 0.05 s this gives floor(1.5) = 1, odd, so frame 1; at 0.07 s it gives 2, even, so frame
    // 0.
    const double beats = std::floor(static_cast<double>(flapTimer) / kWingBeat);
    engine::SpriteFrame* wings = bodyFrames()[std::fmod(beats, 2.0) != 0 ? 1 : 0].get();
    if (wings && bodySprite->getSpriteFrame() != wings) bodySprite->setSpriteFrame(wings);
    fallTo(dt, fallSpeed, kBulletLine);  // the bullets' line
}

bool NpcBoss16Fly::checkBullethit(const engine::Vec2& point) {
    return boxHit(point, kBoxHalfWidth, kBoxTop, kBoxBottom);
}

bool NpcBoss16Fly::blastColour(engine::Color3B* colour) const {
    *colour = bloodColor;
    return true;
}

void NpcBoss16Fly::goDeath() {
    BossShot::goDeath();
    if (shadowSprite) shadowSprite->runAction(engine::FadeTo::create(kShadowFade, 0));
}
