// A whole battle in real time, with every worker a battle starts running
// against the main thread (bullets' hit tests, the belts of the factory
// map, the sound workers), then the quit: under ThreadSanitizer nothing may
// race, and after the quit no worker is left. And level 1004 with both
// bridge gunners, once per fury skill, with every gun, the skill and every
// item used.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include "BattleSceneFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/GamePlayUI.h"
#include "battle/GunSwitchButton.h"
#include "data/CharacterInfo.h"
#include "enemies/NPC.h"
#include "engine/Clock.h"
#include "menu/MenuScene.h"
#include "weapons/Bullet.h"
#include "weapons/GUN.h"
#include "weapons/ItemSlot.h"
#include "weapons/WeaponController.h"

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
    // A tap where the scene graph puts the node: two real frames.
    void realTap(const engine::Node* node) {
        const engine::Vec2 at = onScreen(node);
        director()->queueDesignTouch(Phase::Began, 1, at);
        realFrame();
        director()->queueDesignTouch(Phase::Ended, 1, at);
        realFrame();
    }
    // Frames with the aiming finger sweeping the field, then lifted.
    void sweepFor(int frames) {
        director()->queueDesignTouch(Phase::Began, 0, engine::Vec2(320, 900));
        realFrame();
        for (int f = 0; f < frames; ++f) {
            const float x = 320.f + 300.f * static_cast<float>((f % 40) - 20) / 20.f;
            director()->queueDesignTouch(Phase::Moved, 0, engine::Vec2(x, 700 + (f % 7) * 40));
            realFrame();
        }
        director()->queueDesignTouch(Phase::Ended, 0, engine::Vec2(320, 900));
        realFrame();
    }
    // The quit, then real frames until the menu runs and every worker ended.
    void quitAndDrain() {
        battle->quitGame();
        const auto begin = Wall::now();
        while (!MenuScene::getInstance() && Wall::now() - begin < std::chrono::seconds(15)) realFrame();
        ASSERT_NE(MenuScene::getInstance(), nullptr) << "the battle left for the menu";
        for (int f = 0; f < 3; ++f) realFrame();
        while (engine::Clock::liveWorkers() > 0 && Wall::now() - begin < std::chrono::seconds(20)) realFrame();
        EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
        EXPECT_EQ(engine::DeferredDeleteQueue::size(), 0u) << "what workers let go was freed by the main thread";
        EXPECT_EQ(BattleScene::runningBattle, nullptr);
        EXPECT_EQ(living(), 0);
        battle = nullptr;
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

TEST_F(BattleThreads, Level1004WithEveryFurySkillGunAndItemQuitsCleanly) {
    // Run under ThreadSanitizer and AddressSanitizer: the leak check at the
    // end finds any bullet, rocket, gunner or enemy never freed.
    ASSERT_TRUE(profile->setWeaponIds(-1, 401));
    ASSERT_TRUE(profile->setWeaponIds(-1, 301));
    profile->_selected_level = 1004;
    std::vector<int> skills;
    for (int role = 1000; role <= 1004; ++role) {
        SCOPED_TRACE("role " + std::to_string(role));
        const int skill = CharacterInfo::getInfoById(role).specialskill;
        skills.push_back(skill);
        profile->_selected_character = role;
        for (int item = 1000; item <= 1003; ++item) profile->addItem(item, 2);
        GUN::_used_M = GUN::_used_R = GUN::_used_B = GUN::_used_S = false;
        dt = 1.f / 60.f;
        ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
        ASSERT_NE(start(), nullptr);
        while (!battle->running) realFrame();
        EXPECT_EQ(battle->gunners.size(), 2u) << "both bridge gunners";
        GamePlayUI* hud = battle->hud;
        ASSERT_NE(hud, nullptr);

        for (int gun = 0; gun < 3; ++gun) {
            sweepFor(50);
            realTap(hud->getSwitchButton());
            for (int f = 0; f < 15; ++f) realFrame();  // the icon turns, then the next gun
        }
        // The role's slots hold as many of the three guns as it has.
        const bool* used[] = {&GUN::_used_M, &GUN::_used_S, &GUN::_used_R, &GUN::_used_B};
        int equipped = 0;
        const BattleData setup = profile->getBattleData();
        for (int i = 0; i < 3; ++i) {
            const WeaponData& slot = setup.slots[static_cast<size_t>(i)];
            if (!slot.enabled || slot.type < 0 || slot.type > 3) continue;
            ++equipped;
            EXPECT_TRUE(*used[slot.type]) << "the gun of slot " << i << " fired";
        }
        EXPECT_GT(equipped, 0);

        for (int i = 0; i < 3; ++i) BattleRunningData::data.crazyUp();
        realFrame();
        ASSERT_TRUE(hud->getFuryButton()->isVisible());
        realTap(hud->getFuryButton());
        EXPECT_FALSE(BattleRunningData::data.furyReady) << "the skill was used";
        sweepFor(60);

        for (ItemSlot* slot : hud->getItemSlots()) {
            realTap(slot);
            sweepFor(20);
        }
        for (int item = 1000; item <= 1003; ++item)
            EXPECT_EQ(BattleRunningData::data.itemUses[item], 1) << "item " << item;
        sweepFor(60);
        quitAndDrain();
        if (HasFatalFailure()) return;
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
    }
    std::sort(skills.begin(), skills.end());
    EXPECT_EQ(skills, (std::vector<int>{0, 1, 2, 3, 4})) << "one role per fury skill";
}

}  // namespace
}  // namespace battle_test
