/*
 * Builds and clears the battle field that the weapon tests run on, and supplies the enemies,
 * bullets and table slots they place on it. SetUp registers the art before the guns load their
 * effects from it, then resets the class-wide state of guns, bullets and counters, which outlives
 * a single test, and only then puts the world and its batch on stage. TearDown goes the other way:
 * the stage is left first, the bullets' workers are given time to end, and only then does the
 * engine go. The counters kept by the test enemy and the probe bullet let tests see what was freed
 * and on which thread.
 */
#include "WeaponFixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/StageRoot.h"
#include "support/WeaponArt.h"
#include "support/WeaponWorld.h"
#include "weapons/MachineGun.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"
#include "weapons/SniperGun.h"
#include "weapons/WeaponController.h"

namespace weapon_test {

// --- the test enemy --------------------------------------------------------------

TestEnemy* TestEnemy::create(float x, float y, float hp, float w, float h) {
    auto* e = new (std::nothrow) TestEnemy;
    if (!e) return nullptr;
    e->hp = hp;
    e->halfW = w / 2;
    e->halfH = h / 2;
    if (!engine::finishCreate(e, e->init())) return nullptr;
    e->setPosition(x, y);
    // The step is a member of TestEnemy stored as a member pointer of NPC. That holds because the
    // object it is called on really is a TestEnemy.
    e->stepFunc = static_cast<NPC::StepFunc>(&TestEnemy::walkStep);
    return e;
}

TestEnemy::~TestEnemy() {
    --alive;
    if (!engine::isMainThread()) ++destroyedOffMain;
}

// Tests against the published position, not the node's live one, so a walk since the last
// publishing is not seen. Edges count as inside: at x 320 with half width 20, both 300 and 340
// hit. An enemy not yet published can't be hit.
bool TestEnemy::checkBullethit(const engine::Vec2& p) {
    return hitView.published && std::fabs(p.x - hitView.position.x) <= halfW &&
           std::fabs(p.y - hitView.position.y) <= halfH;
}

// Leaving the parent can drop the last reference, so a test that reads the enemy after its death
// must retain it first.
void TestEnemy::goDeath() { removeFromParentAndCleanup(true); }

void TestEnemy::walkStep(float passS) { setPosition(getPosition() + walk * passS); }

// --- probes ------------------------------------------------------------------------

ProbeBullet* ProbeBullet::create(engine::SpriteFrame* frame, engine::Animation* hit) {
    return finish(new (std::nothrow) ProbeBullet, frame, hit);
}

ProbeBullet::~ProbeBullet() {
    --alive;
    ++destroyed;
    if (!engine::isMainThread()) ++destroyedOffMain;
}

// Keeps the angle and makes no bullet, so a spread can be checked without anything flying.
void FanGun::gunFire(float, float, float angle, const std::shared_ptr<GunShoot>&, const engine::Vec2&) { angles.push_back(angle); }

// The time is noted before the base pull runs, so it is on record by the time a pellet of that
// pull reaches gunFire.
void FanGun::openFireType() {
    pullTimes.push_back(LogicTimer::currentLogic);
    GUN::openFireType();
}

WeaponData machineGunSlot() {
    WeaponData d;
    d.type = 0;
    d.nameId = 101;
    d.enabled = true;
    d.wAtk = 10;
    d.wNumber = 1;
    // 600 pulls a minute is one every 0.1 s, or six frames at 60 a second.
    d.wRate = 600;
    d.wAngle = 0;
    d.hotAdd = 0;
    d.hotCd = 0;
    d.hotTime = 2;
    d.gunFrame = "weapon_101_1.png";
    d.fireName = "fire_m_0";
    d.sfxName = "sfx_fire_0";
    d.bulletName = "bullet_m_0";
    return d;
}

WeaponData gunSlot(int type, float range) {
    static const char* const keys[][3] = {{"fire_m_0", "bullet_m_0", "weapon_101_1.png"},
                                          {"fire_s_0", "bullet_s_0", "weapon_201_1.png"},
                                          {"fire_r_0", "bullet_r_0", "weapon_301_1.png"},
                                          {"fire_b_0", "bullet_b_0", "weapon_401_1.png"}};
    WeaponData d = machineGunSlot();
    // A type outside the key table is turned away before it can index it; the caller gets the
    // plain machine gun slot, and range is dropped.
    if (type < 0 || type > 3) return d;
    d.type = type;
    d.nameId = type == 0 ? 101 : 100 * type + 101;
    d.fireName = keys[type][0];
    d.bulletName = keys[type][1];
    d.gunFrame = keys[type][2];
    d.wAoe = range;
    return d;
}

// --- the fixture -------------------------------------------------------------------

void WeaponFixture::SetUp() {
    EngineFixture::SetUp();
    // The caches go before the art is added, so no frame left by an earlier test can stand in for
    // one of this test's.
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::getInstance()->reset();
    // A fixed seed makes the random draws start from the same point in every test.
    engine::Random::seed(26);
    engine::Texture2D* art = holdline_test::addWeaponWorld(kDigitW, kCritDigitW);
    holdline_test::addFrame(art, kBody, 56, 56);
    // The gun frames are registered under the names gunSlot gives out, so the two can't drift
    // apart.
    for (int type = 0; type <= 3; ++type) holdline_test::addFrame(art, gunSlot(type).gunFrame, 24, 72);
    MachineGun::preloadEffects();
    SniperGun::preloadEffects();
    ShotGun::preloadEffects();
    RocketGun::preloadEffects();
    holdline_test::freshBattleData();
    GUN::clearGunShoot();
    GUN::_targetRotation = 0;
    GUN::_on_over_hot = &GUN::emptyOverHot;
    GUN::_on_touch_reload = &GUN::emptyTouchReload;
    // Class-wide, so each test starts from 30; tests that need exact damage set it to 0
    // themselves.
    Bullet::_crity_chance = 30;
    WeaponController::setPerson(kBody);
    TestEnemy::alive = 0;
    TestEnemy::destroyedOffMain = 0;
    ProbeBullet::alive = 0;
    ProbeBullet::destroyed = 0;
    ProbeBullet::destroyedOffMain = 0;
    world = holdline_test::enterStageRoot();
    batch = GUN::createWorldBatch();
    world->addChild(batch);
}

void WeaponFixture::TearDown() {
    holdline_test::leaveStageRoot(world);
    settleWorkers();
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u) << "a bullet's worker outlived the field";
    // The handle is class-wide too, and must not point at this test's batch once the engine is
    // gone.
    GUN::worldBatch = engine::NodeHandle<engine::Node>();
    EngineFixture::TearDown();
    // The class-wide art lets its texture go while the engine still stands.
    holdline_test::dropWeaponArt();
    NPC::_textureBIG.reset();
    // A test may have switched to real time; the next one counts on stepped frames.
    engine::Clock::setMode(engine::Clock::Mode::Stepped);
}

