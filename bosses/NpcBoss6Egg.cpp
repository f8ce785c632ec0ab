/*
 * Moves one eye-ball along a circle of its own. While it flies, its position is worked out anew
 * from orbitCentre and orbitAngle, so a position set from outside lasts until the next step.
 * bornStep widens the circle, motionStep lowers its centre, and both turn it. The flight ends past
 * the bottom edge in motionStep, or in goDeath and boomOut.
 */
#include "bosses/NpcBoss6Egg.h"

#include <cmath>
#include <new>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr int kEnemyId = 92061;
constexpr float kBallX = 17.5f, kBallY = 158;
constexpr float kSpin = 3;          // rad/s
constexpr double kThrowTime = 0.4;  // s for the ring to open, compared in double precision
constexpr float kOpening = 720;     // px/s²: radius 720 t²
constexpr float kRingRadius = 115.2f;
constexpr float kFirstFall = 160;
constexpr float kSpeedUpBelow = 240;
constexpr float kSpeedUp = 1.03f;
constexpr float kHitsBelow = -100;
// A square of 38 px round the ball: 17.5 and 158, plus or minus 19. If the ball's offset changes,
// the box has to follow.
constexpr float kBoxBottom = 139, kBoxTop = 177, kBoxLeft = -1.5f, kBoxRight = 36.5f;
constexpr float kFlash = 0.2f;
constexpr float kFade = 0.2f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss6Egg::_feame_shadow;
engine::RefPtr<engine::SpriteFrame> NpcBoss6Egg::_feame_ball;
engine::RefPtr<engine::Animation> NpcBoss6Egg::_anim_boom;

NpcBoss6Egg* NpcBoss6Egg::create(float hp, float damage, const engine::Vec2& centre, float angle) {
    auto* npc = new (std::nothrow) NpcBoss6Egg;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, centre, angle));
}

void NpcBoss6Egg::preloadStyles() {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _feame_shadow = cache->getSpriteFrameByName("shadow_size_3.png");
    _feame_ball = cache->getSpriteFrameByName("boss_sb_eye_ball.png");
    _anim_boom = cachedAnimation("weapon_boom_boss_effect_0");
}

bool NpcBoss6Egg::init(float hp_, float damage_, const engine::Vec2& centre, float angle) {
    if (!NPC::init()) return false;
    orbitCentre = centre;
    orbitAngle = angle;
    if (_feame_shadow) setSpriteFrame(_feame_shadow.get());
    bodySprite = _feame_ball ? engine::Sprite::createWithSpriteFrame(_feame_ball.get()) : engine::Sprite::create();
    // goHurt, whiteBack and boomOut use the ball untested, which holds because creation fails here
    // without one.
    if (!bodySprite) return false;
    bodySprite->setPosition(kBallX, kBallY);
    addChild(bodySprite);
    enemyId = kEnemyId;
    score = 1;
    hp = hp_;
    fallSpeed = kFirstFall;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss6Egg::bornStep);
    countsAsEnemy = false;
    stateTimer = 0;
    return true;
}

void NpcBoss6Egg::bornStep(float dt) {
    orbitAngle += kSpin * dt;
    stateTimer += dt;
    if (static_cast<double>(stateTimer) <= kThrowTime) {
        // 28.8 px after 0.2 s and 115.2 after 0.4 s, which equals kRingRadius, so the change to
        // onRing makes no jump.
        const float r = kOpening * stateTimer * stateTimer;
        setPosition(orbitCentre + engine::Vec2(std::sin(orbitAngle), std::cos(orbitAngle)) * r);
        return;
    }
    onRing();
    stepFunc = static_cast<StepFunc>(&NpcBoss6Egg::motionStep);
}

void NpcBoss6Egg::onRing() {
    setPosition(orbitCentre + engine::Vec2(std::sin(orbitAngle), std::cos(orbitAngle)) * kRingRadius);
}

void NpcBoss6Egg::motionStep(float dt) {
    orbitAngle += kSpin * dt;
    orbitCentre.y -= fallSpeed * dt;
    onRing();
    if (!(getPositionY() < kSpeedUpBelow)) return;
    // The ball's own height decides, and centre and speed are its own as well, so the lower balls
    // of a ring speed up first and the ring loses its shape. The factor works per step: 160 px/s
    // becomes 164.8, then about 169.7.
    fallSpeed *= kSpeedUp;
    if (!(getPositionY() < kHitsBelow)) return;
    BattleRunningData::data.changeHP(-damage);
    Rocket::worldShake();
    stepFunc = &NPC::emptyStep;
    pushOut();
    // Comes last, since the removal may free the node; no member may be touched after it.
    removeFromParentAndCleanup(true);
}

void NpcBoss6Egg::deactiveMotion() { destoryUpdate(); }

bool NpcBoss6Egg::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= kBoxBottom && dy <= kBoxTop && dx >= kBoxLeft && dx <= kBoxRight;
}

void NpcBoss6Egg::goHurt() {
    bodySprite->setColor(kRed);
    unschedule(schedule_selector(NpcBoss6Egg::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss6Egg::whiteBack), kFlash);
}

void NpcBoss6Egg::whiteBack(float) { bodySprite->setColor(kWhite); }

void NpcBoss6Egg::goDeath() {
    // The node stays while the blast plays; the empty step holds it in place, so a ball shot down
    // does not go on to the bottom edge.
    stepFunc = &NPC::emptyStep;
    pushOut();
    boomOut();
}

void NpcBoss6Egg::boomOut() {
    playDeadEffect();
    unschedule(schedule_selector(NpcBoss6Egg::whiteBack));
    // The sprite's colour tints its frames, so after a recent hit the blast would play in red.
    bodySprite->setColor(kWhite);
    bodySprite->stopAllActions();
    engine::Animation* blast = _anim_boom ? _anim_boom.get() : cachedAnimation("weapon_boom_boss_effect_0");
    // The blast runs on the ball, but its end removes the node, so shadow and ball go together.
    bodySprite->runAction(engine::Sequence::create(
        engine::Animate::create(blast), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    runAction(engine::FadeTo::create(kFade, 0));
}
