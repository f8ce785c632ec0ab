// The chapter carousel: wrapping indices, arrows, the drag with its band,
// its press cancel, its turns on the way and on release, and the 0.2 s mode
// switch during which the page turns nothing.

#include <string>

#include "ChapterFixture.h"
#include "ui/ClickButton.h"

namespace menu_test {
namespace {

using engine::Vec2;

constexpr float kHolderY = 566.f;  // the middle holder's centre on screen

// A chapter row whose nine levels all start unlocked.
std::string chapterRow(int id, int firstLevel) {
    // Builds the semicolon list without a trailing separator: firstLevel 1009 gives 1009;1010 and
    // so on up to 1017.
    std::string levels;
    for (int i = 0; i < 9; ++i) levels += (i ? ";" : "") + std::to_string(firstLevel + i);
    return std::to_string(id) + "," + std::to_string(id) + ",20002," + levels +
           ",1100;1101,1100;92010;20003,1101;92020;20004";
}

class ChapterCarousel : public ChapterFixture {
protected:
    // Takes a point in the top bar's own space and returns it in world space, so the arrow taps
    // follow the bar wherever the page has put it.
    static Vec2 topBarPoint(MenuChapterPage* page, float x, float y) {
        return page->_page_top->convertToWorldSpace(Vec2(x, y));
    }
    static void tapNextArrow(MenuChapterPage* page) { tap(topBarPoint(page, 565.f, 144.f)); }
    static void tapBackArrow(MenuChapterPage* page) { tap(topBarPoint(page, 75.f, 144.f)); }
    // The chapter index each holder shows, read from its first slot.
    static int shownIndex(ChapterPageHolder* holder) { return holder->_slots[0]->_chapter_number - 1; }
};

TEST_F(ChapterCarousel, IndicesWrapBothWaysForOneTwoAndThreeChapters) {
    // Each row gives the neighbours expected around the start. With three chapters and start 2,
    // previous is 1 and next wraps to 0. With two, both neighbours are the same chapter, and with
    // one, all three holders show chapter 0.
    const struct {
        int chapters, start;
        int previous, next;
    } cases[] = {{1, 0, 0, 0}, {2, 0, 1, 1}, {2, 1, 0, 0}, {3, 0, 2, 1}, {3, 2, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapters) + " chapters from " + std::to_string(c.start));
        if (c.chapters == 1) loadChapters({chapterRow(1, 1000)});
        if (c.chapters == 2) loadChapters({chapterRow(1, 1000), chapterRow(2, 1009)});
        // The third row repeats the levels of the first. The index checks still hold, because
        // shownIndex reads the chapter number and not the level id.
        if (c.chapters == 3) loadChapters({chapterRow(1, 1000), chapterRow(2, 1009), chapterRow(3, 1000)});
        // Set before the page opens, because the page takes its starting index from the profile.
        UserInfo::getInstance()->_selected_chapter = c.start;
        MenuChapterPage* page = openChapters();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_last_index, c.chapters - 1);
        EXPECT_EQ(page->_chapter_index, c.start);
        EXPECT_EQ(page->_previous_index, c.previous);
        EXPECT_EQ(page->_next_index, c.next);
        EXPECT_EQ(shownIndex(page->_current_holder), c.start);
        EXPECT_EQ(shownIndex(page->_previous_holder), c.previous);
        EXPECT_EQ(shownIndex(page->_next_holder), c.next);

        // Remembered to tell a rotation of holders from a refill in place: after a turn on, this
        // node must be the previous holder, and after the turn back the middle one again.
        ChapterPageHolder* oldMiddle = page->_current_holder;
        tapNextArrow(page);
        settle();
        EXPECT_EQ(page->_chapter_index, c.next);
        EXPECT_EQ(UserInfo::getInstance()->_selected_chapter, c.next);
        EXPECT_EQ(page->_previous_holder, oldMiddle) << "the holders rotate";
        EXPECT_EQ(shownIndex(page->_current_holder), c.next);
        // The holder must carry the new chapter's levels as well as its number, so the first slot
        // is compared with the chapter row itself.
        EXPECT_EQ(page->_current_holder->_slots[0]->_level_id,
                  ChapterInfo::getInfoById(page->_chapter_ids[c.next]).levelNormal[0]);
        // Settled holders stand one page width of 640 apart: -320, 320 and 960.
        EXPECT_FLOAT_EQ(page->_current_holder->getPositionX(), 320.f);
        EXPECT_FLOAT_EQ(page->_previous_holder->getPositionX(), -320.f);
        EXPECT_FLOAT_EQ(page->_next_holder->getPositionX(), 960.f);

        tapBackArrow(page);
        settle();
        EXPECT_EQ(page->_chapter_index, c.start);
        EXPECT_EQ(shownIndex(page->_current_holder), c.start);
        EXPECT_EQ(page->_current_holder, oldMiddle);
        director()->reset();
    }
}

