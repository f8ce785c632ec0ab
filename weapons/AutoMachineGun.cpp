/*
 * Runs a gunner that wanders, picks enemies and shoots by itself, split between a step worker and
 * the frame step. The worker naps, searches the living enemies under npcMutex and leaves its
 * result in the atomics aimAngle and hasTarget. motionStep turns the gun towards that angle,
 * publishes the pivot the worker measures from, and fires once the gun is nearly on aim. preload
 * fills the shared art and belongs before the first create. Clearing running ends the worker,
 * whose own reference keeps the gunner alive until then.
 */
#include "weapons/AutoMachineGun.h"

#include <algorithm>
#include <cmath>

#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPC.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Bullet.h"
#include "weapons/BulletAI.h"
#include "weapons/SniperBulletAI.h"
#include "weapons/WorkerHeldRef.h"

namespace {
constexpr const char* kTag = "weapons";
constexpr float kTan30 = 0.5773502691896182f;
constexpr double kHalfPi = 1.57079632679;
constexpr double kDegrees = 57.29577951326093;
constexpr float kLowest = 160;
constexpr int kCeilingLow = 900, kCeilingHigh = 1100;
constexpr float kRecoilY = 38, kRecoilTime = 0.08f;
constexpr float kLeaveTime = 0.4f, kPopTime = 0.2f;

engine::Animation* cachedAnimation(const char* name) { return engine::AnimationCache::getInstance()->getAnimation(name); }
engine::SpriteFrame* cachedFrame(const char* name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}
}  // namespace

engine::RefPtr<engine::SpriteFrame> AutoMachineGun::_body_frame;
engine::RefPtr<engine::SpriteFrame> AutoMachineGun::_gun_frame;
engine::RefPtr<engine::SpriteFrame> AutoMachineGun::bulletFrame;
engine::RefPtr<engine::Animation> AutoMachineGun::effectAnimation;
engine::RefPtr<engine::Animation> AutoMachineGun::fireAnimation;
// These hide the base's statics of the same names, so setUp has to be handed the frames: inside
// AutoMachineGun the plain names mean the plain gunner's art.
engine::RefPtr<engine::SpriteFrame> AutoSuperMachineGun::_body_frame;
engine::RefPtr<engine::SpriteFrame> AutoSuperMachineGun::_gun_frame;
engine::RefPtr<engine::Animation> AutoSuperMachineGun::bulletAnimation;
engine::RefPtr<engine::Animation> AutoSuperMachineGun::fireAnimation;
// In the gunner's own space; the point from which target angles are measured.
const engine::Vec2 AutoMachineGun::kPivot(0, 41);
// In the gun sprite's space, so it swings round with the barrel.
const engine::Vec2 AutoMachineGun::kMuzzle(24, 78);

// --- art ------------------------------------------------------------------------------

void AutoMachineGun::preload() {
    _body_frame = cachedFrame("game_play_npc.png");
    _gun_frame = cachedFrame("game_play_npc_gun.png");
    bulletFrame = cachedFrame("bullet_m_ai.png");
    effectAnimation = cachedAnimation("weapon_bullet_hit_0");
    fireAnimation = cachedAnimation("fire_m_0");
    AutoSuperMachineGun::preload();
}

void AutoSuperMachineGun::preload() {
    _body_frame = cachedFrame("game_play_npc_1.png");
    _gun_frame = cachedFrame("game_play_npc_gun_1.png");
    bulletAnimation = cachedAnimation("bullet_r_npc");
    fireAnimation = cachedAnimation("fire_r_1");
}

// --- the count, shared with the worker ------------------------------------------------------

void AutoMachineGun::retainAction() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }

// The scene's side and the worker both hold references, hence the atomic count. The gunner is
// destroyed here only when releaseLeavesTheMaker returns true.
void AutoMachineGun::releaseAction() {
    if (releaseLeavesTheMaker(_referenceCount, _destroying, "gunner")) engine::Ref::destroy(this);
}

