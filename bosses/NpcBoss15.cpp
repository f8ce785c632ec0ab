/*
 * Drives a tank boss that wanders and fires rockets from its head, and at intervals swings the
 * head round on a chain of arms. init builds the parts and turns the given rates into shot
 * intervals. motionStep switches between wandering and swinging, each with its own interval,
 * places the parts and then calls shoot, which starts the rocket at muzzle. Shots are timed
 * against LogicTimer's clock, the swing and the pauses by stateTimer.
 */
#include "bosses/NpcBoss15.h"

#include <cmath>
#include <limits>
#include <new>

#include "bosses/NpcBoss15Rocket.h"
#include "bosses/NpcBoss15Smoke.h"
#include "data/EnemyInfo.h"
#include "engine/ActionInterval.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr float kBodyY = 108, kBarY = 248;
constexpr int kBodyZ = 1, kHeadZ = 7, kBarZ = 8, kShotZ = 10;
constexpr float kSwingWidth = 48, kSwingRise = 0.75f;  // px, of the width upwards
constexpr float kSweep = 240;                          // deg/s
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kBoxBottom = 20, kBoxTop = 240, kHalfWidth = 80;
constexpr float kPartsFade = 0.2f;
const engine::Color3B kFlashTint(255, 0, 255);

}  // namespace

int NpcBoss15::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss15::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss15::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss15::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss15::_frame_dead;
engine::RefPtr<engine::SpriteFrame> NpcBoss15::_frame_hand;
engine::RefPtr<engine::SpriteFrame> NpcBoss15::_frame_gun;
engine::RefPtr<engine::Animation> NpcBoss15::_fire_effect;
engine::RefPtr<engine::Animation> NpcBoss15::_boom_effect;

NpcBoss15* NpcBoss15::create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, const Rates* shootSpeed0,
                             const Rates* shootSpeed1, const Rates* shootSpeed2) {
    auto* npc = new (std::nothrow) NpcBoss15;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin, actionTime0, actionTime1, actionTime2,
                                                      shootSpeed0, shootSpeed1, shootSpeed2));
}

