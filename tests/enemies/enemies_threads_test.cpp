// Workers in the bullet pattern against the main thread's battle frames:
// they take the registry's lock by try-lock, test the published views,
// record and retain their victims; the main thread applies the hits a frame
// later and lets go. Enemies die on the main thread only, once each.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "ShotWorkers.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "support/StageRoot.h"

namespace {

using engine::Vec2;
using enemy_test::applyShot;
using enemy_test::runShot;
using enemy_test::Shot;

// A walker that counts how many were made and destroyed, and where.
class CountedWalker : public NpcWalker {
public:
    static CountedWalker* create(int style, float hp, float damage, float speed) {
        auto* w = new (std::nothrow) CountedWalker;
        return engine::finishCreate(w, w && w->init(style, hp, damage, speed));
    }
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> destroyed{0};
    static inline std::atomic<int> destroyedOffMain{0};

protected:
    CountedWalker() { ++made; }
    ~CountedWalker() override {
        ++destroyed;
        if (!engine::isMainThread()) ++destroyedOffMain;
    }
};

class EnemyThreads : public enemy_test::EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        CountedWalker::made = 0;
        CountedWalker::destroyed = 0;
        CountedWalker::destroyedOffMain = 0;
    }
    CountedWalker* spawn(float x, float y, float hp = 30, float speed = 0) {
        CountedWalker* w = CountedWalker::create(engine::Random::randomInt(0, 20), hp, 5, speed);
        w->setPosition(x, y);
        world->addChild(w);
        return w;
    }
    // Every reference of the field goes and the release pool is drained.
    void clearField() {
        holdline_test::leaveStageRoot(world);
        frames(2);
        world = holdline_test::enterStageRoot();
    }
};

TEST_F(EnemyThreads, AVictimRemovedInTheFrameOfItsHitOutlivesTheRecord) {
    CountedWalker* w = spawn(320, 500);
    frame();  // published
    auto shot = std::make_shared<Shot>();
    shot->point = Vec2(320, 530);
    ASSERT_TRUE(engine::startWorker([shot] { runShot(shot, 2, 30, 1); }));
    frame();  // the worker's turn: recorded
    {
        NPC::RegistryLock lock;
        ASSERT_EQ(shot->victims.size(), 1u);
    }
    w->removeFromParent();  // the field lets go in the same frame as the hit lands
    EXPECT_EQ(CountedWalker::destroyed, 0) << "the record keeps it";
    EXPECT_EQ(applyShot(*shot, 100), 0) << "gone from the registry: a plain hit";
    EXPECT_EQ(CountedWalker::destroyed, 1);
    EXPECT_TRUE(NPC::killed_id.empty());
    frames(3);
    EXPECT_EQ(CountedWalker::destroyed, 1);
}

TEST_F(EnemyThreads, ALastReferenceLetGoOnAWorkerDiesOnTheMainThread) {
    CountedWalker* w = spawn(320, 500);
    frame();
    auto shot = std::make_shared<Shot>();
    shot->point = Vec2(320, 530);
    ASSERT_TRUE(engine::startWorker([shot] {
        runShot(shot, 2, 30, 1);
        // The bullet ends without landing: it lets go of what it recorded.
        std::vector<NPC*> victims;
        while (!NPC::npcMutex.try_lock()) engine::workerSleepMs(2);
        victims.swap(shot->victims);
        NPC::npcMutex.unlock();
        for (NPC* npc : victims) npc->release();
    }));
    frame();  // recorded; the worker sleeps 30 ms
    w->removeFromParent();
    EXPECT_EQ(CountedWalker::destroyed, 0);
    frames(3);  // the worker wakes and lets go
    EXPECT_EQ(CountedWalker::destroyed, 1);
    EXPECT_EQ(CountedWalker::destroyedOffMain, 0);
}

// Real threads: bullet workers retrying every millisecond against frames
// that register, publish, hit, kill and remove thousands of walkers.
TEST_F(EnemyThreads, RealTimeWorkersAgainstThousandsOfWalkers) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 6; ++i) points.emplace_back(60.f + 100.f * i, 600);
    const std::vector<std::shared_ptr<Shot>> shots = enemy_test::startShots(points);
    ASSERT_EQ(shots.size(), points.size());
    int kills = 0;
    for (int n = 0; n < 500; ++n) {
        for (int k = 0; k < 8; ++k) spawn(static_cast<float>(engine::Random::randomInt(40, 600)), 1140, 20, 1800);
        frame();
        for (auto& shot : shots) kills += applyShot(*shot, 25);
        if (n % 50 == 49) {  // now and then the field is cleared under the workers' feet
            while (NPC::forceDeadOne()) {
            }
        }
    }
    ASSERT_TRUE(enemy_test::stopShots(shots)) << "a worker is stuck";
    for (auto& shot : shots) kills += applyShot(*shot, 25);
    clearField();
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::Stepped));

    EXPECT_EQ(CountedWalker::made, 4000);
    EXPECT_EQ(CountedWalker::destroyed, CountedWalker::made) << "each destroyed once";
    EXPECT_EQ(CountedWalker::destroyedOffMain, 0);
    EXPECT_GT(kills, 0);
    EXPECT_EQ(NPC::killed_id.size(), static_cast<size_t>(kills));
    EXPECT_EQ(registered(), 0u);
}

// Stepped workers take their turns in a fixed order: one script, one result.
TEST_F(EnemyThreads, SteppedOneScriptGivesTheSameKillsTwice) {
    auto play = [this] {
        engine::Random::seed(99);
        NPC::clearEnemyCount();
        std::vector<std::pair<int, int>> kills;  // frame, enemy id
        std::vector<std::shared_ptr<Shot>> shots;
        for (int n = 0; n < 600; ++n) {
            if (n % 20 == 0)
                for (int k = 0; k < 3; ++k) spawn(static_cast<float>(engine::Random::randomInt(40, 600)), 1140, 25, 240);
            if (n % 15 == 0) {
                auto shot = std::make_shared<Shot>();
                shot->point = Vec2(static_cast<float>(engine::Random::randomInt(40, 600)), 400);
                shots.push_back(shot);
                engine::startWorker([shot] { runShot(shot, 2, 30, 20); });
            }
            frame();
            const size_t before = NPC::killed_id.size();
            for (auto& shot : shots) applyShot(*shot, 10);
            for (size_t i = before; i < NPC::killed_id.size(); ++i) kills.emplace_back(n, NPC::killed_id[i]);
        }
        for (auto& shot : shots) shot->stop = true;
        framesUntil([] { return engine::Clock::liveSteppedWorkers() == 0; }, 10);
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
        for (auto& shot : shots) applyShot(*shot, 10);
        clearField();
        return kills;
    };
    const auto first = play();
    const auto second = play();
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountedWalker::destroyed, CountedWalker::made);
}

}  // namespace
