/*
 * Flies rockets and sets off blasts, with the work split between the main thread and a worker. The
 * worker runs a small state machine that measures the flight and collects the enemies in range;
 * the main thread moves the sprite, deals the damage and plays the effect. They meet in a few
 * atomics and in victims, which the main thread takes over once exploded reads true. A fired
 * rocket ends in motionLogic, while a boom has no flight: its worker starts at the collect phase
 * and boomStep finishes it.
 */
#include "weapons/Rocket.h"

#include <algorithm>

#include "app/SoundFunctions.h"
#include "enemies/NPC.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "weapons/RSmoke.h"

namespace {
constexpr const char* kTag = "weapons";
constexpr float kFadeTime = 0.2f;
constexpr float kShakeStep = 0.03f;
constexpr float kShakeScales[] = {1.05f, 1.0125f, 1.025f, 1.075f, 1.0f};
constexpr float kBlastUnit = 96;  // radius of a blast drawn at scale 1
constexpr float kLeastBlastScale = 1.44f;
constexpr float kBoomScale = 2.0f;
constexpr float kDepthBase = 1137;
}  // namespace

// --- class-wide ------------------------------------------------------------------------

engine::Node* Rocket::createWorldHolder() {
    engine::Node* holder = engine::Node::create();
    _worldNode = engine::NodeHandle<engine::Node>(holder);
    return holder;
}

void Rocket::worldShake() {
    engine::Node* world = _worldNode.get();
    if (!world) return;
    // A new blast restarts the shake instead of adding to it. The last of the five scales is 1.0,
    // so the world is back at its normal size after 5 * 0.03 = 0.15 seconds even if the earlier
    // shake was cut short. Other actions running on the holder are stopped too.
    world->stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps;
    for (float scale : kShakeScales) steps.push_back(engine::ScaleTo::create(kShakeStep, scale));
    world->runAction(engine::Sequence::create(steps));
}

Rocket* Rocket::create(engine::Animation* flight, engine::Animation* blast) {
    Rocket* rocket = finish(new (std::nothrow) Rocket, nullptr, blast);
    if (rocket && flight && !flight->getFrames().empty()) rocket->runAction(engine::Animate::create(flight));
    return rocket;
}

Rocket* Rocket::createBoom(engine::Texture2D* texture, engine::Animation* blast, const engine::Vec2& position,
                           float damage, float radius) {
    Rocket* rocket = finish(new (std::nothrow) Rocket, nullptr, blast);
    if (!rocket) return nullptr;
    if (texture) rocket->setTexture(texture);
    // The position has to be set before active, which starts a worker that collects around it
    // without waiting for a flight.
    rocket->setPosition(position);
    rocket->active(damage, radius);
    return rocket;
}

// --- one rocket -----------------------------------------------------------------------------

Rocket::Rocket() { smokeTimer = LogicTimer::currentS; }

// Victims still listed here were retained but not struck. The blast code swaps the list out before
// it releases them, so none is let go twice.
Rocket::~Rocket() {
    alive.store(false, std::memory_order_release);
    for (NPC* npc : victims) npc->release();
}

engine::Vec2 Rocket::flightVelocity() const { return unpackPoint(_flightVelocity.load(std::memory_order_acquire)); }

// Both components travel in one atomic value, so a reader cannot mix the x of one velocity with
// the y of another.
void Rocket::setFlightVelocity(const engine::Vec2& v) { _flightVelocity.store(packPoint(v), std::memory_order_release); }

