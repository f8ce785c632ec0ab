#pragma once
// The endless, farm and trial battles on the built sample package, started
// the way the character selector starts them: the profile's mode set-up of
// a row of the sample tables (looked up, never assumed), then the mode's
// createScene() in place of the running scene without a transition. Full
// battle fixture otherwise: offline, character 1000 with the machine gun,
// frames of 1/60 s and the sweeping aim.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FullBattleFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/EndlessScene.h"
#include "battle/FarmScene.h"
#include "battle/TrailScene.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "enemies/NPC.h"
#include "profile/UserInfo.h"

namespace battle_test {

class ModeBattleFixture : public FullBattleFixture {
protected:
    using Adjust = std::function<void()>;

    void SetUp() override {
        FullBattleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_FALSE(EndlessInfo::infoList.empty());
        ASSERT_FALSE(FarmInfo::infoList.empty());
        profile->_action = 120;
    }

    // The first endless row at a difficulty (1 to 3) and its set-up, as the
    // lobby leaves them; `adjust` runs between the set-up and the scene.
    BattleScene* startEndless(int difficulty = 1, const std::string& levelFile = "", const Adjust& adjust = nullptr) {
        const EndlessInfo row = EndlessInfo::getInfoByTypeAndDay(difficulty + 1, 0);
        profile->_selected_endless = row.id;
        BattleRunningData::data.scoreMultiplier = difficulty;
        EXPECT_TRUE(profile->setBattleDataEndless());
        return startMode(&EndlessScene::createScene, levelFile, adjust);
    }
    // The same for the farm row of a difficulty.
    BattleScene* startFarm(int difficulty = 1, const std::string& levelFile = "", const Adjust& adjust = nullptr) {
        const FarmInfo row = FarmInfo::getInfoByType(difficulty + 1);
        profile->_selected_farm = row.id;
        BattleRunningData::data.scoreMultiplier = difficulty;
        EXPECT_TRUE(profile->setBattleDataFarm());
        return startMode(&FarmScene::createScene, levelFile, adjust);
    }
    // A trial on the campaign set-up of level 1000 (or a level of the test's).
    BattleScene* startTrail(const std::string& levelFile = "") {
        EXPECT_TRUE(profile->setBattleData());
        return startMode(&TrailScene::createScene, levelFile, nullptr);
    }

    BattleScene* startMode(engine::Scene* (*createScene)(), const std::string& levelFile, const Adjust& adjust) {
        if (!levelFile.empty()) profile->_battle_setup.levelFile = levelFile;
        if (adjust) adjust();
        engine::Scene* next = createScene();
        EXPECT_NE(next, nullptr);
        if (!next) return nullptr;
        director()->replaceScene(next);
        step(1);
        battle = BattleScene::runningBattle;
        EXPECT_NE(battle, nullptr);
        return battle;
    }

    // Walkers standing in a row near the top, all at once ("x:y" from the
    // top centre).
    static std::string formation(int beginMs, int count, int hp = 100) {
        std::string points;
        for (int i = 0; i < count; ++i) points += (i ? ";" : "") + std::to_string(-250 + 40 * i) + ":-60";
        return R"({"Type": "normal", "Begin": )" + std::to_string(beginMs) + R"(, "Hp": )" + std::to_string(hp) +
               R"(, "Damage": 5, "Speed": 1, "WaveType": 1, "WaveInfo": ")" + points + R"("})";
    }
    // Walkers one after another: count over ms, from the top.
    static std::string stream(int beginMs, int count, int ms, int hp = 100) {
        return R"({"Type": "normal", "Begin": )" + std::to_string(beginMs) + R"(, "Hp": )" + std::to_string(hp) +
               R"(, "Damage": 5, "Speed": 1, "WaveType": 0, "WaveInfo": ")" + std::to_string(count) + ";" +
               std::to_string(ms) + R"(;100;500"})";
    }
    static std::string level(const std::vector<std::string>& waves) {
        std::string json = R"({"Scene": 1, "Waves": [)";
        for (size_t i = 0; i < waves.size(); ++i) json += (i ? ", " : "") + waves[i];
        return json + "]}";
    }

    // Every enemy on the field takes a player's deadly hit now.
    static void killAll() {
        std::vector<engine::RefPtr<NPC>> all;
        {
            NPC::RegistryLock lock;
            for (NPC* npc : NPC::LivingNPCs) all.emplace_back(npc);
        }
        for (const engine::RefPtr<NPC>& npc : all) npc->getHits(1e9f, 101);
    }
    // Plays on, killing what stands on the field, until `done` holds; at
    // most `limit` frames. Whether it held.
    bool killUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            killAll();
            step(1);
        }
        return done();
    }
    // The name of the running scene (the class of its main layer).
    static std::string sceneName() { return runningSceneName(); }
};

}  // namespace battle_test