TEST_F(ChapterCarousel, ALockedNeighbourIsHiddenWhileDraggingAndRefusesTheTurn) {
    // Locks all nine levels of the second chapter. With two chapters it is the neighbour on both
    // sides, so both outer holders have to hide.
    for (int id = 1009; id <= 1017; ++id) setLevel(id, false, 0);
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    // The last argument keeps the finger down, since the hiding is checked during the drag. The
    // middle stops at 300, short of the release limit of 248, so the lift below turns nothing and
    // the arrow alone tests the refusal.
    drag(Vec2(320.f, kHolderY), Vec2(300.f, kHolderY), 2, false);
    EXPECT_FALSE(page->_next_holder->isVisible());
    EXPECT_FALSE(page->_previous_holder->isVisible());
    liftAt(Vec2(300.f, kHolderY));
    tapNextArrow(page);
    settle();
    EXPECT_EQ(page->_chapter_index, 0);
    EXPECT_FLOAT_EQ(page->_current_holder->getPositionX(), 320.f);
}

TEST_F(ChapterCarousel, OnlyTouchesWithin280OfTheMiddleHolderDrag) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    // dy is measured from the holder's centre. A touch that is taken moves the middle with the
    // finger from 320 to 300; one outside the band leaves it at 320.
    const struct {
        float dy;
        bool taken;
    } cases[] = {{281.f, false}, {279.f, true}, {-279.f, true}, {-281.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        drag(Vec2(320.f, kHolderY + c.dy), Vec2(300.f, kHolderY + c.dy), 2, false);
        EXPECT_FLOAT_EQ(page->_current_holder->getPositionX(), c.taken ? 300.f : 320.f);
        // Lifting at 300 is no turn, so the page settles back to 320 and the next row starts from
        // the same place.
        liftAt(Vec2(300.f, kHolderY + c.dy));
        settle();
    }
}

TEST_F(ChapterCarousel, LeavingTheBandEndsTheDragAsARelease) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    // Moves the middle 120 points left, from 320 to 200, and keeps the finger down. The next move
    // is 300 above the centre, outside the 280 band, and must count as a release at x 200.
    drag(Vec2(320.f, kHolderY), Vec2(200.f, kHolderY), 4, false);
    director()->queueDesignTouch(Phase::Moved, 0, Vec2(200.f, kHolderY + 300.f));
    step(1);
    EXPECT_EQ(page->_chapter_index, 1) << "released at x 200, left of 248";
    // The same finger comes back into the band without having been lifted. Were the touch still
    // tracked, the page would be dragged again and could turn a second time.
    director()->queueDesignTouch(Phase::Moved, 0, Vec2(100.f, kHolderY));
    step(1);
    settle();
    EXPECT_FLOAT_EQ(page->_current_holder->getPositionX(), 320.f) << "the touch no longer drags";
    EXPECT_EQ(page->_chapter_index, 1);
}

TEST_F(ChapterCarousel, ADragOfMoreThan24PointsCancelsTheSlotPress) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    ChapterSlot* slot = page->_current_holder->_slots[0];
    const Vec2 at = onScreen(slot);
    // The limit itself still counts as a press: 24 points either way keep it and 25 cancel it.
    const struct {
        float dx;
        bool pressed;
    } cases[] = {{24.f, true}, {25.f, false}, {-24.f, true}, {-25.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // One move carries the whole distance, so the press is decided on exactly dx.
        drag(at, at + Vec2(c.dx, 0.f), 1, false);
        EXPECT_EQ(slot->isPressed(), c.pressed);
        // A kept press leaves the drag's reference at 320; a cancelled one shifts it by dx, to 345
        // for 25 points.
        EXPECT_FLOAT_EQ(page->_drag_start_x, c.pressed ? 320.f : 320.f + c.dx) << "the reference moves on";
        liftAt(at + Vec2(c.dx, 0.f));
        settle();
        // A press that survives the lift selects level 1000, the slot's own, and a cancelled one
        // leaves 0. The selection is then cleared and the selector closed, so the next row can't
        // pass on old state.
        EXPECT_EQ(UserInfo::getInstance()->_selected_level, c.pressed ? 1000 : 0);
        UserInfo::getInstance()->_selected_level = 0;
        closeSelecter();
    }
}