// Launches a rocket. Its position must be set and it must already have a parent: the distance is
// measured from that position, and the target mark is added to the parent.
void Rocket::active(float d, float sinA, float cosA, const engine::Vec2& target, float radius) {
    blastRadius = radius;
    // Sets the drawn size alone; collectVictims uses the true radius. A radius of 192 gives scale
    // 2, while 120 gives 1.25 and is raised to 1.44.
    blastScale = std::max(radius / kBlastUnit, kLeastBlastScale);
    targetPoint = target;
    damage = d;
    velocity = engine::Vec2(kSpeed * sinA, kSpeed * cosA);
    setFlightVelocity(velocity);
    boost = 1;
    const float far = getPosition().distance(target) + kMarkBeyond;
    remainingDistance.store(far, std::memory_order_relaxed);
    engine::Node* parent = getParent();
    if (parent && _redLocater) {
        if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrame(_redLocater.get())) {
            mark->setPosition(getPosition() + engine::Vec2(sinA, cosA) * far);
            parent->addChild(mark, kMarkZ);
            mark->setScale(far / kFieldHeight + 0.5f);
            targetMark = engine::NodeHandle<engine::Sprite>(mark);
        }
    }
    schedule(schedule_selector(Rocket::motionLogic));
    schedule(schedule_selector(Bullet::normalStep));
    // Started last, since the worker reads targetPoint and blastRadius. Its state lives inside the
    // lambda, so each call goes on from the phase where the last one stopped.
    if (!startWorkerHolding([this, state = WorkerState()]() mutable { return workerStep(this, state); })) fadeAway();
}

void Rocket::active(float d, float radius) {
    blastRadius = radius;
    damage = d;
    schedule(schedule_selector(Rocket::boomStep));
    WorkerState blast;
    blast.phase = WorkerState::Phase::Collect;
    if (!startWorkerHolding([this, state = blast]() mutable { return workerStep(this, state); })) fadeAway();
}

// Serves fired rockets and booms alike, so it stops the steps of both. With those gone nothing is
// left to deal damage or remove the sprite, hence the closing RemoveSelf.
void Rocket::fadeAway() {
    engine::logWarning(kTag, "no worker for a rocket; it fades out without a blast");
    unschedule(schedule_selector(Rocket::motionLogic));
    unschedule(schedule_selector(Bullet::normalStep));
    unschedule(schedule_selector(Rocket::boomStep));
    if (engine::Sprite* mark = targetMark.get()) mark->removeFromParentAndCleanup(true);
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 0), engine::RemoveSelf::create()));
}

// --- the workers ------------------------------------------------------------------------------

// Flight: every 30 ms the distance left; arrived, the rocket stops, waits
// 16 ms and collects; the worker then holds the rocket 100 ms more.
engine::NextStep Rocket::workerStep(Rocket* r, WorkerState& st) {
    using Phase = WorkerState::Phase;
    // A break leaves only the switch, so the next phase runs in the same call; a return gives the
    // thread back until the next step is due.
    for (;;) {
        switch (st.phase) {
            case Phase::Start:
                st.start = r->publishedPosition();
                st.length = st.start.distance(r->targetPoint);
                st.phase = Phase::Fly;
                break;
            case Phase::Fly:
                // A rocket no longer alive still passes through the remaining phases, but
                // collectVictims then gathers nobody.
                if (!r->alive.load(std::memory_order_acquire)) {
                    st.phase = Phase::Arrive;
                    break;
                }
                r->startPause(st.pause, kPassMs);
                st.phase = Phase::FlyPause;
                break;
            case Phase::FlyPause: {
                engine::NextStep sleep;
                if (r->pauseGoesOn(st.pause, sleep)) return sleep;
                // Distance is measured from the start, not to the target, so overshooting is
                // noticed: with a length of 500 and 510 flown, left is -10 and the rocket stops.
                // At exactly 0 it flies on for another pause.
                const float left = st.length - st.start.distance(r->publishedPosition());
                r->remainingDistance.store(left, std::memory_order_relaxed);
                if (left < 0) {
                    r->setFlightVelocity(engine::Vec2());
                    st.phase = Phase::Arrive;
                } else {
                    st.phase = Phase::Fly;
                }
                break;
            }
            case Phase::Arrive:
                st.phase = Phase::Collect;
                return engine::NextStep::afterMs(kArriveWaitMs);
            case Phase::Collect:
                if (!r->collectVictims()) return engine::NextStep::afterMs(kRetryMs);
                st.phase = Phase::Hold;
                break;
            case Phase::Hold:
                st.phase = Phase::Done;
                return engine::NextStep::afterMs(kHoldMs);
            case Phase::Done:
                return engine::NextStep::end();
        }
    }
}

