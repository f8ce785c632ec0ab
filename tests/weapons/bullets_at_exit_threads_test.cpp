// The end of a real-time battle with the machine gun's bullets in flight:
// each bullet's hit-test worker sees a few milliseconds later that its
// bullet left the stage and lets go of it, and the host's end step
// (Director::shutdown) must still destroy every one of them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "WeaponFixture.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "support/StageRoot.h"
#include "weapons/MachineGun.h"
#include "weapons/WeaponController.h"

namespace {

using namespace weapon_test;

class BulletsAtExit : public WeaponFixture {};

TEST_F(BulletsAtExit, EndingARealTimeBattleWithBulletsInFlightDestroysEveryBullet) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    // The field in the running scene, so the end step ends it as it ends a
    // battle scene.
    holdline_test::leaveStageRoot(world);
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    director()->mainLoop(0);
    world = engine::Node::create();
    world->retain();  // the fixture's, given back before the end
    scene->addChild(world);
    batch = GUN::createWorldBatch();
    world->addChild(batch);

    WeaponController* controller = placeController();
    WeaponData d = machineGunSlot();
    d.wNumber = 6;
    d.wAngle = 30;
    d.wRate = 3600;
    controller->pushWeapon(MachineGun::create(d));
    down(0, 320, 900);
    for (int f = 0; f < 40; ++f) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    std::vector<std::shared_ptr<engine::Node*>> inFlight;
    for (Bullet* b : inBatch<Bullet>()) inFlight.push_back(b->getLifeCell());
    ASSERT_GT(inFlight.size(), 100u) << "a field full of bullets";
    ASSERT_GT(engine::Clock::liveWorkers(), 0u) << "their workers still testing";

    world->release();
    world = nullptr;
    director()->shutdown();
    size_t left = 0;
    for (const auto& cell : inFlight) left += *cell != nullptr;
    EXPECT_EQ(left, 0u) << "of " << inFlight.size() << " bullets in flight at the end";
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
}

}  // namespace
