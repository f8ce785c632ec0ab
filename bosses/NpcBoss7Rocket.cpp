/*
 * Drops a shot straight down and animates it by skin. init checks the skin, lets initShot set up
 * the common part and then adds the looping body action; after that motionStep does the falling,
 * the smoke and the check for the lower edge. The body frames and the blast animation are statics
 * filled by the boss's preload.
 */
#include "bosses/NpcBoss7Rocket.h"

#include <new>

#include "app/LogicTimer.h"
#include "bosses/NpcBoss7Smoke.h"
#include "engine/ActionInterval.h"

namespace {

constexpr float kBodyY = 32;
constexpr float kSmokeAbove = 72;
constexpr float kBoxTop = 96, kBoxHalfWidth = 28;
constexpr int kFirstId = 920711;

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
    // Ids are spaced by ten: skin 0 gets 920711 and skin 3 gets 920741. bodySprite is touched only
    // after this call has succeeded.
    if (!initShot(kFirstId + 10 * skin, _frame_body[static_cast<size_t>(skin)].get(), hp_, damage_)) return false;
    bodySprite->setPosition(0, kBodyY);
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
    stepFunc = static_cast<StepFunc>(&NpcBoss7Rocket::motionStep);
    return true;
}

void NpcBoss7Rocket::motionStep(float dt) {
    setPositionY(getPositionY() - fallSpeed * dt);
    // The timer moves on by a fixed interval, not to the current time, so a late timer catches up
    // over later steps, at most one puff per step. From 10.000, steps at 10.017 and 10.033 each
    // leave a puff and set it to 10.024 and 10.048.
    if (leavesSmoke && smokeTimer < LogicTimer::currentS) {
        smokeTimer += kSmokeEvery;
        engine::Node* parent = getParent();
        if (NpcBoss7Smoke* puff = parent ? NpcBoss7Smoke::create() : nullptr) {
            puff->setPosition(getPositionX(), getPositionY() + kSmokeAbove);
            parent->addChild(puff, getLocalZOrder() - 1);
        }
    }
    if (getPositionY() < 0) getThrough();
}

bool NpcBoss7Rocket::checkBullethit(const engine::Vec2& point) { return boxHit(point, kBoxHalfWidth, kBoxTop); }

// Looks the animation up by name when the static one has not been filled.
engine::Animation* NpcBoss7Rocket::blastAnimation() const {
    return _anim_boom ? _anim_boom.get() : cachedAnimation("weapon_boom_boss_effect_0");
}