bool Rocket::collectVictims() {
    if (!alive.load(std::memory_order_acquire)) return true;
    // Does not wait for the lock: false makes the worker sleep for kRetryMs and try again, which
    // leaves its thread free meanwhile.
    if (!NPC::npcMutex.try_lock()) return false;
    const engine::Vec2 at = publishedPosition();
    for (NPC* npc : NPC::LivingNPCs)
        if (npc->checkBoomHit(at, blastRadius)) {
            npc->retain();  // let go on the main thread after the blast
            victims.push_back(npc);
        }
    NPC::npcMutex.unlock();
    // Must stay after the last change to victims. This release store pairs with the acquire loads
    // in motionLogic and boomStep, so a main thread that sees true also sees the complete list.
    exploded.store(true, std::memory_order_release);
    return true;
}

// --- the main thread -----------------------------------------------------------------------------

void Rocket::motionLogic(float) {
    velocity = flightVelocity();
    setPosition(getPosition() + velocity * static_cast<float>(LogicTimer::currentPassS));
    if (engine::Sprite* mark = targetMark.get())
        mark->setScale(remainingDistance.load(std::memory_order_relaxed) / kFieldHeight + 0.5f);
    // Adding the interval, rather than restarting from the current time, keeps the average rate of
    // puffs. After a long pass the trail catches up by one puff per pass.
    if (smokeTimer < LogicTimer::currentS) {
        smokeTimer += kSmokeEvery;
        if (engine::Node* parent = getParent())
            if (RSmoke* puff = RSmoke::create()) {
                puff->setPosition(getPosition());
                parent->addChild(puff, kSmokeZ);
            }
    }
    if (!exploded.load(std::memory_order_acquire)) return;

    unschedule(schedule_selector(Rocket::motionLogic));
    unschedule(schedule_selector(Bullet::normalStep));
    if (engine::Sprite* mark = targetMark.get()) mark->removeFromParentAndCleanup(true);
    setRotation(0);
    setScale(blastScale);
    stopAllActions();
    // Rolled once, so all victims of a blast share the same result.
    const bool critical = rollCritical();
    std::vector<NPC*> hit;
    // The list is emptied before the first strike; from here on this loop owns the references and
    // gives each one back.
    hit.swap(victims);
    for (NPC* npc : hit) {
        showDamageAt(strike(npc, 3, critical), critical ? 1 : 0, npc->getPosition());
        npc->release();
    }
    shoot->hit = 1;
    goOff(_effectNames[0]);
}

// Waits for the worker's list, then strikes. Unlike a fired rocket, a boom rolls no critical hit
// and leaves the pull's record alone.
void Rocket::boomStep(float) {
    if (!exploded.load(std::memory_order_acquire)) return;
    setRotation(0);
    std::vector<NPC*> hit;
    hit.swap(victims);
    for (NPC* npc : hit) {
        npc->hitKind = 3;
        showDamageAt(npc->getHitsByAI(damage, -1), 0, npc->getPosition());
        npc->release();
    }
    unschedule(schedule_selector(Rocket::boomStep));
    setScale(kBoomScale);
    goOff(_effectNames[1]);
}

// The common end of both kinds: shake, blast animation, sound. Without an animation the rocket is
// removed at once.
void Rocket::goOff(const char* sound) {
    worldShake();
    // Lower on the screen means further in front: y 137 gives depth 1000, y 400 gives 737.
    if (engine::Node* parent = getParent()) parent->reorderChild(this, static_cast<int>(kDepthBase - getPositionY()));
    if (engine::Random::randomInt(0, 1) == 1) setFlippedX(true);
    if (hitAnimation && !hitAnimation->getFrames().empty())
        runAction(engine::Sequence::create(engine::Animate::create(hitAnimation.get()), engine::RemoveSelf::create()));
    else
        removeFromParentAndCleanup(true);
    // Uses the argument alone, since the removal just above may have dropped the rocket's last
    // reference.
    PLAY_EFFECT(sound);
}
