// Bullet workers on real threads against frames full of the titan family:
// shields going up and down, copiers splitting and dying with their clones,
// throwers throwing items that are shot down or strike. Every kill is
// recorded once and the field ends empty.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ShotWorkers.h"
#include "TitanFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"

namespace {

using engine::Vec2;
using enemy_test::Shot;

class TitanThreads : public enemy_test::TitanFixture {};

TEST_F(TitanThreads, RealTimeWorkersAgainstTheTitanFamilyAtWork) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    run.hp = run.maxHp = 1e9f;
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 6; ++i) points.emplace_back(80.f + 96.f * i, 560);
    const std::vector<std::shared_ptr<Shot>> shots = enemy_test::startShots(points);
    ASSERT_EQ(shots.size(), points.size());
    int kills = 0;
    for (int n = 0; n < 400; ++n) {
        if (n % 10 == 0) {
            const float x = static_cast<float>(engine::Random::randomInt(60, 580));
            switch (n / 10 % 4) {
                case 0: place(NpcTitan::create(n % 5, 20, 5, 300), x, 1140); break;
                case 1: place(NpcDefenser::create(n % 2, 20, 5, 300, 900, 0, 100, 0, 200), x, 1140); break;
                case 2: {
                    NpcStander* c = place(NpcStander::create(n % 2, 60, 300, 5, 1100, 0, 0, 4), x, 1140);
                    if (c) c->viewHP(world);
                    break;
                }
                default: {
                    NpcThrower* t = place(NpcThrower::create(n % 4, 20, 5, 300, 0, 0, 0, 10, 600), x, 800);
                    if (t) t->activeAttack();
                }
            }
        }
        frame();
        kills += enemy_test::shotsTurn(shots, 25);
        // Now and then the field is cleared under the workers' feet.
        if (n % 100 == 99) enemy_test::clearField();
    }
    ASSERT_TRUE(enemy_test::stopShots(shots)) << "a worker is stuck";
    kills += enemy_test::applyShots(shots, 25);
    enemy_test::clearField();
    frames(200);
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::Stepped));

    EXPECT_GT(kills, 0);
    EXPECT_EQ(NPC::killed_id.size(), static_cast<size_t>(kills));
    EXPECT_EQ(registered(), 0u);
    EXPECT_EQ(count<NpcTitan>(), 0u) << "every titan-family member has gone";
    EXPECT_EQ(count<ThrowerItem>(), 0u);
}

}  // namespace
