#pragma once
// The menu scene on the built sample package, in stepped time: a fresh
// writable directory, the clock of the profile fixed (advance() moves it),
// and the process's profile set to gold 5000, unknown diamonds (-1),
// stamina 60 of 120 checked now, logged in (type 1) and without red points
// or tips.
//
// TestPage records its PageIn / PageOut calls in `events` as "in NAME" and
// "out NAME"; pageFactory(NAME) builds one, which claims every touch that
// reaches it and counts it in pageTouches.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menu/MenuPage.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"

namespace menu_test {

inline constexpr int64_t kNow = 1709251200;  // 2024-03-01 00:00:00 UTC

class TestPage : public MenuPage {
public:
    static TestPage* create(const std::string& name, std::vector<std::string>* events, int* touches);
    void PageIn() override;
    void PageOut() override;
    // Whether the page was on stage when its PageIn ran.
    bool wasRunningAtPageIn() const { return _running_at_in; }

private:
    std::string _name;
    std::vector<std::string>* _events = nullptr;
    bool _running_at_in = false;
};

class MenuFixture : public holdline_test::EngineFixture {
protected:
    using Phase = engine::Director::TouchPhase;

    void SetUp() override;
    void TearDown() override;

    // A menu scene (from login or from a battle) running; the live layer.
    MenuScene* runMenu(bool fromLogin = false);
    PageFactory pageFactory(const std::string& name);
    // The factory that yields no page.
    static PageFactory nullFactory();

    // Replaces one table by rows in its file form and loads it.
    template <class Table>
    static void loadRows(std::vector<std::string> rows) {
        ASSERT_TRUE(DataController::writeStaticTable(Table::kFile, rows));
        Table::preloadInfo();
    }

    // Moves the profile's clock on.
    void advance(int64_t seconds) { now += seconds; }

    static float width() { return engine::Director::getInstance()->getVisibleSize().width; }
    static float height() { return engine::Director::getInstance()->getVisibleSize().height; }
    // Where a node stands on the screen.
    static engine::Vec2 onScreen(const engine::Node* node) { return holdline_test::onScreen(node); }
    static void tap(const engine::Vec2& at);
    static void tapNode(const engine::Node* node) { tap(onScreen(node)); }
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

    // The message box shows this text.
    static bool promptShows(const std::string& text);
    // A menu log line containing `part` was written.
    bool logged(const std::string& part) const;
    // Whether the layer's page switch is waiting.
    static bool switching(const MenuScene* menu) { return menu->isScheduled(MenuScene::kSwitchKey); }
    static bool ticking(const MenuScene* menu) { return menu->isScheduled(MenuScene::kTickKey); }

    holdline_test::TempDir tmp{"menu"};
    holdline_test::LogCapture logs;
    std::vector<std::string> events;
    int pageTouches = 0;
    int64_t now = kNow;
    std::string package;
};

}  // namespace menu_test
