// The chapter page on tables and profiles it cannot fully use: a stored
// chapter index outside the table, no chapters at all, short level and
// elite lists, and a boss picture that is not in the package.

#include <string>

#include "ChapterFixture.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ClickButton.h"

namespace menu_test {
namespace {

using engine::Vec2;

constexpr const char* kNineLevels = "1000;1001;1002;1003;1004;1005;1006;1007;1008";
// Three columns: the elite level ids, then for each of the two boxes a list of level id, boss
// enemy id and the id of the text shown while locked.
constexpr const char* kEliteLists = "1100;1101,1100;92010;20003,1101;92020;20004";

class ChapterBadInput : public ChapterFixture {};

TEST_F(ChapterBadInput, AStoredIndexOutsideTheTableOpensTheFirstChapter) {
    // With two chapters the valid indexes are 0 and 1, so 2 is the first one past the end, 7 lies
    // further out and -1 comes before the start.
    for (int stored : {7, -1, 2}) {
        SCOPED_TRACE(stored);
        UserInfo::getInstance()->_selected_chapter = stored;
        MenuChapterPage* page = openChapters();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_chapter_index, 0);
        // The neighbours wrap round: in a table of two, the chapter before index 0 and the one
        // after it are both index 1.
        EXPECT_EQ(page->_previous_index, 1);
        EXPECT_EQ(page->_next_index, 1);
        EXPECT_EQ(page->_current_holder->_slots[0]->_level_id, 1000);
        EXPECT_EQ(UserInfo::getInstance()->_selected_chapter, stored) << "kept until the next turn";
        page->pressTurnNext();
        EXPECT_EQ(UserInfo::getInstance()->_selected_chapter, 1);
        director()->reset();
    }
}

TEST_F(ChapterBadInput, WithoutChaptersThePageShowsItsTopBarAndTurnsNothing) {
    loadChapters({});
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_chapter_ids.empty());
    for (ChapterPageHolder* holder : {page->_current_holder, page->_previous_holder, page->_next_holder})
        EXPECT_FALSE(holder->isVisible());
    EXPECT_TRUE(page->_page_top->isVisible());

    // The turn buttons, a drag and both mode switches each have to cope with an empty id list, and
    // the page must still be active after the last of them.
    page->pressTurnNext();
    page->pressTurnBack();
    drag(Vec2(320.f, 566.f), Vec2(20.f, 566.f), 10);
    tapNode(page->_elite_mode_button);
    settle();
    page->switchNormal();
    settle();
    EXPECT_TRUE(page->_page_active);
    EXPECT_EQ(page->_chapter_index, 0);
    EXPECT_EQ(UserInfo::getInstance()->_selected_chapter, 0);
    for (ChapterPageHolder* holder : {page->_current_holder, page->_previous_holder, page->_next_holder})
        EXPECT_FALSE(holder->isVisible());
}

TEST_F(ChapterBadInput, ARowOfFiveLevelsHidesAndLocksTheOtherSlots) {
    // Chapter 1 has five ids for nine slots and chapter 2 has eleven, so one table covers both too
    // few and too many.
    loadChapters({std::string("1,1,20002,1000;1001;1002;1003;1004,") + kEliteLists,
                  std::string("2,2,20005,") + kNineLevels + ";1009;1010," + kEliteLists});
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    const auto& slots = page->_current_holder->_slots;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i]->isVisible(), i < 5);
        EXPECT_EQ(slots[i]->_unlocked, i < 5);
        EXPECT_EQ(slots[i]->isLocked(), i >= 5);
    }
    // Slot 7 is hidden and locked, so a tap on it must leave the selected level at the 0 that
    // SetUp stored.
    tapNode(slots[7]);
    EXPECT_EQ(UserInfo::getInstance()->_selected_level, 0);

    page->pressTurnNext();
    settle();
    // Read through the page again, since `slots` still refers to the holder that was current
    // before the turn.
    const auto& longer = page->_current_holder->_slots;
    EXPECT_EQ(longer[8]->_level_id, 1008) << "ids past the ninth are left out";
    for (ChapterSlot* slot : longer) EXPECT_TRUE(slot->isVisible());
}

TEST_F(ChapterBadInput, ShortEliteListsHideTheBoxOrLeaveTheLockedTextEmpty) {
    setLevel(1101, false, 0);
    // Box 0 gets a level id but no boss, so it is hidden; box 1 has a level id and a boss but no
    // text id, so it is shown with an empty locked label.
    loadChapters({std::string("1,1,20002,") + kNineLevels + ",1100;1101,1100,1101;92020"});
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    tapNode(page->_elite_mode_button);
    settle();
    EliteBox* oneElement = page->_current_holder->_elite_boxes[0];
    EXPECT_FALSE(oneElement->isVisible());
    EXPECT_FALSE(oneElement->_playable);
    EXPECT_EQ(oneElement->_action_button, nullptr);
    EliteBox* noText = page->_current_holder->_elite_boxes[1];
    EXPECT_TRUE(noText->isVisible());
    ASSERT_NE(noText->_locked_label, nullptr);
    EXPECT_EQ(noText->_locked_label->getString(), "");
    EXPECT_FALSE(page->_current_holder->checkPlayable());

    tapNode(page->_normal_mode_button);
    settle();
    EXPECT_TRUE(page->_page_active);
}

TEST_F(ChapterBadInput, AMissingBossPictureShowsThePlaceholderFrame) {
    // Enemy 11000 is a walker: the package has no boss pictures of it.
    loadChapters({std::string("1,1,20002,") + kNineLevels + ",1100;1101,1100;11000;20003,1101;11001;20004"});
    setLevel(1101, false, 0);
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    tapNode(page->_elite_mode_button);
    settle();
    // Box 0 is level 1100, open in the fixture's profile, so it asks for the UI_unlock picture;
    // box 1 is level 1101, locked above, so it asks for the UI_lock one.
    const struct {
        int box;
        const char* file;
    } cases[] = {{0, "Textures/Boss/UI_unlock/zombie_0.pvr.ccz"}, {1, "Textures/Boss/UI_lock/zombie_1.pvr.ccz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Sprite* picture = page->_current_holder->_elite_boxes[c.box]->_boss_picture;
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->getTexture(), nullptr);
        // The frame on show has to be the one the cache returns under the missing file's own name.
        EXPECT_TRUE(showsFrame(picture, c.file));
    }
}

}  // namespace
}  // namespace menu_test
