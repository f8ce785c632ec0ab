#pragma once
// The menu scene on the built sample package (MenuFixture) with the tables
// the sign-in board and the event page read, in UTC, the profile logged in
// with the board's record (event 1000) as a test sets it, and a scripted
// game server (without a script a request fails, as offline). Helpers find
// the day cells of a board or a day view and press buttons where they
// stand on the screen.

#include <optional>
#include <string>
#include <vector>

#include "support/MenuFixture.h"
#include "support/ScriptedTransport.h"
#include "support/ZoneScope.h"

class AdvertCell;
class ClickButton;
namespace engine {
class Sprite;
}

namespace tasks_test {

class TasksFixture : public menu_test::MenuFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The board's record: K claimed days (claimed step K - 1), the step
    // reached `reached` (default: the next day's, K), login days L.
    static void signIn(int claimedDays, int loginDays, std::optional<int> reached = std::nullopt);
    static void noSignInRecord();

    // The day cells under a parent, by day (null where a day is missing).
    static std::vector<AdvertCell*> cellsOf(engine::Node* parent);
    static AdvertCell* cellOf(engine::Node* parent, int day);
    // Whether a node shows the frame, and whether a child of it does.
    static bool shows(const engine::Sprite* sprite, const char* frame);
    static bool hasChildShowing(const engine::Node* node, const char* frame);
    // A touch down and up at the button's place on the screen.
    static void press(const ClickButton* button);
    // Whether the reward box is shown with its first slot counting `count`.
    static bool rewardBoxShows(int count);
    static void pressBoxOk();

    MenuScene* menu = nullptr;
    holdline_test::ScriptedTransport transport;
    std::optional<holdline_test::ZoneScope> zone;
};

}  // namespace tasks_test
