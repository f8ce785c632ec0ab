/*
 * Makes a falling shot from a body sprite and a dark copy below it. initKnife takes the frame,
 * blast and id as arguments, so a derived kind can reuse it and override fall alone. motionStep
 * moves the knife and ends it past y 0; goDeath ends it with a blast.
 */
#include "bosses/NpcBoss9Knife.h"

#include <new>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

namespace {

constexpr int kId = 92091;
constexpr float kBodyY = 64;
constexpr float kBoxLow = 36, kBoxTop = 92, kBoxHalfWidth = 28;
constexpr float kSpin = 900;  // degrees a second
constexpr float kGoneAfter = 0.1f;  // s from passing the line to removal
constexpr uint8_t kShadowOpacity = 64;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlack(0, 0, 0);

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss9Knife::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss9Knife::_anim_boom;

NpcBoss9Knife* NpcBoss9Knife::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss9Knife;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}

bool NpcBoss9Knife::init(float hp_, float damage_, float speed) {
    return initKnife(_frame_body.get(), _anim_boom.get(), kId, hp_, damage_, speed);
}

bool NpcBoss9Knife::initKnife(engine::SpriteFrame* frame, engine::Animation* boom, int id, float hp_, float damage_,
                              float speed) {
    fallSpeed = speed;
    if (!initShot(id, frame, hp_, damage_)) return false;
    bodySprite->setPosition(0, kBodyY);
    // A missing frame gives an empty sprite rather than null, as fall and goDeath use shadowSprite
    // unchecked.
    shadowSprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!shadowSprite) return false;
    shadowSprite->setColor(kBlack);
    shadowSprite->setOpacity(kShadowOpacity);
    // It stays at the node's origin, 64 px under the body and drawn behind it.
    addChild(shadowSprite, -1);
    _boom = boom;
    stepFunc = static_cast<StepFunc>(&NpcBoss9Knife::motionStep);
    return true;
}

void NpcBoss9Knife::fall(float dt) {
    setPositionY(getPositionY() - fallSpeed * dt);
    bodySprite->setRotation(bodySprite->getRotation() + kSpin * dt);
    shadowSprite->setRotation(bodySprite->getRotation());
}

void NpcBoss9Knife::motionStep(float dt) {
    fall(dt);
    if (!(getPositionY() < 0)) return;
    costThePlayer();
    pushOut();
    runAction(engine::Sequence::create(engine::DelayTime::create(kGoneAfter), engine::RemoveSelf::create()));
}

bool NpcBoss9Knife::checkBullethit(const engine::Vec2& point) {
    // From 36 to 92 up and 28 to either side is a 56 px square centred on the body at 64.
    return boxHit(point, kBoxHalfWidth, kBoxTop, kBoxLow);
}

void NpcBoss9Knife::goDeath() {
    // Hidden first, so that no shadow remains under the blast.
    shadowSprite->setVisible(false);
    bodySprite->setColor(kWhite);
    BossShot::goDeath();
}

engine::Animation* NpcBoss9Knife::blastAnimation() const {
    // Looks the blast up by name when init was given none.
    return _boom ? _boom.get() : cachedAnimation("weapon_boom_boss_effect_0");
}