AutoMachineGun::~AutoMachineGun() { running.store(false, std::memory_order_release); }

// --- set-up -------------------------------------------------------------------------------

AutoMachineGun* AutoMachineGun::create() { return make<AutoMachineGun>(); }

bool AutoMachineGun::init() { return setUp(_body_frame.get(), _gun_frame.get()); }

// Shared by the gunner kinds, which differ in the frames they pass. A null frame gives an empty
// sprite instead of a failure, so the motion code can rely on bodyNode and gunSprite.
bool AutoMachineGun::setUp(engine::SpriteFrame* body, engine::SpriteFrame* gun) {
    // The gunner itself draws nothing.
    if (!initWithTexture(body ? body->getTexture() : nullptr, engine::Rect(), false)) return false;
    // Has to be true before activeAI below, which starts nothing while a worker counts as busy.
    workerIdle.store(true, std::memory_order_release);
    aimAngle.store(0, std::memory_order_relaxed);
    weaponId = -1;

    engine::Sprite* bodySprite = body ? engine::Sprite::createWithSpriteFrame(body) : engine::Sprite::create();
    gunSprite = gun ? engine::Sprite::createWithSpriteFrame(gun) : engine::Sprite::create();
    if (!bodySprite || !gunSprite) return false;
    bodyNode = bodySprite;
    bodySprite->setPosition(0, kBodyY);
    addChild(bodySprite, 2);
    gunSprite->setAnchorPoint(engine::Vec2(0.5f, 0.4f));
    gunSprite->setPosition(0, kBodyY);
    addChild(gunSprite, 1);

    wanderSpeed = kWander * static_cast<float>(engine::Random::randomInt(-1, 1));
    schedule(schedule_selector(AutoMachineGun::motionStep));
    hasTarget.store(false, std::memory_order_release);
    // Lets the first shot go as soon as the gun is on aim.
    nextFireTime = 0;
    GUN::fireAnimation = AutoMachineGun::fireAnimation;

    setScale(0);
    runAction(engine::ScaleTo::create(kPopTime, 1));
    activeAI();
    fireSound = "sfx_fire_npc";
    return true;
}

bool AutoNormalMachineGun::init() {
    if (!AutoMachineGun::init()) return false;
    fireInterval = kInterval;
    lifeElapsed = 0;
    lifetime = kSummonLife;
    // One fifteenth of the power, at least 6: a power of 150 gives 10, while 60 would give 4 and
    // is raised to 6.
    summonDamage = std::max(6.f, BattleRunningData::_most_power_m / 15);
    return true;
}

bool AutoSuperMachineGun::init() {
    if (!setUp(_body_frame.get(), _gun_frame.get())) return false;
    // Comes after setUp, which has just put the plain gunner's animation here.
    GUN::fireAnimation = AutoSuperMachineGun::fireAnimation;
    fireInterval = kInterval;
    lifeElapsed = 0;
    lifetime = kSummonLife;
    // One fifth of the power, at least 150: a power of 1000 gives 200, while 500 would give 100
    // and is raised to 150.
    summonDamage = std::max(150.f, BattleRunningData::_most_power_r / 5);
    return true;
}

// Also sets the limits of the wandering, kHalfRange to each side. A bare setPosition would leave
// the old limits, and the gunner would drift back towards them.
void AutoMachineGun::setPositionCenter(const engine::Vec2& p) {
    setPosition(p);
    leftBound = p.x - kHalfRange;
    rightBound = p.x + kHalfRange;
}

// For a plain gunner, whose init sets neither value; the summoned kinds set their interval and
// summonDamage in init.
void AutoMachineGun::setForce(float interval, float damage) {
    fireInterval = interval;
    fireDamage = damage;
}

engine::Vec2 AutoMachineGun::pivot() const { return Bullet::unpackPoint(_pivot.load(std::memory_order_acquire)); }

// --- the worker ---------------------------------------------------------------------------

