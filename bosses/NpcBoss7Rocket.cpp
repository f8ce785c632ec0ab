#include "bosses/NpcBoss7Rocket.h"

#include <new>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "bosses/NpcBoss7Smoke.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kBodyY = 32;
constexpr float kSmokeAbove = 72;
constexpr float kBoxTop = 96, kBoxHalfWidth = 28;
constexpr float kFlash = 0.1f;
constexpr int kFirstId = 920711;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

std::array<engine::RefPtr<engine::SpriteFrame>, 4> NpcBoss7Rocket::_frame_body;
engine::RefPtr<engine::Animation> NpcBoss7Rocket::_anim_boom;

NpcBoss7Rocket* NpcBoss7Rocket::create(float hp, float damage, float speed, int skin) {
    auto* npc = new (std::nothrow) NpcBoss7Rocket;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin));
}

bool NpcBoss7Rocket::init(float hp_, float damage_, float speed, int skin) {
    if (skin < 0 || skin >= static_cast<int>(_frame_body.size())) return false;
    fallSpeed = speed;
    smokeTimer = LogicTimer::currentS;
    if (!NPC::init()) return false;
    engine::SpriteFrame* frame = _frame_body[static_cast<size_t>(skin)].get();
    bodySprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!bodySprite) return false;
    bodySprite->setPosition(0, kBodyY);
    addChild(bodySprite);
    leavesSmoke = skin == 1;
    if (skin == 2) {
        bodySprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.4f, 360)));
    } else if (skin == 0) {
        bodySprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.1f, 1.f, 0.8f), engine::ScaleTo::create(0.1f, 1.f, 1.f), nullptr)));
    } else if (skin == 3) {
        bodySprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, 0.8f, 1.f), engine::ScaleTo::create(0.2f, 1.f, 1.f), nullptr)));
    }
    hp = hp_;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss7Rocket::motionStep);
    score = 1;
    enemyId = kFirstId + 10 * skin;
    coinCount = 0;
    countsAsEnemy = false;
    return true;
}

void NpcBoss7Rocket::motionStep(float dt) {
    setPositionY(getPositionY() - fallSpeed * dt);
    if (leavesSmoke && smokeTimer < LogicTimer::currentS) {
        smokeTimer += kSmokeEvery;
        engine::Node* parent = getParent();
        if (NpcBoss7Smoke* puff = parent ? NpcBoss7Smoke::create() : nullptr) {
            puff->setPosition(getPositionX(), getPositionY() + kSmokeAbove);
            parent->addChild(puff, getLocalZOrder() - 1);
        }
    }
    if (getPositionY() < 0) {
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-damage);
        damage = 0;
        destoryUpdate();
        goDeath();
    }
}

bool NpcBoss7Rocket::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= 0 && dy <= kBoxTop && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}

void NpcBoss7Rocket::goHurt() {
    bodySprite->setColor(kRed);
    unschedule(schedule_selector(NpcBoss7Rocket::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss7Rocket::whiteBack), kFlash);
}

void NpcBoss7Rocket::whiteBack(float) { bodySprite->setColor(kWhite); }

void NpcBoss7Rocket::goDeath() {
    destoryUpdate();
    pushOut();
    stopAllActions();
    unschedule(schedule_selector(NpcBoss7Rocket::whiteBack));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Animation* boom = _anim_boom ? _anim_boom.get() : cachedAnimation("weapon_boom_boss_effect_0");
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(boom),
                                                   engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
