// Sniper bullets' and rockets' workers against the main thread: a teardown
// with both in flight, enemies that leave while a sniper bullet or a rocket
// holds them, and a real-time battle of rockets, a barrage and sniper
// bullets against moving, dying enemies.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "WeaponFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "support/StageRoot.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/SniperBullet.h"
#include "weapons/SniperGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;
using Wall = std::chrono::steady_clock;

// Counts of the probes below not yet destroyed, destroyed, and destroyed
// off the main thread.
struct Counts {
    std::atomic<int> alive{0}, destroyed{0}, offMain{0};
    void reset() { alive = destroyed = offMain = 0; }
    void gone() {
        --alive;
        ++destroyed;
        if (!engine::isMainThread()) ++offMain;
    }
};
Counts rockets, snipers;

class ProbeRocket : public Rocket {
public:
    static ProbeRocket* create(engine::Animation* blast) { return finish(new (std::nothrow) ProbeRocket, nullptr, blast); }

protected:
    ProbeRocket() { ++rockets.alive; }
    ~ProbeRocket() override { rockets.gone(); }
};

class ProbeSniper : public SniperBullet {
public:
    static ProbeSniper* create() {
        ProbeSniper* b = finish(new (std::nothrow) ProbeSniper, nullptr, nullptr);
        shapeStreak(b);
        return b;
    }

protected:
    ProbeSniper() { ++snipers.alive; }
    ~ProbeSniper() override { snipers.gone(); }
};

// Workers that had to wait out their whole steps would take this long: a
// measuring step, the wait after arrival and the hold after collecting;
// sanitizer builds run several times slower and get room for that.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr long kTeardownLimitMs = 400;
#else
constexpr long kTeardownLimitMs = 30 + 16 + 100 + 10;
#endif

class RocketThreads : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        rockets.reset();
        snipers.reset();
        LogicTimer::setTimerAvailable(true);
        BattleRunningData::_most_power_b = 0;
    }
    void TearDown() override {
        LogicTimer::setTimerAvailable(false);
        LogicTimer::setLogicScale(1);
        WeaponFixture::TearDown();
    }
    // A probe rocket launched from `from` straight up at `up` px above it;
    // the maker's reference stays with the test's list.
    ProbeRocket* rocketUp(const Vec2& from, float up, float radius = 100) {
        ProbeRocket* r = ProbeRocket::create(RocketGun::_defult_boom.get());
        made.emplace_back(r);
        batch->addChild(r, RocketGun::kRocketZ);
        r->setPosition(from);
        r->active(50, 0, 1, from + Vec2(0, up), radius);
        return r;
    }
    ProbeSniper* sniperAt(const Vec2& from, float speed) {
        ProbeSniper* b = ProbeSniper::create();
        madeSnipers.emplace_back(b);
        batch->addChild(b, GUN::kBulletZ);
        b->setPosition(from);
        b->active(10, 0, speed);
        return b;
    }
    std::vector<engine::RefPtr<ProbeRocket>> made;
    std::vector<engine::RefPtr<ProbeSniper>> madeSnipers;
};

TEST_F(RocketThreads, ATeardownWithSniperBulletsAndRocketsInFlightEndsEveryWorkerAndFreesEachOnceOnTheMainThread) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    std::vector<TestEnemy*> enemies;
    for (int i = 0; i < 20; ++i) enemies.push_back(enemy(static_cast<float>(30 + i * 30), 1050, 1000));
    for (int i = 0; i < 40; ++i) {
        const Vec2 from(static_cast<float>(engine::Random::randomInt(0, 640)),
                        static_cast<float>(engine::Random::randomInt(100, 300)));
        rocketUp(from, 800);  // far: still flying at the teardown
        sniperAt(from, 60);
    }
    for (int i = 0; i < 6; ++i) realFrame();
    ASSERT_GT(engine::Clock::liveWorkers(), 0u);
    made.clear();  // the field's and the workers' references are the last
    madeSnipers.clear();

    const auto start = Wall::now();
    holdline_test::leaveStageRoot(world);
    while (engine::Clock::liveWorkers() > 0 && Wall::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now() - start);
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    EXPECT_LE(took.count(), kTeardownLimitMs);
    director()->mainLoop(0);  // the deferred deletes
    EXPECT_EQ(rockets.alive, 0);
    EXPECT_EQ(rockets.destroyed, 40);
    EXPECT_EQ(snipers.alive, 0);
    EXPECT_EQ(snipers.destroyed, 40);
    EXPECT_EQ(rockets.offMain + snipers.offMain, 0);
    EXPECT_EQ(effects("sfx_b_explode"), 0) << "no blast";
    EXPECT_EQ(TestEnemy::alive, 0);
    EXPECT_EQ(TestEnemy::destroyedOffMain, 0);
}

