#pragma once
// A whole campaign battle on the built sample package, in stepped time: the
// panel fixture's profile (offline, level 1000 selected, character 1000 with
// the machine gun 101 equipped), the battle set-up made by the profile and
// BattleScene::createScene() run by the director.
//
// Levels of a test's own go to an asset root searched before the package:
// writeLevel, then start(name) plays it instead of the level's own file.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleScene.h"
#include "data/CodedForms.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "enemies/NPC.h"
#include "support/TempDir.h"

namespace battle_test {

class BattleSceneFixture : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BattleScene::runningBattle = nullptr;
        engine::FileUtils::getInstance()->setSearchPaths({levels.path().string(), package});
        profile->_selected_character = 1000;
        profile->_selected_level = 1000;
        ASSERT_TRUE(profile->setWeaponIds(-1, 101));
    }

    void TearDown() override {
        // The battle leaves the stage (and lets its workers go) before the
        // engine goes.
        if (engine::Scene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        for (int i = 0; i < 20 && engine::Clock::liveWorkers() > 0; ++i) step(1);
        PanelFixture::TearDown();
    }

    // "Levels/<name>.level" in the test's own asset root.
    void writeLevel(const std::string& name, std::string json) const {
        std::replace(json.begin(), json.end(), '\n', ' ');
        ASSERT_TRUE(holdline_test::writeFile(levels / "Levels" / (name + ".level"), coded::encodeData(json) + "\n"));
    }

    // The profile's set-up of the selected level (its own file unless one
    // is named, then whatever `adjust` changes in it), then a new battle
    // scene in place of the running one; the battle once the director has
    // run it for a frame.
    BattleScene* start(const std::string& levelFile = "",
                       const std::function<void(BattleData&)>& adjust = nullptr) {
        EXPECT_TRUE(profile->setBattleData());
        if (!levelFile.empty()) profile->_battle_setup.levelFile = levelFile;
        if (adjust) adjust(profile->_battle_setup);
        engine::Scene* next = BattleScene::createScene();
        EXPECT_NE(next, nullptr);
        if (!next) return nullptr;
        director()->replaceScene(next);
        run(1);
        battle = BattleScene::runningBattle;
        EXPECT_NE(battle, nullptr);
        return battle;
    }
    // Frames of the fixture's dt.
    void run(int frames) { step(frames, dt); }
    // Frames of the fixture's dt until `done` holds, at most `limit`; how
    // many ran.
    int runUntil(const std::function<bool()>& done, int limit) {
        int frames = 0;
        for (; frames < limit && !done(); ++frames) run(1);
        return frames;
    }
    // Frames until the battle is in play (the set-up's 2 s wait).
    void untilActive() {
        runUntil([this] { return !battle || battle->running; }, 400);
        ASSERT_TRUE(battle && battle->running);
    }

    static int living() {
        NPC::RegistryLock lock;
        return static_cast<int>(NPC::LivingNPCs.size());
    }
    // The names of the music and sound calls that reached the audio engine.
    static std::vector<std::string> audioCalls() {
        engine::Clock::runDueWorkers();
        std::vector<std::string> calls;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
            calls.push_back(call.call + " " + call.arguments);
        return calls;
    }
    static bool heard(const std::string& call) {
        const std::vector<std::string> calls = audioCalls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.find(call) != std::string::npos; });
    }

    // 1/32 s: battle times add up exactly, so a begin time can equal it.
    float dt = 1.f / 32.f;
    holdline_test::TempDir levels{"battle-levels"};
    BattleScene* battle = nullptr;
};

}  // namespace battle_test
