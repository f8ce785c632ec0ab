#pragma once
// The chapter page on the sample package: its tables installed and loaded,
// a fresh profile (every level but 1000 won with three stars, so both
// chapters open), logged in, three elite attempts, chapter index 0, normal
// mode. openChapters() runs the menu and opens the page through the menu's
// own page switch, then lets its entry and opening switch finish.

#include <initializer_list>
#include <string>

#include "data/ChapterInfo.h"
#include "data/DataController.h"
#include "menu/ChapterPageHolder.h"
#include "menu/ChapterSlot.h"
#include "menu/EliteBox.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuChapterPage.h"
#include "support/MenuFixture.h"

namespace menu_test {

class ChapterFixture : public MenuFixture {
protected:
    void SetUp() override;

    MenuChapterPage* openChapters();
    // Replaces the chapter table with these rows (no header line).
    static void loadChapters(std::initializer_list<std::string> rows);
    static void setLevel(int levelId, bool unlocked, int clears, bool star1 = true, bool star2 = true,
                         bool star3 = true);

    // A finger down at `from`, moved to `to` in `frames` equal steps, and
    // lifted there when `lift` is set.
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int frames, bool lift = true);
    // The finger of a drag lifted at `at`.
    static void liftAt(const engine::Vec2& at) {
        engine::Director::getInstance()->queueDesignTouch(Phase::Ended, 0, at);
        step(1);
    }
    static void settle() { step(framesFor(0.3f)); }
    // A level or elite start opens the character selector over the page:
    // sends it down, and lets its 0.2 s close pass.
    static void closeSelecter() {
        if (MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance()) selecter->hideDown();
        step(framesFor(MenuCharacterSelecter::kMoveTime) + 1);
    }
    static bool showsFrame(const engine::Sprite* sprite, const std::string& frameName);
    static std::string textOf(int textId) { return DataController::readStrFromId(textId); }

    MenuScene* menu = nullptr;
};

}  // namespace menu_test
