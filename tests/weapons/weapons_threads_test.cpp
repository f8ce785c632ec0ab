// Bullets' workers against the main thread: a teardown with bullets in
// flight, enemies that go while a bullet holds their record, a real-time
// stress of many bullets against moving, dying enemies, and a stepped run
// that gives the same hits every time.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "WeaponFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "support/StageRoot.h"
#include "weapons/MachineGun.h"
#include "weapons/WeaponController.h"

namespace {

using namespace weapon_test;
using engine::Vec2;
using Wall = std::chrono::steady_clock;

class BulletThreads : public WeaponFixture {
protected:
    // A new empty field, the old one torn down and its workers gone.
    void freshField() {
        holdline_test::leaveStageRoot(world);
        settleWorkers();
        ASSERT_EQ(engine::Clock::liveWorkers(), 0u);
        NPC::clearEnemyCount();
        GUN::clearGunShoot();
        LogicTimer::clearTimer();
        engine::Clock::reset();
        world = holdline_test::enterStageRoot();
        batch = GUN::createWorldBatch();
        world->addChild(batch);
    }
    // One real-time frame: the frame, then the rest of 1/60 s asleep.
    void realFrame() {
        const auto start = Wall::now();
        frame();
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    MachineGun* firingGun(int pellets, float spread, float rate) {
        WeaponController* controller = placeController();
        WeaponData d = machineGunSlot();
        d.wNumber = pellets;
        d.wAngle = spread;
        d.wRate = rate;
        MachineGun* gun = MachineGun::create(d);
        controller->pushWeapon(gun);
        down(0, 320, 900);
        return gun;
    }
};

// A teardown with bullets in flight: the test waits for what it checks,
// every worker gone, and only gives up (failing) after a time no loaded
// machine reaches, so a slow machine makes it slower, never red.
TEST_F(BulletThreads, AfterATeardownEveryWorkerEndsAndEveryBulletGoesOnceOnTheMainThread) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    TestEnemy* far = enemy(320, 1100);
    far->halfW = 1;  // hardly ever hit
    for (int i = 0; i < 80; ++i)
        bulletAt(Vec2(static_cast<float>(engine::Random::randomInt(0, 640)),
                      static_cast<float>(engine::Random::randomInt(100, 600))),
                 1, Vec2(0, 60));
    for (int i = 0; i < 6; ++i) realFrame();
    ASSERT_GT(engine::Clock::liveWorkers(), 0u);

    const auto start = Wall::now();
    holdline_test::leaveStageRoot(world);
    while (engine::Clock::liveWorkers() > 0 && Wall::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_EQ(engine::Clock::liveWorkers(), 0u) << "every worker noticed its stopped bullet and ended";
    director()->mainLoop(0);  // the deferred deletes
    EXPECT_EQ(ProbeBullet::alive, 0);
    EXPECT_EQ(ProbeBullet::destroyed, 80);
    EXPECT_EQ(ProbeBullet::destroyedOffMain, 0);
}

TEST_F(BulletThreads, AnEnemyThatGoesWhileRecordedIsNeverTouchedAfterItsLastRelease) {
    // Run under AddressSanitizer: a use after the last release is a report.
    enum class Goes { EnemyLeavesTheField, BulletLeavesTheField, BothLeave };
    for (Goes goes : {Goes::EnemyLeavesTheField, Goes::BulletLeavesTheField, Goes::BothLeave}) {
        SCOPED_TRACE(static_cast<int>(goes));
        freshField();
        TestEnemy* e = enemy(320, 500);
        ProbeBullet* b = bulletAt(Vec2(320, 500));
        frame();  // published and recorded
        ASSERT_EQ(b->hitNpc.load(), e);
        if (goes != Goes::BulletLeavesTheField) e->removeFromParentAndCleanup(true);
        if (goes != Goes::EnemyLeavesTheField) b->removeFromParentAndCleanup(true);
        frames(3);
        if (goes == Goes::BulletLeavesTheField) {
            EXPECT_EQ(TestEnemy::alive, 1) << "the field still holds the enemy";
            EXPECT_EQ(e->hp, 100) << "a bullet that left hits nothing";
            e->removeFromParentAndCleanup(true);
        }
        frames(20);  // the hit effect has played
        EXPECT_EQ(TestEnemy::alive, 0);
        EXPECT_EQ(ProbeBullet::alive, 0);
    }
    EXPECT_EQ(TestEnemy::destroyedOffMain, 0);
    EXPECT_EQ(ProbeBullet::destroyedOffMain, 0);
}

TEST_F(BulletThreads, HundredsOfRealTimeBulletsAgainstMovingDyingEnemiesAreClean) {
    // Run under ThreadSanitizer.
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    Bullet::_crity_chance = 30;
    std::vector<TestEnemy*> living;
    auto spawn = [&] {
        TestEnemy* e = enemy(static_cast<float>(engine::Random::randomInt(60, 580)),
                             static_cast<float>(engine::Random::randomInt(500, 1100)), 25);
        e->walk = Vec2(static_cast<float>(engine::Random::randomInt(-30, 30)),
                       -static_cast<float>(engine::Random::randomInt(20, 80)));
    };
    for (int i = 0; i < 120; ++i) spawn();
    firingGun(6, 25, 3600);
    size_t mostInFlight = 0;
    for (int f = 0; f < 90; ++f) {
        GUN::_targetRotation = static_cast<float>((f % 60) * 2 - 60);
        realFrame();
        mostInFlight = std::max(mostInFlight, inBatch<Bullet>().size());
        // Killed ones come back; now and then one leaves without dying.
        while (TestEnemy::alive < 120) spawn();
        if (f % 5 == 0)
            for (engine::Node* n : world->getChildren())
                if (auto* e = dynamic_cast<TestEnemy*>(n)) {
                    e->removeFromParentAndCleanup(true);
                    break;
                }
    }
    EXPECT_GT(mostInFlight, 100u);
    EXPECT_GT(NPC::killed_id.size(), 20u);
    holdline_test::leaveStageRoot(world);
    settleWorkers();
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    director()->mainLoop(0);
    EXPECT_EQ(TestEnemy::alive, 0);
    EXPECT_EQ(TestEnemy::destroyedOffMain, 0);
}

TEST_F(BulletThreads, ASteppedRunOfTheSameScriptGivesTheSameHitsTwice) {
    auto run = [&] {
        freshField();
        engine::Random::seed(7);
        std::vector<TestEnemy*> enemies;
        for (int i = 0; i < 30; ++i) {
            TestEnemy* e = enemy(static_cast<float>(40 + (i % 10) * 60), static_cast<float>(500 + (i / 10) * 150), 30);
            e->enemyId = i;
            e->walk = Vec2(static_cast<float>((i % 3) - 1) * 20, -40);
        }
        firingGun(3, 8, 900);
        std::vector<std::pair<int, size_t>> kills;  // frame, kills so far
        for (int f = 0; f < 150; ++f) {
            GUN::_targetRotation = static_cast<float>((f % 40) * 3 - 60);
            frame();
            if (kills.empty() || kills.back().second != NPC::killed_id.size())
                kills.emplace_back(f, NPC::killed_id.size());
        }
        return std::make_pair(kills, NPC::killed_id);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_GT(first.second.size(), 5u);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