void AutoMachineGun::activeAI() {
    if (!workerIdle.load(std::memory_order_acquire)) return;
    workerIdle.store(false, std::memory_order_release);
    running.store(true, std::memory_order_release);
    // Taken before the start, because the worker may run, and even finish, before startStepWorker
    // returns.
    retain();  // the worker's
    if (engine::startStepWorker([this, state = AiState()]() mutable { return aiStep(state); })) return;
    engine::logWarning(kTag, "no worker for a gunner; it stays idle");
    // Undoes the steps above, including the worker's reference. The gunner still wanders, but
    // without searches hasTarget stays false and it does not fire.
    running.store(false, std::memory_order_release);
    workerIdle.store(true, std::memory_order_release);
    release();
}

// A state machine that runs until it has to wait and then returns the delay to its next step. The
// state lives in the worker's closure, so it survives between steps. After the first wait it
// circles through Round, Naps and Search. A gunner closed during the first wait falls through Pick
// to Round, which ends the worker.
engine::NextStep AutoMachineGun::aiStep(AiState& st) {
    using Phase = AiState::Phase;
    for (;;) {
        const bool run = running.load(std::memory_order_acquire);
        switch (st.phase) {
            case Phase::FirstWait:
                // In naps, so a gunner closed early lets go soon.
                if (st.waited < kFirstWaitMs && run) {
                    const int nap = std::min(kNapMs, kFirstWaitMs - st.waited);
                    st.waited += nap;
                    return engine::NextStep::afterMs(nap);
                }
                st.phase = Phase::Pick;
                break;
            case Phase::Pick:
                // Only a first guess; aiSearchfirst draws again when the list is shorter.
                st.index = engine::Random::randomInt(0, 5);
                st.phase = Phase::Round;
                break;
            case Phase::Round:
                if (!run) return endWorker();
                // Round's own nap is the first, so kNaps naps pass between two searches.
                st.naps = 1;
                st.phase = Phase::Naps;
                return engine::NextStep::afterMs(kNapMs);
            case Phase::Naps:
                if (!run) return endWorker();
                if (st.naps < kNaps) {
                    ++st.naps;
                    return engine::NextStep::afterMs(kNapMs);
                }
                st.phase = Phase::Search;
                break;
            case Phase::Search:
                // The list was locked elsewhere, so only the search is tried again after kBusyMs,
                // without the full round of naps. A closed gunner goes on to Round and ends there.
                if (!aiSearch(st.index) && running.load(std::memory_order_acquire))
                    return engine::NextStep::afterMs(kBusyMs);
                st.phase = Phase::Round;
                break;
        }
    }
}

engine::NextStep AutoMachineGun::endWorker() {
    workerIdle.store(true, std::memory_order_release);
    hasTarget.store(false, std::memory_order_release);
    // Nothing of the gunner may be touched after this, so the flags are stored first.
    release();  // may be the last: then the gunner is deleted
    return engine::NextStep::end();
}