TEST_F(RocketThreads, AnEnemyThatLeavesWhileASniperBulletOrARocketHoldsItLivesUntilLetGoAndIsNotHurt) {
    // Run under AddressSanitizer: a use after the last release is a report.
    enum class Holder { SniperPending, RocketVictim };
    for (Holder holder : {Holder::SniperPending, Holder::RocketVictim}) {
        SCOPED_TRACE(static_cast<int>(holder));
        TestEnemy* e = enemy(320, 400, 100);
        frame();  // published
        if (holder == Holder::SniperPending) {
            ProbeSniper* b = sniperAt(Vec2(320, 380), 0);
            frame();  // found and handed over; applied in the next frame
            {
                std::lock_guard<std::mutex> lock(b->hitLock);
                ASSERT_EQ(b->pending.size(), 1u);
            }
        } else {
            ProbeRocket* r = rocketUp(Vec2(320, 390), 5);
            framesUntil([&] { return r->exploded.load(); }, 30);
            ASSERT_TRUE(r->exploded.load());
            ASSERT_EQ(r->victims.size(), 1u);
            ASSERT_EQ(r->getScale(), 1.f) << "the blast is dealt in the frame after the collection";
        }
        e->removeFromParentAndCleanup(true);
        ASSERT_EQ(TestEnemy::alive, 1) << "held by the bullet";
        {
            engine::RefPtr<TestEnemy> look(e);  // to read it after the hit
            frames(3);
            EXPECT_FLOAT_EQ(e->hp, 100) << "an enemy off the field takes nothing";
        }
        EXPECT_TRUE(NPC::killed_id.empty());
        made.clear();
        madeSnipers.clear();
        holdline_test::leaveStageRoot(world);
        settleWorkers();
        EXPECT_EQ(TestEnemy::alive, 0);
        EXPECT_EQ(rockets.alive + snipers.alive, 0);
        world = holdline_test::enterStageRoot();
        batch = GUN::createWorldBatch();
        world->addChild(batch);
    }
    EXPECT_EQ(TestEnemy::destroyedOffMain, 0);
}

TEST_F(RocketThreads, RealTimeRocketsABarrageAndSniperBulletsAgainstMovingDyingEnemiesAreClean) {
    // Run under ThreadSanitizer.
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    Bullet::_crity_chance = 30;
    engine::Node* holder = Rocket::createWorldHolder();
    world->addChild(holder);
    for (int i = 0; i < 80; ++i) walkingEnemy(300, 300, 1000);
    WeaponData rd = gunSlot(3, 120);
    rd.wAtk = 100;
    engine::RefPtr<RocketGun> launcher(RocketGun::create(rd));
    WeaponData sd = gunSlot(2);
    sd.wAtk = 100;
    sd.wNumber = 3;
    sd.wAngle = 10;
    engine::RefPtr<SniperGun> rifle(SniperGun::create(sd));
    RocketGun::RocketSkillOnce();
    size_t mostRockets = 0;
    for (int f = 0; f < 120; ++f) {
        GUN::_targetRotation = static_cast<float>((f % 60) * 2 - 60);
        GUN::aimPoint = GUN::getFirePoint() + Vec2(0, static_cast<float>(300 + (f % 7) * 80));
        if (f % 3 == 0) launcher->openFireType();
        if (f % 4 == 0) rifle->openFireType();
        realFrame();
        mostRockets = std::max(mostRockets, inBatch<Rocket>().size());
        // Killed ones come back; now and then one leaves without dying.
        while (TestEnemy::alive < 80) walkingEnemy(300, 300, 1000);
        if (f % 7 == 0) oneEnemyLeaves();
    }
    EXPECT_GT(mostRockets, 20u);
    EXPECT_GT(NPC::killed_id.size(), 10u);
    expectFieldGoesClean();
}

}  // namespace
