/*
 * Runs the shared frame steps, hits and death of the sprite-built bosses. A derived class calls
 * initTemplate first, then from its own step advances stateTimer and calls wanderStep and
 * volleyStep, firing through launch and flashAt whenever volleyStep returns true. Hits go through
 * the NPC base and then refresh the bar. Death leaves the registry first, and then the class's
 * deadBoom can hand over to finalExplosion, which ends by removing the boss.
 */
#include "bosses/SpriteBoss.h"

#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "weapons/Rocket.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kFlash = 0.1f;
constexpr int kBlastZ = 6;
constexpr float kBlastScale = 2.0f;
constexpr float kWreckShow = 1.0f, kFadeTime = 0.4f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

void SpriteBoss::Volley::start() {
    firing = true;
    shotCount = 0;
    nextShotTime = LogicTimer::currentS + kEvery;
}

// The next due time counts from the previous one, not from now, so a slow frame loses no shots. A
// volley started at 10.00 is first due after 10.15; if the next frame comes at 10.50, it fires one
// shot, moves the due time to 10.30, and the following frame fires again.
bool SpriteBoss::Volley::shotDue() {
    if (!firing || !(nextShotTime < LogicTimer::currentS)) return false;
    shotCount += 1;
    nextShotTime += kEvery;
    return true;
}

void SpriteBoss::initTemplate(int enemyId_, int bossScore, float hp_, float damage_, float speed,
                              const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2,
                              StepFunc step) {
    enemyId = enemyId_;
    maxHp = hp = hp_;
    velocity = engine::Vec2(0, -speed);
    // score is unsigned, so a negative table value becomes 0 here instead of wrapping to a huge
    // number.
    score = bossScore > 0 ? static_cast<unsigned>(bossScore) : 0u;
    phaseActionTimes = boss_wander::phaseTimes(actionTime0, actionTime1, actionTime2);
    attackDamage = damage_;
    moveSpeed = speed;
    stepFunc = step;
    turnInterval = 2.0f;
    volley = Volley();
    stateTimer = turnTimer = 0;
}

// The move comes before the turn, so a heading drawn in this frame first shows in the next one,
// and a turn replaces whatever direction a bounce has just given.
void SpriteBoss::wanderStep(float dt, float left, float right) {
    boss_wander::moveAndBounceIn(*this, velocity, dt, left, right, boss_wander::kBottom, boss_wander::kTop);
    turnTimer += dt;
    if (boss_wander::turnDue(turnTimer, turnInterval)) reSpeed();
}

// The frame that starts a volley never fires; the first shot waits for shotDue. stateTimer is not
// advanced here, so the caller has to do it before the call.
bool SpriteBoss::volleyStep(int shots, const Pair& pause) {
    if (!volley.firing) {
        if (stateTimer > actionDelay) volley.start();
        return false;
    }
    if (!volley.shotDue()) return false;
    // shotCount already includes the shot now due. With shots at 3, the third one ends the volley
    // and still returns true, so it is fired too. Resetting stateTimer here makes the pause run
    // from the last shot, not from the volley's start.
    if (volley.shotCount >= shots) {
        actionDelay = boss_wander::drawSeconds(pause);
        volley.firing = false;
        stateTimer = 0;
    }
    return true;
}

bool SpriteBoss::muzzleFlash(engine::Node* parent, engine::Texture2D* texture, engine::Animation* flash,
                             const engine::Vec2& at, int z, bool mirrorY, const engine::Color3B* tint) {
    if (!parent) return false;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, engine::Rect());
    if (!sprite) {
        engine::logError(kTag, "a boss's muzzle flash could not be made");
        return false;
    }
    if (tint) sprite->setColor(*tint);
    if (mirrorY) sprite->setFlippedY(true);
    if (engine::Random::randomInt(0, 1) == 1) sprite->setFlippedX(true);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    // Without an animation an empty one stands in, so the sequence still reaches RemoveSelf and
    // the sprite does not stay on the parent.
    sprite->runAction(engine::Sequence::create(engine::Animate::create(flash ? flash : engine::Animation::create()),
                                               engine::RemoveSelf::create()));
    return true;
}

