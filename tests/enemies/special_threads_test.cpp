// Bullet workers on real threads against the final boss dropping its
// children, carriers wandering and trains crossing walkers: the workers read
// only published views while the main thread moves, hits and removes them.
// The field ends empty.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ShotWorkers.h"
#include "SpecialFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"

namespace {

using enemy_test::Shot;

class SpecialThreads : public enemy_test::SpecialFixture {};

TEST_F(SpecialThreads, RealTimeWorkersAgainstTheSpecialEnemiesAtWork) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 1e9f;
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 6; ++i) points.emplace_back(80.f + 96.f * i, 640);
    const std::vector<std::shared_ptr<Shot>> shots = enemy_test::startShots(points);
    ASSERT_EQ(shots.size(), points.size());
    int kills = 0;
    for (int n = 0; n < 400; ++n) {
        if (n % 40 == 0) {
            Boss b;
            b.hp = 400;
            b.speed = 600;
            b.attackDefence = {6, 2};
            b.actionTime = {200, 400};
            b.holdTime = {100, 200};
            b.childNumber = 6;
            b.childSpeed = 600;
            batman(static_cast<float>(engine::Random::randomInt(160, 480)), 1140, b);
        }
        if (n % 40 == 10) ufo(static_cast<float>(engine::Random::randomInt(160, 480)), 1000, 0.5f, 600, 0.1f);
        if (n % 40 == 20) {
            place(NpcTrain::create(2000, 1, 5, 600), 320, 1140);
            for (int k = 0; k < 4; ++k) walker(static_cast<float>(engine::Random::randomInt(40, 600)), 620, k, 20);
        }
        frame();
        kills += enemy_test::shotsTurn(shots, 25);
        // Now and then the field is cleared under the workers' feet.
        if (n % 100 == 99) enemy_test::clearField();
    }
    ASSERT_TRUE(enemy_test::stopShots(shots)) << "a worker is stuck";
    kills += enemy_test::applyShots(shots, 25);
    enemy_test::clearField();
    frames(300);
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::Stepped));

    EXPECT_GT(kills, 0);
    EXPECT_GE(NPC::killed_id.size(), static_cast<size_t>(kills)) << "the trains kill too";
    EXPECT_EQ(registered(), 0u);
    EXPECT_EQ(count<NpcBatMan>(), 0u) << "every boss has gone";
    EXPECT_EQ(count<BatmanItem>(), 0u);
    EXPECT_EQ(count<NpcItemUfo>(), 0u);
}

}  // namespace