bool AutoMachineGun::aiSearch(int& index) {
    // Does not wait for the lock, so a busy list never holds up the worker. The last aim and
    // hasTarget stay as they were.
    if (!NPC::npcMutex.try_lock()) return false;
    if (aiSearchfirst(index))
        confirmShoot(index);
    else
        hasTarget.store(false, std::memory_order_release);
    NPC::npcMutex.unlock();
    searches.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool AutoMachineGun::aiSearchfirst(int& index) {
    const int n = static_cast<int>(std::min<size_t>(NPC::LivingNPCs.size(), 0x7fffffff));
    if (n == 0) return false;
    // Keeps the current index in 96 of 97 searches while it is in range, so the gunner tends to
    // stay on one enemy.
    if (engine::Random::randomInt(0, 96) != 0 && index <= n - 1 && index >= 0) return true;
    // The nested draws favour the front of the list. With 10 enemies the inner draw may give 6,
    // the next one from 0 to 6 may give 3, and the index then lies between 0 and 3.
    index = engine::Random::randomInt(0, engine::Random::randomInt(0, engine::Random::randomInt(0, n - 1)));
    return true;
}

// Needs npcMutex, which aiSearch holds, because it uses raw pointers from the list. The index goes
// back to the worker's state, so the next search starts from the enemy chosen here.
void AutoMachineGun::confirmShoot(int& index) {
    const int n = static_cast<int>(std::min<size_t>(NPC::LivingNPCs.size(), 0x7fffffff));
    const int tries = engine::Random::randomInt(2, 10);
    const engine::Vec2 from = pivot();
    for (int t = 0; t < tries && n > 0; ++t) {
        if (index < 0 || index >= n) index = 0;
        NPC* e = NPC::LivingNPCs[static_cast<size_t>(index)];
        const engine::Vec2 at = e->viewPosition();
        // The upper limit is drawn anew for each try: an enemy at y 1000 is refused about half the
        // time, one above 1100 every time.
        const bool rejected = e->isFriendly() || !e->hitView.published || at.y < kLowest ||
                              at.y > static_cast<float>(engine::Random::randomInt(kCeilingLow, kCeilingHigh));
        if (!rejected) {
            // An enemy straight above divides by zero, which in floating point gives an infinite
            // slope and so an aim of 0.
            const double s = (static_cast<double>(at.y) - from.y) / (static_cast<double>(at.x) - from.x);
            if (s > kTan30) {
                // Turns the slope into degrees clockwise from straight up: slope 1 gives 45, and
                // slope -1 in the branch below gives -45.
                aimAngle.store(static_cast<float>((kHalfPi - std::atan(s)) * kDegrees), std::memory_order_relaxed);
                hasTarget.store(true, std::memory_order_release);
                return;
            }
            if (s < -kTan30) {
                aimAngle.store(static_cast<float>(-(std::atan(s) + kHalfPi) * kDegrees), std::memory_order_relaxed);
                hasTarget.store(true, std::memory_order_release);
                return;
            }
        }
        index = engine::Random::randomInt(0, engine::Random::randomInt(0, n - 1));
    }
    hasTarget.store(false, std::memory_order_release);
}

// --- every frame ----------------------------------------------------------------------------

void AutoMachineGun::motionStep(float) {
    // Battle time, not the dt passed in, drives the wandering and the turning.
    const float t = LogicTimer::getCurrentPassS();
    setPositionX(getPositionX() + wanderSpeed * t);
    const float x = getPositionX();
    // Outside a limit the draw allows only standing still or heading back. It is repeated each
    // frame until the gunner is inside again, where a new direction comes up about once in 61
    // frames.
    if (x < leftBound)
        wanderSpeed = kWander * static_cast<float>(engine::Random::randomInt(0, 1));
    else if (x > rightBound)
        wanderSpeed = kWander * static_cast<float>(engine::Random::randomInt(-1, 0));
    else if (engine::Random::randomInt(0, 60) == 0)
        wanderSpeed = kWander * static_cast<float>(engine::Random::randomInt(-1, 1));

    const float r = gunSprite->getRotation();
    const float diff = aimAngle.load(std::memory_order_relaxed) - r;
    // Turns by a share of the remaining angle, fast at first and then slower. If kTurnRate * t is
    // 0.1, a gap of 40 degrees closes by 4 in this frame.
    gunSprite->setRotation(r + kTurnRate * t * diff);

    engine::Vec2 p = convertToWorldSpace(kPivot);
    if (engine::Node* batch = worldBatch.get()) p = batch->convertToNodeSpace(p);
    // Both coordinates go into one atomic value, so the worker cannot pair the x of one frame with
    // the y of another. Done before the return below, since a search needs the pivot to find a
    // first target.
    _pivot.store(Bullet::packPoint(p), std::memory_order_release);

    if (!hasTarget.load(std::memory_order_acquire)) {
        // The gun starts to swing back to its resting angle in the next frame.
        aimAngle.store(kIdleAim, std::memory_order_relaxed);
        return;
    }
    // diff is the gap before this frame's turn, and the shot leaves along the gun's actual
    // rotation, so it may be off the aim by up to kFireWithin degrees.
    if (diff > -kFireWithin && diff < kFireWithin && nextFireTime < LogicTimer::currentS) fire();
}

void AutoMachineGun::fire() {
    // The body jumps to the recoil height and glides back within 0.08 s.
    bodyNode->setPositionY(kRecoilY);
    bodyNode->runAction(engine::MoveTo::create(kRecoilTime, engine::Vec2(0, kBodyY)));
    PLAY_EFFECT(fireSound);
    nextFireTime = LogicTimer::currentS + fireInterval;
    ++shots;

    const float theta = gunSprite->getRotation();
    const float rad = theta * static_cast<float>(M_PI / 180.0);
    const float speed = bulletSpeed();
    engine::Node* batch = worldBatch.get();
    if (!batch) return;
    const engine::Vec2 muzzle = batch->convertToNodeSpace(gunSprite->convertToWorldSpace(kMuzzle));
    Bullet* b = newBullet();
    if (placeBullet(b, b ? b->shoot : nullptr, theta, muzzle, false, kBulletZ)) {
        // Angle 0 is straight up, so sine gives x and cosine gives y: at 30 degrees the shot has
        // half its speed to the right and about 0.87 of it upwards.
        b->active(shotDamage(), speed * std::sin(rad), speed * std::cos(rad));
        // Comes after active, so normalStep stays off even if active schedules it.
        b->unschedule(schedule_selector(Bullet::normalStep));
    }
    showFlash(muzzle, theta, kFlashZ);
}

Bullet* AutoMachineGun::newBullet() { return BulletAI::create(bulletFrame.get(), effectAnimation.get()); }

Bullet* AutoSuperMachineGun::newBullet() { return SniperBulletAI::create(bulletAnimation.get()); }

void AutoMachineGun::lifeStep(float passS) {
    // Tested before adding, so the gunner leaves on the step after its age has passed lifetime.
    if (lifeElapsed > lifetime)
        closeAI();
    else
        lifeElapsed += passS;
}

void AutoNormalMachineGun::motionStep(float dt) {
    AutoMachineGun::motionStep(dt);
    lifeStep(LogicTimer::getCurrentPassS());
}

void AutoSuperMachineGun::motionStep(float dt) {
    AutoMachineGun::motionStep(dt);
    lifeStep(LogicTimer::getCurrentPassS());
}

// --- leaving -----------------------------------------------------------------------------------

void AutoMachineGun::closeAI() {
    // The worker sees this at its next check and gives up its reference; it is not waited for
    // here.
    running.store(false, std::memory_order_release);
    // Without this, motionStep would go on turning the gun against the rotation started below.
    unschedule(schedule_selector(AutoMachineGun::motionStep));
    // A second call must not start the leaving actions again.
    if (_closing) return;
    _closing = true;
    const float turn = engine::Random::randomInt(0, 1) == 1 ? -90.f : 90.f;
    gunSprite->runAction(engine::Spawn::create(engine::EaseSineIn::create(engine::RotateTo::create(kLeaveTime, turn)),
                                               engine::EaseSineIn::create(engine::MoveBy::create(kLeaveTime, engine::Vec2(0, -40)))));
    bodyNode->runAction(engine::Spawn::create(engine::EaseSineIn::create(engine::FadeTo::create(kLeaveTime, 0)),
                                              engine::EaseSineIn::create(engine::MoveBy::create(kLeaveTime, engine::Vec2(0, 160)))));
    // Waits as long as the gun's fall and the body's fade take, then removes the gunner.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLeaveTime), engine::RemoveSelf::create()));
}

void AutoMachineGun::onExit() {
    // Also ends the worker of a gunner removed without closeAI, for example together with its
    // scene; otherwise the worker's reference would keep it alive and searching.
    running.store(false, std::memory_order_release);
    GUN::onExit();
}