bool SpriteBoss::launch(engine::Node* parent, NPC* shot, const engine::Vec2& at, int z, const char* what) {
    if (!shot) {
        engine::logError(kTag, std::string(what) + " could not be made");
        return false;
    }
    // Placed before it is added, so the shot enters the scene already at its muzzle.
    shot->setPosition(at);
    if (parent) parent->addChild(shot, z);
    return true;
}

void SpriteBoss::flashAt(engine::Animation* flash, const engine::Vec2& at, int z, bool mirrorY,
                         const engine::Color3B* tint) {
    // The flash hangs on the boss's parent, not on the boss, so `at` is in the parent's
    // coordinates and the flash stays put while the boss moves on.
    muzzleFlash(getParent(), getTexture(), flash, at, z, mirrorY, tint);
}

// --- hits -------------------------------------------------------------------------

int SpriteBoss::getHits(float damage_, int weaponId) {
    if (!hitsCount()) return 0;
    // The base call comes first because afterHit reads the hp it leaves behind.
    const int shown = NPC::getHits(damage_, weaponId);
    afterHit();
    return shown;
}

int SpriteBoss::getHitsByAI(float damage_, int id) {
    if (!hitsCount()) return 0;
    const int shown = NPC::getHitsByAI(damage_, id);
    afterHit();
    return shown;
}

void SpriteBoss::afterHit() {
    // The bar takes a fraction: 150 of 600 hit points give 0.25. A maxHp of 0 shows an empty bar
    // instead of dividing by zero.
    if (hpBar) hpBar->setProgress(maxHp > 0 ? hp / maxHp : 0.f);
}

void SpriteBoss::goHurt() {
    if (!flashSprite) return;
    flashSprite->setColor(kRed);
    // Dropping the pending reset restarts the 0.1 s, so hits at 0 and 0.06 s keep the sprite red
    // until 0.16 s.
    unschedule(schedule_selector(SpriteBoss::whiteBack));
    scheduleOnce(schedule_selector(SpriteBoss::whiteBack), kFlash);
}

void SpriteBoss::whiteBack(float) {
    if (flashSprite) flashSprite->setColor(kWhite);
}

// --- death ------------------------------------------------------------------------

void SpriteBoss::goDeath() {
    destoryUpdate();
    pushOut();
    // Has to come before deadBoom, which may start the death's own actions on this node;
    // afterwards it would stop those as well.
    stopAllActions();
    // A reset still pending from the last hit would otherwise turn the sprite white in the middle
    // of the death.
    unschedule(schedule_selector(SpriteBoss::whiteBack));
    deadBoom();
}

// body must not be null, since its action sequence carries the coins and the removal.
void SpriteBoss::finalExplosion(engine::Sprite* body, engine::SpriteFrame* wreck, engine::Animation* blast) {
    if (wreck) body->setSpriteFrame(wreck);
    if (engine::Sprite* boom = engine::Sprite::createWithTexture(getTexture(), engine::Rect())) {
        boom->setPosition(0, 0);
        boom->setScale(kBlastScale);
        addChild(boom, kBlastZ);
        Rocket::worldShake();
        boom->runAction(engine::Sequence::create(engine::Animate::create(blast ? blast : engine::Animation::create()),
                                                 engine::RemoveSelf::create()));
    } else {
        engine::logError(kTag, "a boss's final blast could not be made");
        Rocket::worldShake();
    }
    // Coins drop at 1.0 s and the fade ends at 1.4 s. The removal stands last because the
    // callbacks use this boss, which may be gone after it.
    body->runAction(engine::Sequence::create(
        engine::DelayTime::create(kWreckShow), engine::CallFunc::create([this] { dropCoin(); }),
        engine::FadeTo::create(kFadeTime, 0), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
