/*
 * A derived class builds the shot with initShot or initFallingBullet and can move it with fallTo.
 * A shot that gets through passes from getThrough to costThePlayer and on to goDeath, while one
 * shot down enters at goDeath directly. goDeath asks the class for the colour and the animation,
 * plays the blast on the child sprite and removes the whole node when it ends.
 */
#include "bosses/BossShot.h"

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kFlash = 0.1f;
constexpr float kBulletBodyY = 47;
constexpr float kBulletBoxBottom = 23, kBulletBoxTop = 72, kBulletHalfWidth = 24;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGreen(0, 255, 0);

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

bool BossShot::initFallingBullet(int enemyId_, engine::SpriteFrame* frame, float hp_, float damage_) {
    if (!initShot(enemyId_, frame, hp_, damage_)) return false;
    bodySprite->setPosition(0, kBulletBodyY);
    return true;
}

bool BossShot::fallingBulletHit(const engine::Vec2& point) const {
    return boxHit(point, kBulletHalfWidth, kBulletBoxTop, kBulletBoxBottom);
}

void BossShot::getThrough() {
    costThePlayer();
    goDeath();
}

void BossShot::costThePlayer() {
    Rocket::worldShake();
    BattleRunningData::data.changeHP(-damage);
    // With the damage at zero, a second call takes nothing more from the player.
    damage = 0;
    destoryUpdate();
}

void BossShot::fallTo(float dt, float speed, float line) {
    setPositionY(getPositionY() - speed * dt);
    if (getPositionY() < line) getThrough();
}

bool BossShot::blastColour(engine::Color3B* colour) const {
    if (!blastsGreen()) return false;
    *colour = kGreen;
    return true;
}

void BossShot::goHurt() {
    // whiteBack asks flashedSprite again, so an override must return the same sprite both times or
    // the red one stays red.
    flashedSprite()->setColor(kRed);
    unschedule(schedule_selector(BossShot::whiteBack));
    scheduleOnce(schedule_selector(BossShot::whiteBack), kFlash);
}

void BossShot::whiteBack(float) { flashedSprite()->setColor(kWhite); }

void BossShot::goDeath() {
    destoryUpdate();
    pushOut();
    stopAllActions();
    // A whiteBack still pending would paint over the blast's colour halfway through.
    unschedule(schedule_selector(BossShot::whiteBack));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Color3B colour;
    if (blastColour(&colour)) bodySprite->setColor(colour);
    engine::Animation* blast = blastAnimation();
    // A null blast is replaced by an empty animation, since the removal hangs on the end of this
    // sequence.
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(blast ? blast : engine::Animation::create()),
                                                   engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
