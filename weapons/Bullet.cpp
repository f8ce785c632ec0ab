/*
 * Flies a projectile on the main thread while a worker looks for what it hits, and passes the
 * outcome between them through atomics. active schedules the two frame steps and then starts the
 * worker, which tests the point that setPosition last published. A pass can leave a retained enemy
 * or the flown-out flag behind; the next motionStep turns the first into hitRecorded and the
 * second into flyOut. Both endings unschedule the steps before the sprite goes, so neither outcome
 * is handled twice.
 */
#include "weapons/Bullet.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "enemies/NPC.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "weapons/DamageView.h"
#include "weapons/GUN.h"
#include "weapons/WorkerHeldRef.h"

namespace {
constexpr const char* kTag = "weapons";
constexpr float kFadeTime = 0.2f;
constexpr float kBoostFall = 2.f;  // per logic second: gone in 0.5 s
constexpr int kSliceMs = 5;        // real time: how soon a stopped worker notices

}  // namespace

// Copies the raw bits, x in the high half and y in the low, so one 64-bit atomic carries both
// coordinates and a reader can't pair a new x with an old y. The round trip is exact.
uint64_t Bullet::packPoint(const engine::Vec2& p) {
    uint32_t x, y;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

engine::Vec2 Bullet::unpackPoint(uint64_t v) {
    const uint32_t x = static_cast<uint32_t>(v >> 32), y = static_cast<uint32_t>(v);
    engine::Vec2 p;
    std::memcpy(&p.x, &x, sizeof x);
    std::memcpy(&p.y, &y, sizeof y);
    return p;
}

int Bullet::_crity_chance = 30;
engine::RefPtr<engine::Texture2D> Bullet::_bigTexture;

Bullet* Bullet::create(engine::SpriteFrame* frame, engine::Animation* hitAnimation) {
    return finish(new (std::nothrow) Bullet, frame, hitAnimation);
}

// An enemy recorded but not yet taken by motionLogic still carries the worker's retain, which has
// to be given back here.
Bullet::~Bullet() {
    if (NPC* npc = takeRecord()) npc->release();
}

// --- the count, shared with the worker -----------------------------------------------

void Bullet::retainAction() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }

void Bullet::releaseAction() {
    if (releaseLeavesTheMaker(_referenceCount, _destroying, "bullet")) engine::Ref::destroy(this);
}

// --- set-up ------------------------------------------------------------------------------

bool Bullet::init() {
    if (!engine::Sprite::init()) return false;
    if (_bigTexture) setTexture(_bigTexture.get());
    setTextureRect(engine::Rect());
    return true;
}

bool Bullet::init(engine::SpriteFrame* frame) { return frame ? initWithSpriteFrame(frame) : init(); }

void Bullet::setPosition(const engine::Vec2& position) {
    engine::Sprite::setPosition(position);
    _published.store(packPoint(getPosition()), std::memory_order_release);
}

engine::Vec2 Bullet::publishedPosition() const { return unpackPoint(_published.load(std::memory_order_acquire)); }

void Bullet::active(float d, float vx, float vy) {
    damage = d;
    velocity = engine::Vec2(vx, vy);
    boost = 1;
    schedule(schedule_selector(Bullet::motionStep));
    schedule(schedule_selector(Bullet::normalStep));
    // Must stay ahead of the worker's start: the first hit test can run before active returns.
    activeStarts();
    if (!startWorkerHolding([this, pause = PassPause()]() mutable { return checkHitStep(this, pause); })) {
        engine::logWarning(kTag, "no worker for a bullet; it leaves the field");
        // motionStep is already scheduled, so its next call sees the flag and runs flyOut; without
        // it the bullet would fly on with nobody testing it.
        flewOut.store(true, std::memory_order_release);
    }
}

bool Bullet::startWorkerHolding(std::function<engine::NextStep()> step) {
    // Taken before the start because the worker may run, end and release before startStepWorker
    // returns.
    retain();  // the worker's
    if (engine::startStepWorker([this, step = std::move(step)] {
            engine::NextStep next;
            try {
                next = step();
            } catch (...) {
                release();
                throw;
            }
            // This can be the last reference, so nothing after it may touch the bullet; next is a
            // local copy.
            if (next.ended()) release();
            return next;
        }))
        return true;
    release();
    return false;
}

void Bullet::onExit() {
    alive.store(false, std::memory_order_release);
    engine::Sprite::onExit();
}

// --- the worker ----------------------------------------------------------------------------

engine::NextStep Bullet::checkHitStep(Bullet* b, PassPause& pause) {
    // A fresh pause is over at once, so the first test runs without waiting. A busy lock returns
    // without starting a pause, and the retry begins from the top with a newly read position.
    for (;;) {
        engine::NextStep sleep;
        if (b->pauseGoesOn(pause, sleep)) return sleep;
        if (!b->alive.load(std::memory_order_acquire)) return engine::NextStep::end();
        const engine::Vec2 p = b->publishedPosition();
        if (p.x > kRight || p.x < kLeft || p.y > kTop) {
            b->flewOut.store(true, std::memory_order_release);
            return engine::NextStep::end();
        }
        if (!NPC::npcMutex.try_lock()) return engine::NextStep::afterMs(kRetryMs);
        b->LoopHit();
        NPC::npcMutex.unlock();
        // Runs even when LoopHit has just recorded an enemy; alive is checked only afterwards.
        b->LoopHitEnd();
        if (!b->alive.load(std::memory_order_acquire)) return engine::NextStep::end();
        b->startPause(pause, kPassMs);
    }
}

