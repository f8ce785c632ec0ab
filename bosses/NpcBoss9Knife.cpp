#include "bosses/NpcBoss9Knife.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "weapons/Rocket.h"

namespace {

constexpr int kId = 92091;
constexpr float kBodyY = 64;
constexpr float kBoxLow = 36, kBoxTop = 92, kBoxHalfWidth = 28;
constexpr float kSpin = 900;  // degrees a second
constexpr float kFlash = 0.1f;
constexpr float kGoneAfter = 0.1f;  // s from passing the line to removal
constexpr uint8_t kShadowOpacity = 64;
const engine::Color3B kRed(255, 0, 0);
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
    if (!NPC::init()) return false;
    bodySprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    shadowSprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!bodySprite || !shadowSprite) return false;
    bodySprite->setPosition(0, kBodyY);
    addChild(bodySprite);
    shadowSprite->setColor(kBlack);
    shadowSprite->setOpacity(kShadowOpacity);
    addChild(shadowSprite, -1);
    _boom = boom;
    hp = hp_;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss9Knife::motionStep);
    enemyId = id;
    score = 1;
    coinCount = 0;
    countsAsEnemy = false;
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
    Rocket::worldShake();
    BattleRunningData::data.changeHP(-damage);
    damage = 0;
    destoryUpdate();
    pushOut();
    runAction(engine::Sequence::create(engine::DelayTime::create(kGoneAfter), engine::RemoveSelf::create()));
}

bool NpcBoss9Knife::checkBullethit(const engine::Vec2& point) {
    return boxHit(point, kBoxHalfWidth, kBoxTop, kBoxLow);
}

void NpcBoss9Knife::goHurt() {
    bodySprite->setColor(kRed);
    unschedule(schedule_selector(NpcBoss9Knife::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss9Knife::whiteBack), kFlash);
}

void NpcBoss9Knife::whiteBack(float) { bodySprite->setColor(kWhite); }

void NpcBoss9Knife::goDeath() {
    destoryUpdate();
    pushOut();
    stopAllActions();
    unschedule(schedule_selector(NpcBoss9Knife::whiteBack));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shadowSprite->setVisible(false);
    bodySprite->setColor(kWhite);
    engine::Animation* boom = _boom ? _boom.get() : cachedAnimation("weapon_boom_boss_effect_0");
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(boom),
                                                   engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
