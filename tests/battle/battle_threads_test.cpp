// A whole battle in real time, with every worker a battle starts running
// against the main thread (bullets' hit tests, the belts of the factory
// map, the sound workers), then the quit: under ThreadSanitizer nothing may
// race, and after the quit no worker is left.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BattleSceneFixture.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPC.h"
#include "engine/Clock.h"
#include "menu/MenuScene.h"
#include "weapons/Bullet.h"

namespace battle_test {
namespace {

using Wall = std::chrono::steady_clock;
using Phase = engine::Director::TouchPhase;

class BattleThreads : public BattleSceneFixture {
protected:
    void TearDown() override {
        BattleSceneFixture::TearDown();
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
    }
    // One frame, then the rest of 1/60 s asleep.
    void realFrame() {
        const auto begin = Wall::now();
        director()->mainLoop(1.f / 60.f);
        std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
    }
};

TEST_F(BattleThreads, ARealTimeBattleWithBeltsAndBulletsQuitsCleanly) {
    // Run under ThreadSanitizer. Walkers in rows on the factory map, whose
    // belts carry them: "x:y" offsets from the top centre.
    std::string points;
    for (int i = 0; i < 40; ++i)
        points += (i ? ";" : "") + std::to_string(-260 + 13 * i) + ":" + std::to_string(-(i % 4) * 250);
    writeLevel("threads", R"({"Scene": 3, "Waves": [{"Type": "normal", "Begin": 0, "Hp": 40, "Damage": 1,
        "Speed": 60, "WaveType": 1, "WaveInfo": ")" + points + R"("}, {"Type": "factoryboard", "Begin": 100,
        "BoardSpeed0": 30, "BoardSpeed1": -30, "BoardSpeed2": 30, "WaveType": 0, "WaveInfo": "0;0;0;0"}]})");
    dt = 1.f / 60.f;
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    ASSERT_NE(start("threads"), nullptr);
    while (!battle->running) realFrame();

    size_t mostWorkers = 0;
    director()->queueDesignTouch(Phase::Began, 0, engine::Vec2(320, 900));
    for (int f = 0; f < 150; ++f) {
        const float x = 320.f + 300.f * static_cast<float>((f % 40) - 20) / 20.f;
        director()->queueDesignTouch(Phase::Moved, 0, engine::Vec2(x, 900));
        realFrame();
        mostWorkers = std::max(mostWorkers, engine::Clock::liveWorkers());
    }
    director()->queueDesignTouch(Phase::Ended, 0, engine::Vec2(320, 900));
    EXPECT_GT(mostWorkers, 3u) << "bullets and belts were working";
    // The walkers stood on the field, and the gun's bullets hit and killed.
    EXPECT_GT(BattleRunningData::data.score, 0) << "kills scored";
    EXPECT_FALSE(NPC::attached_weapon.empty()) << "the player's bullets killed";

    battle->quitGame();
    const auto begin = Wall::now();
    while (!MenuScene::getInstance() && Wall::now() - begin < std::chrono::seconds(10)) realFrame();
    ASSERT_NE(MenuScene::getInstance(), nullptr) << "the battle left for the menu";
    for (int f = 0; f < 3; ++f) realFrame();  // the menu in place of the battle
    while (engine::Clock::liveWorkers() > 0 && Wall::now() - begin < std::chrono::seconds(12)) realFrame();
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    EXPECT_EQ(BattleScene::runningBattle, nullptr);
}

}  // namespace
}  // namespace battle_test