void Bullet::startPause(PassPause& pause, int ms) const {
    if (engine::Clock::getMode() == engine::Clock::Mode::Stepped) {
        pause.steppedMs = ms;
        return;
    }
    pause.timed = true;
    pause.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

bool Bullet::pauseGoesOn(PassPause& pause, engine::NextStep& sleep) const {
    if (pause.steppedMs != 0) {
        sleep = engine::NextStep::afterMs(pause.steppedMs);
        // Cleared before returning, so the call after the sleep falls through and lets the pass go
        // ahead.
        pause.steppedMs = 0;
        return true;
    }
    if (!pause.timed) return false;
    if (alive.load(std::memory_order_acquire)) {
        const auto left = pause.until - std::chrono::steady_clock::now();
        if (left > std::chrono::steady_clock::duration::zero()) {
            // A 30 ms pause is slept in slices of at most 5 ms, the last one cut to what is left:
            // with 3 ms to go it sleeps 3.
            sleep = engine::NextStep::after(std::min<std::chrono::microseconds>(
                std::chrono::duration_cast<std::chrono::microseconds>(left), std::chrono::milliseconds(kSliceMs)));
            return true;
        }
    }
    pause.timed = false;
    return false;
}

NPC* Bullet::firstHit(const engine::Vec2& point, bool skipFriendly) {
    for (NPC* npc : NPC::LivingNPCs) {
        if (skipFriendly && npc->isFriendly()) continue;
        if (npc->checkBullethit(point)) return npc;
    }
    return nullptr;
}

void Bullet::record(NPC* npc) {
    if (!npc || hitNpc.load(std::memory_order_acquire)) return;
    // Retained before the pointer is stored, since the main thread may take it and release it
    // straight away.
    npc->retain();
    hitNpc.store(npc, std::memory_order_release);
    alive.store(false, std::memory_order_release);
}

void Bullet::LoopHit() {
    if (hitNpc.load(std::memory_order_acquire)) return;
    // Friendly enemies are not skipped, so one of them stops this bullet too.
    record(firstHit(publishedPosition(), false));
}

// --- the main thread ---------------------------------------------------------------------------

void Bullet::motionStep(float) {
    const float passS = LogicTimer::currentPassS;
    setPosition(getPosition() + velocity * passS);
    flightTime = flightTime + passS;
    if (flewOut.load(std::memory_order_acquire))
        flyOut();
    else
        motionLogic(passS);
}

// Adds the part of the logic step that the scaled step left out, weighted by the fading boost.
// With a logic step of 0.1 and a scaled one of 0.05, the first call lowers boost from 1 to 0.8 and
// adds 0.8 * 0.05 = 0.04 s of flight, on top of motionStep's 0.05. When both steps are equal it
// adds nothing.
void Bullet::normalStep(float) {
    const float passLogic = LogicTimer::currentPassLogic;
    boost -= kBoostFall * passLogic;
    if (boost < 0) {
        unschedule(schedule_selector(Bullet::normalStep));
        return;
    }
    const float extra = boost * (passLogic - LogicTimer::currentPassS);
    setPosition(getPosition() + velocity * extra);
    flightTime = flightTime + extra;
}

void Bullet::motionLogic(float) {
    if (NPC* npc = takeRecord()) hitRecorded(npc, 0);
}

// With a chance of 30, draws 0 to 29 are critical; from 100 up every draw is.
bool Bullet::rollCritical() { return _crity_chance > engine::Random::randomInt(0, 99); }

int Bullet::strike(NPC* npc, int kind, bool critical) {
    npc->hitKind = kind;
    return npc->getHits(critical ? damage * kCritFactor : damage, weaponId);
}

void Bullet::hitRecorded(NPC* npc, int kind) {
    shoot->hit = 1;
    alive.store(false, std::memory_order_release);
    const bool critical = rollCritical();
    // The number goes up before endWithHit, which may take the bullet off the parent that
    // showDamageAt needs. The enemy is released only after strike has finished with it.
    showDamage(strike(npc, kind, critical), critical ? 1 : 0);
    npc->release();
    endWithHit();
}

void Bullet::showDamageAt(int value, int style, const engine::Vec2& at) {
    engine::Node* parent = getParent();
    if (!parent) return;
    if (DamageView* view = DamageView::create(value, style, at)) parent->addChild(view, GUN::kNumberZ);
}

// With the steps stopped the bullet stays at the point of impact while the effect plays.
void Bullet::endWithHit() {
    unschedule(schedule_selector(Bullet::motionStep));
    unschedule(schedule_selector(Bullet::normalStep));
    stopAllActions();
    if (hitAnimation && !hitAnimation->getFrames().empty())
        runAction(engine::Sequence::create(engine::Animate::create(hitAnimation.get()), engine::RemoveSelf::create()));
    else
        removeFromParentAndCleanup(true);
}

void Bullet::flyOut() {
    alive.store(false, std::memory_order_release);
    // flewOut stays set, so a motionStep left scheduled would start another fade each frame.
    unschedule(schedule_selector(Bullet::motionStep));
    unschedule(schedule_selector(Bullet::normalStep));
    runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 0), engine::RemoveSelf::create()));
}
