// The gunners' workers against the main thread in real time: a quit with
// bridge gunners, summoned pairs and air-strike blasts alive ends every
// worker and frees every gunner once, on the main thread; and a real-time
// field of gunners, a laser and a strike against moving, dying enemies is
// clean (run under ThreadSanitizer).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GunnerFixture.h"
#include "engine/Clock.h"
#include "support/StageRoot.h"
#include "weapons/AirRush.h"
#include "weapons/CrazyLaser.h"
#include "weapons/Rocket.h"

namespace {

using namespace weapon_test;
using Wall = std::chrono::steady_clock;

class GunnerThreads : public GunnerFixture {
protected:
    void placeAll() {
        place<BridgeGunner>(128, 103)->setForce(0.2f, 50);
        place<BridgeGunner>(512, 103)->setForce(0.2f, 50);
        for (float x : {128.f, 512.f}) {
            place<NormalGunner>(x, 103);
            place<SuperGunner>(x, 103);
        }
        holder = engine::Node::create();
        holder->setPosition(320, 480);
        world->addChild(holder, 3);
    }
    int gunners() const { return BridgeGunner::alive + NormalGunner::alive + SuperGunner::alive; }
    engine::Node* holder = nullptr;
};

TEST_F(GunnerThreads, AQuitWithGunnersAndBlastsAliveEndsEveryWorkerAndFreesEachGunnerOnceOnTheMainThread) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    for (int i = 0; i < 30; ++i) walkingEnemy(100000, 400, 1000);
    placeAll();
    AirRush::ActiveOnce(holder);
    for (int f = 0; f < 90; ++f) realFrame();  // searching, firing, blasts going off
    ASSERT_EQ(gunners(), 6);
    ASSERT_GT(engine::Clock::liveWorkers(), 6u);

    const auto start = Wall::now();
    holdline_test::leaveStageRoot(world);  // a quit: nobody closes the gunners
    while (engine::Clock::liveWorkers() > 0 && Wall::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now() - start).count(), 500);
    director()->mainLoop(0);  // the deferred deletes
    EXPECT_EQ(gunners(), 0);
    EXPECT_EQ(BridgeGunner::destroyedOffMain + NormalGunner::destroyedOffMain + SuperGunner::destroyedOffMain, 0);
    EXPECT_EQ(TestEnemy::alive, 0);
    EXPECT_EQ(TestEnemy::destroyedOffMain, 0);
}

TEST_F(GunnerThreads, RealTimeGunnersALaserAndAStrikeAgainstMovingDyingEnemiesAreClean) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    for (int i = 0; i < 60; ++i) walkingEnemy(400, 300, 1000);
    placeAll();
    if (CrazyLaser* beam = CrazyLaser::create()) {
        beam->setPosition(0, -560);
        holder->addChild(beam, 4);
    }
    int shotsSeen = 0;
    for (int f = 0; f < 150; ++f) {
        if (f == 30) AirRush::ActiveOnce(holder);
        if (f % 10 == 0) oneEnemyLeaves();
        if (f % 5 == 0) walkingEnemy(400, 600, 1000);
        if (f == 100)
            for (engine::Node* n : bridge->getChildren()) {
                auto* g = static_cast<AutoMachineGun*>(n);
                shotsSeen += g->shots;
                if (g->lifetime == 0) g->closeAI();
            }
        realFrame();
    }
    EXPECT_GT(shotsSeen, 0) << "the gunners found targets";
    expectFieldGoesClean();
    EXPECT_EQ(gunners(), 0);
}

}  // namespace
