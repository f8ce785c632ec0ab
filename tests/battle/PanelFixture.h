#pragma once
// The battle panel on the built sample package, in stepped time: a fresh
// writable directory for the profile, the profile loaded from its defaults
// (offline, gold and stamina known), the battle's UI atlas and message box
// on a running scene, and a least battle scene as the running battle.
//
// Requests go to `server`, which accepts the progress upload.
//
// makePanel() builds the panel at draw order 9 with its four actions
// recording "resume", "restart", "quit" and "next" in `calls`.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleScene.h"
#include "battle/GamePauseUI.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menu/MenuPage.h"
#include "profile/UserInfo.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScriptedTransport.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"
#include "ui/ClickButton.h"

namespace battle_test {

inline constexpr int64_t kPanelNow = 1709251200;  // 2024-03-01 00:00:00 UTC

class PanelFixture : public holdline_test::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The battle set-up of a level of the level table (its row, box and
    // title pair), as the level's set-up leaves it, and the selected level.
    void useLevel(int levelId, int chapter = 1, int index = 1);
    // Adds a copy of a level row under a new id (type, next list and, when
    // given, the three star condition ids), and the profile's records of it.
    void addLevel(int fromId, int newId, int type, const std::vector<int>& next, const std::vector<int>& stars = {});
    GamePauseUI* makePanel();
    // The same for a panel already made (a mode panel); null stays null.
    GamePauseUI* addPanel(GamePauseUI* made);
    // What the battle's quit leads to: a new menu scene replaces the battle
    // (which drops the panel) and the battle's after-quit action runs in
    // it. The menu's page once it has switched; the shop and task factories'
    // requested tabs start at -1 for it.
    MenuPage* runAfterQuit();

    // Where a node stands on the screen.
    static engine::Vec2 onScreen(const engine::Node* node) { return holdline_test::onScreen(node); }
    static void tap(const engine::Vec2& at);
    static void tapNode(const engine::Node* node) { tap(onScreen(node)); }
    // A tap on a button fully on the screen (the boards have slid in).
    static void press(const ClickButton* button) { tapNode(button); }
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }
    static float width() { return engine::Director::getInstance()->getVisibleSize().width; }
    static float height() { return engine::Director::getInstance()->getVisibleSize().height; }

    // The message box shows this text and listens.
    static bool boxShows(const std::string& text);
    // The files played as effects, in order.
    static std::vector<std::string> effectsPlayed();
    static int countOf(const std::vector<std::string>& list, const std::string& item);
    static bool frameIs(const engine::Sprite* sprite, const std::string& name);

    holdline_test::TempDir tmp{"panel"};
    holdline_test::LogCapture logs;
    // The game server: the profile's progress upload after a victory
    // succeeds; anything else fails as the offline transport does.
    holdline_test::ScriptedTransport server;
    UserInfo* profile = UserInfo::getInstance();
    BattleScene battle;
    engine::Scene* scene = nullptr;
    GamePauseUI* panel = nullptr;
    std::vector<std::string> calls;
    int64_t now = kPanelNow;
    std::string package;
};

}  // namespace battle_test