void NpcBoss15::preloadStyles() {
    bossScore = EnemyInfo::getInfoById(kEnemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    NpcBoss15Smoke::smokeFrame = cache->getSpriteFrameByName("bullet_b_smoke.png");
    _frame_body = cache->getSpriteFrameByName("boss_tank_body.png");
    _frame_dead = cache->getSpriteFrameByName("boss_tank_dead.png");
    _frame_hand = cache->getSpriteFrameByName("boss_tank_hand.png");
    _frame_gun = cache->getSpriteFrameByName("boss_tank_head.png");
    _fire_effect = cachedAnimation("fire_b_0");
    _boom_effect = cachedAnimation("weapon_boom_airrush_0");
    NpcBoss15Rocket::_frame_body = cache->getSpriteFrameByName("boss_tank_bullet.png");
    NpcBoss15Rocket::_anim_boom = cachedAnimation("weapon_boom_boss_effect_0");
}

// An infinite interval puts nextShotTime at infinity, a time the test in motionStep never finds
// passed. The comparison is false for a NaN as well, so that also ends up as no firing.
float NpcBoss15::interval(float seconds) {
    // A negative rate fires as little as a rate of 0.
    return seconds >= 0 ? seconds : std::numeric_limits<float>::infinity();
}

bool NpcBoss15::init(float hp_, float damage_, float speed, int, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, const Rates* shootSpeed0, const Rates* shootSpeed1,
                     const Rates* shootSpeed2) {
    armAttack = false;
    if (!NPC::init()) return false;
    hitRadius = 80;
    // With a missing frame the part is an empty sprite, so the code that moves arms and head
    // always has something to move.
    const auto sprite = [](engine::SpriteFrame* frame) {
        return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    };
    bodySprite = sprite(_frame_body.get());
    if (!bodySprite) return false;
    bodySprite->setPosition(0, kBodyY);
    addChild(bodySprite, kBodyZ);
    for (size_t i = 0; i < armSprites.size(); ++i) {
        armSprites[i] = sprite(_frame_hand.get());
        if (!armSprites[i]) return false;
        // Each further arm is drawn over the one before it, and all of them over the body.
        addChild(armSprites[i], 2 + static_cast<int>(i));
    }
    headSprite = sprite(_frame_gun.get());
    if (!headSprite) return false;
    addChild(headSprite, kHeadZ);
    // Touches every arm and the head, so it has to wait until all of them exist.
    armsAtRest();
    flashSprite = bodySprite;

    initTemplate(kEnemyId, bossScore, hp_, damage_, speed, actionTime0, actionTime1, actionTime2,
                 static_cast<StepFunc>(&NpcBoss15::motionStep));
    coinCount = 50;
    // A table that was not given counts as no firing, not as firing without a pause.
    const Rates none{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    const Rates* given[3] = {shootSpeed0, shootSpeed1, shootSpeed2};
    for (size_t i = 0; i < 3; ++i)
        shootIntervals[i] = given[i] ? Rates{interval((*given[i])[0]), interval((*given[i])[1])} : none;
    // Entry 0 of a pair is the interval while wandering, entry 1 the one during the swing. The
    // boss starts on the tables of index 2; after that hpPhase picks the index whenever a swing
    // begins or ends.
    shotInterval = shootIntervals[2][0];
    actionDelay = boss_wander::drawSeconds(phaseActionTimes[2]);
    hpBar = boss_wander::addBar(*this, _frame_hp_back.get(), _frame_hp_bar.get(), engine::Vec2(0, kBarY), kBarZ);
    countsAsEnemy = true;
    // An absolute time on the logic clock; the first shot waits for kFirstShot and not for
    // shotInterval.
    nextShotTime = LogicTimer::currentS + kFirstShot;
    return true;
}

void NpcBoss15::armsAtRest() {
    for (engine::Sprite* arm : armSprites) arm->setPosition(0, kArmY);
    headSprite->setPosition(0, kArmY);
}

// --- steps ------------------------------------------------------------------------

void NpcBoss15::motionStep(float dt) {
    stateTimer += dt;
    wanderStep(dt, kLeft, kRight);
    // The step that starts the swing does not move the arms yet. At stateTimer 0 the sine below
    // would be 0, which counts as the end of the swing.
    if (!armAttack && stateTimer > actionDelay) {
        armAttack = true;
        stateTimer = 0;
        shotInterval = shootIntervals[static_cast<size_t>(hpPhase())][1];
        nextShotTime = LogicTimer::currentS + shotInterval;
    } else if (armAttack) {
        const float t = stateTimer;
        // Sets both the swing's width and its length: it grows from 0 to 1 at about 4.7 s and is
        // back at 0 after 3 pi, about 9.4 s, when the other branch ends the attack.
        const float w = std::sin(t / 3);
        if (w > 0) {
            // 240 degrees a second make one turn in 1.5 s. At t = 4.5 s the angle is 1080 degrees
            // and w about 0.997, so dx is 0, dy about 36 px and the head about 180 px above kArmY.
            const float a = kSweep * t * kRadiansPerDegree;
            const float dx = kSwingWidth * w * std::sin(a);
            float dy = kSwingWidth * kSwingRise * w * std::cos(a);
            // Halves the lower part of the turn, so the head dips at most 90 px below kArmY
            // although it rises up to 180.
            if (dy < 0) dy *= 0.5f;
            for (size_t i = 0; i < armSprites.size(); ++i) {
                // Arm by arm the offset is one more multiple of the same step, so the arms and the
                // head lie on one straight line from the resting point.
                const float k = static_cast<float>(i + 1);
                armSprites[i]->setPosition(k * dx, kArmY + k * dy);
            }
            headSprite->setPosition(5 * dx, kArmY + 5 * dy);
        } else {
            armsAtRest();
            armAttack = false;
            // Read again here, so damage taken during the swing already counts for the coming
            // interval and pause.
            const size_t phase = static_cast<size_t>(hpPhase());
            shotInterval = shootIntervals[phase][0];
            // The shot time must be set anew: if the swing's interval was infinite, nextShotTime
            // is too, and adding to it would never bring the firing back.
            nextShotTime = LogicTimer::currentS + shotInterval;
            actionDelay = boss_wander::drawSeconds(phaseActionTimes[phase]);
            stateTimer = 0;
        }
    }
    // Comes after the arms have moved, so the rocket leaves from where the head is now. At most
    // one shot is fired a step.
    if (nextShotTime < LogicTimer::currentS) {
        shoot();
        // Counts on from the time the shot was due, not from now, so late steps do not slow the
        // rate: due at 10.0 and fired at 10.03 with an interval of 0.5, the next is due at 10.5.
        nextShotTime += shotInterval;
    }
}

// The head's position is relative to the boss, while the rocket goes onto the boss's parent, so
// the boss's own position is added.
engine::Vec2 NpcBoss15::muzzle() const {
    const engine::Vec2 head = headSprite->getPosition();
    return engine::Vec2(getPositionX() + head.x, getPositionY() + head.y - kMuzzleBelow);
}

void NpcBoss15::shoot() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Vec2 at = muzzle();
    flashAt(_fire_effect.get(), at, getLocalZOrder() + kShotZ, false, &kFlashTint);
    launch(parent, NpcBoss15Rocket::create(1, attackDamage), at, getLocalZOrder() + kShotZ, "boss 15's rocket");
}

// --- hits -------------------------------------------------------------------------

bool NpcBoss15::checkBullethit(const engine::Vec2& point) { return boxHit(point, kHalfWidth, kBoxTop, kBoxBottom); }

// --- death ------------------------------------------------------------------------

void NpcBoss15::deadBoom() {
    // Arms and head are separate children and finalExplosion is given the body alone, so they have
    // to be faded out here.
    for (engine::Sprite* arm : armSprites) arm->runAction(engine::FadeTo::create(kPartsFade, 0));
    headSprite->runAction(engine::FadeTo::create(kPartsFade, 0));
    finalExplosion(bodySprite, _frame_dead.get(), _boom_effect.get());
}