TEST_F(ChapterCarousel, DraggingPast640OrBelow0TurnsDuringTheDrag) {
    // Both drags cover 340 points. From 320 the middle would reach 660 or -20, beyond 640 or 0, so
    // the page turns while the finger is still down. Both rows expect index 1, as two chapters
    // wrap to the same neighbour.
    const struct {
        float fromX, toX;
        int index;
        const char* what;
    } cases[] = {{100.f, 440.f, 1, "the middle past 640 turns back"}, {540.f, 200.f, 1, "below 0 turns on"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before ended on chapter 1 and the page opens on the stored choice, so it is put
        // back to 0.
        UserInfo::getInstance()->_selected_chapter = 0;
        MenuChapterPage* page = openChapters();
        ASSERT_NE(page, nullptr);
        drag(Vec2(c.fromX, kHolderY), Vec2(c.toX, kHolderY), 17, false);
        EXPECT_EQ(page->_chapter_index, c.index);
        const float x = page->_current_holder->getPositionX();
        // The turn hands the middle role to a neighbour, which brings the middle back into 0 to
        // 640. The outer holders keep their distance of 640 to it even in mid-drag.
        EXPECT_TRUE(x >= 0.f && x <= 640.f) << x;
        EXPECT_FLOAT_EQ(page->_previous_holder->getPositionX(), x - 640.f);
        EXPECT_FLOAT_EQ(page->_next_holder->getPositionX(), x + 640.f);
        director()->reset();
    }
}

TEST_F(ChapterCarousel, AReleaseTurnsOnlyPast392Or248) {
    // From 320, a dx of 72 ends at 392 and -72 at 248, which are still no turn; 73 ends at 393 and
    // -73 at 247, which are.
    const struct {
        float dx;
        int index;
    } cases[] = {{72.f, 0}, {73.f, 1}, {-72.f, 0}, {-73.f, 1}};
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        if (page->_chapter_index != 0) page->pressTurnNext();  // two chapters: on is back to the first
        settle();
        ASSERT_EQ(page->_chapter_index, 0);
        // Without the last argument the drag ends with a lift. The index changes at once on that
        // release, while the holder needs settle() to reach 320.
        drag(Vec2(320.f, kHolderY), Vec2(320.f + c.dx, kHolderY), 4);
        EXPECT_EQ(page->_chapter_index, c.index);
        settle();
        EXPECT_FLOAT_EQ(page->_current_holder->getPositionX(), 320.f);
    }
}

TEST_F(ChapterCarousel, DuringAModeSwitchArrowsOnlySettleAndTheModeButtonsAreLocked) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_normal_mode_button->isLocked()) << "normal mode shown";
    EXPECT_FALSE(page->_elite_mode_button->isLocked());

    tapNode(page->_elite_mode_button);
    EXPECT_FALSE(page->_page_active);
    EXPECT_TRUE(page->_normal_mode_button->isLocked());
    EXPECT_TRUE(page->_elite_mode_button->isLocked());
    // Puts the middle off its place by hand, so that the settling by the arrow can be seen: the
    // index stays 0, yet the holder must return to 320.
    page->_current_holder->setPositionX(300.f);
    tapNextArrow(page);
    EXPECT_EQ(page->_chapter_index, 0);
    step(framesFor(0.2f));
    EXPECT_FLOAT_EQ(page->_current_holder->getPositionX(), 320.f) << "settled";
    EXPECT_TRUE(page->_page_active);
    // Once the switch is over, the button of the mode now shown stays locked and the other one
    // opens. The difficulty is 1 for elite and 0 for normal.
    EXPECT_FALSE(page->_normal_mode_button->isLocked());
    EXPECT_TRUE(page->_elite_mode_button->isLocked());
    EXPECT_EQ(ChapterPageHolder::_chapter_selected_difficulty, 1);

    tapNode(page->_normal_mode_button);
    EXPECT_TRUE(page->_elite_mode_button->isLocked());
    // The way back to normal mode goes through the same pause, so the back arrow is refused there
    // too.
    tapBackArrow(page);
    EXPECT_EQ(page->_chapter_index, 0);
    settle();
    EXPECT_TRUE(page->_page_active);
    EXPECT_TRUE(page->_normal_mode_button->isLocked());
    EXPECT_FALSE(page->_elite_mode_button->isLocked());
    EXPECT_EQ(ChapterPageHolder::_chapter_selected_difficulty, 0);
    EXPECT_TRUE(page->_current_holder->_slots[0]->isVisible());
    EXPECT_FALSE(page->_current_holder->_elite_boxes[0]->isVisible());
}

TEST_F(ChapterCarousel, BackReturnsToTheHomePageAndTheAtlasGoesWithThePage) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(logged("page MenuChapterPage"));
    EXPECT_FALSE(ChapterSlot::_white_frames.empty());
    tapNode(menu->_back_button);
    step(framesFor(MenuScene::kSwitchWait) + 2);
    EXPECT_EQ(dynamic_cast<MenuChapterPage*>(menu->_current_page), nullptr);
    // These frames and pointers are static and would outlive the page. They must be emptied when
    // it goes, or the next page would find entries from an atlas that is no longer loaded.
    EXPECT_TRUE(ChapterSlot::_white_frames.empty());
    EXPECT_EQ(ChapterSlot::_back_0[0], nullptr);
    EXPECT_EQ(ChapterPageHolder::_chapter_name, nullptr);
}

}  // namespace
}  // namespace menu_test