// Both waits have a limit, 20 stepped frames or about 2 s of real sleep, so a worker that never
// ends shows up as a failed check in the caller and not as a hang. After real sleep one loop of
// zero length gives the main thread a turn without moving the battle on.
void WeaponFixture::settleWorkers() {
    if (engine::Clock::getMode() == engine::Clock::Mode::Stepped) {
        for (int i = 0; i < 20 && engine::Clock::liveWorkers() > 0; ++i) director()->mainLoop(1.f / 60.f);
    } else {
        for (int i = 0; i < 2000 && engine::Clock::liveWorkers() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        director()->mainLoop(0);
    }
}

void WeaponFixture::realFrame() {
    // Taken before the frame, so the frame's own cost counts: after 5 ms of work about 11.7 ms are
    // slept, and after more than 16.7 ms none.
    const auto start = std::chrono::steady_clock::now();
    frame();
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

TestEnemy* WeaponFixture::walkingEnemy(float hp, int yLow, int yHigh) {
    TestEnemy* e = enemy(static_cast<float>(engine::Random::randomInt(60, 580)),
                         static_cast<float>(engine::Random::randomInt(yLow, yHigh)), hp);
    e->walk = engine::Vec2(static_cast<float>(engine::Random::randomInt(-30, 30)),
                           -static_cast<float>(engine::Random::randomInt(20, 80)));
    return e;
}

void WeaponFixture::oneEnemyLeaves() {
    for (engine::Node* n : world->getChildren())
        if (auto* e = dynamic_cast<TestEnemy*>(n)) {
            e->removeFromParentAndCleanup(true);
            // Returning at once also keeps the loop from going on over a child list the removal
            // has changed.
            return;
        }
}

void WeaponFixture::expectFieldGoesClean() {
    holdline_test::leaveStageRoot(world);
    settleWorkers();
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    // One more loop before counting, so releases left to the main thread can run first.
    director()->mainLoop(0);
    EXPECT_EQ(TestEnemy::alive, 0);
    EXPECT_EQ(TestEnemy::destroyedOffMain, 0);
}

// The enemy is not published here, so bullets can't hit it until NPC::publishHitViews has run.
TestEnemy* WeaponFixture::enemy(float x, float y, float hp) {
    TestEnemy* e = TestEnemy::create(x, y, hp);
    world->addChild(e);
    return e;
}

WeaponController* WeaponFixture::placeController() {
    WeaponController* controller = WeaponController::create();
    controller->setPosition(GUN::kPivotX, GUN::kPivotY);
    world->addChild(controller);
    controller->active();
    return controller;
}

ProbeBullet* WeaponFixture::bulletAt(const engine::Vec2& p, float damage, const engine::Vec2& velocity) {
    // The frame and hit animation come from the machine gun's registries, so this works only after
    // the effects are loaded in SetUp.
    ProbeBullet* b = ProbeBullet::create(MachineGun::bulletFrames["bullet_m_0"].get(),
                                         MachineGun::effectAnimations["bullet_m_0"].get());
    b->weaponId = 101;
    batch->addChild(b, GUN::kBulletZ);
    b->setPosition(p);
    b->active(damage, velocity.x, velocity.y);
    return b;
}

// Tries seeds from 1 upward until the first draw matches. The roll must lie in 0 to 99, or no seed
// fits and the loop never ends.
void WeaponFixture::seedForRoll(int roll) {
    for (uint32_t s = 1;; ++s) {
        engine::Random::seed(s);
        if (engine::Random::randomInt(0, 99) == roll) {
            // The trial draw used up the roll, so the same seed is set again to make it the next
            // one.
            engine::Random::seed(s);
            return;
        }
    }
}

void WeaponFixture::touch(int phase, int id, float x, float y) {
    engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 p(x, y);
    // Phase 0 begins a touch, 1 moves it and any other value ends it; down, move and up pass 0, 1
    // and 2.
    if (phase == 0)
        d->touchBegan(id, p);
    else if (phase == 1)
        d->touchMoved(id, p);
    else
        d->touchEnded(id, p);
}

}  // namespace weapon_test
