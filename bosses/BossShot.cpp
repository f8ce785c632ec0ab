#include "bosses/BossShot.h"

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kFlash = 0.1f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

bool BossShot::initShot(int enemyId_, engine::SpriteFrame* frame, float hp_, float damage_) {
    if (!NPC::init()) return false;
    bodySprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!bodySprite) return false;
    addChild(bodySprite);
    enemyId = enemyId_;
    score = 1;
    coinCount = 0;
    countsAsEnemy = false;
    hp = hp_;
    damage = damage_;
    return true;
}

void BossShot::getThrough() {
    Rocket::worldShake();
    BattleRunningData::data.changeHP(-damage);
    damage = 0;
    destoryUpdate();
    goDeath();
}

void BossShot::goHurt() {
    flashedSprite()->setColor(kRed);
    unschedule(schedule_selector(BossShot::whiteBack));
    scheduleOnce(schedule_selector(BossShot::whiteBack), kFlash);
}

void BossShot::whiteBack(float) { flashedSprite()->setColor(kWhite); }

void BossShot::goDeath() {
    destoryUpdate();
    pushOut();
    stopAllActions();
    unschedule(schedule_selector(BossShot::whiteBack));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Color3B tint;
    if (blastTint(&tint)) bodySprite->setColor(tint);
    engine::Animation* blast = blastAnimation();
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(blast ? blast : engine::Animation::create()),
                                                   engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
