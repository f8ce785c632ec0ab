// Elite mode of the chapter page: the chapter it opens at, the four looks
// of an elite box, the start with and without attempts, the claim, and the
// attempts panel.

#include <string>
#include <vector>

#include "ChapterFixture.h"
#include "engine/TextureCache.h"
#include "support/ScriptedTransport.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace menu_test {
namespace {

using holdline_test::ScriptedTransport;

// Tests prepare levels and profile through the chapter fixture, open the page in elite mode, then
// read the boxes of the current holder. Boxes take their look from the profile when they are
// filled, so a later change of the records shows only after setData() or setEliteBox().
class EliteBoxes : public ChapterFixture {
protected:
    // Opens the page and switches to elite mode.
    MenuChapterPage* openElite() {
        MenuChapterPage* page = openChapters();
        // Null is passed on when the page did not open, so each caller checks the result before
        // using it.
        if (!page) return nullptr;
        tapNode(page->_elite_mode_button);
        settle();
        return page;
    }
    // Textures are compared by identity through the cache, so a file that was never loaded gives
    // false instead of a match.
    static bool showsPicture(const engine::Sprite* sprite, const std::string& file) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(file);
        return texture && sprite->getTexture() == texture;
    }
    static std::string attemptsText(MenuChapterPage* page) {
        const auto& panels = page->_elite_layer->getChildren();
        // The panel is the elite layer's only child and its label the panel's first. The texts in
        // parentheses are returned in place of a count, so a failed comparison names what was
        // absent.
        if (panels.size() != 1 || panels[0]->getChildren().empty()) return "(no panel)";
        auto* label = dynamic_cast<engine::Label*>(panels[0]->getChildren()[0]);
        return label ? label->getString() : "(no label)";
    }
};

// The search starts at the selected chapter and only goes back, ending at the first chapter when
// nothing is cleared. From index 1 with only 1100 cleared it goes to index 0. From index 0 it
// stays there although 1102 and 1103 are cleared, as it does not look ahead.
TEST_F(EliteBoxes, TheSwitchWalksBackToTheLatestChapterWithAClearedEliteLevel) {
    const struct {
        const char* what;
        int start;
        std::vector<int> cleared;  // of 1100, 1101 (chapter 1), 1102, 1103 (chapter 2)
        int index;
    } cases[] = {
        {"the current chapter's first", 1, {1102}, 1},
        {"the current chapter's second", 1, {1103}, 1},
        {"back to the first chapter", 1, {1100}, 0},
        {"none: the first without a test", 1, {}, 0},
        {"from the first", 0, {1102, 1103}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All four levels are reset to unlocked with no clears, so that clears from the previous
        // case do not steer the search.
        for (int id : {1100, 1101, 1102, 1103}) setLevel(id, true, 0);
        for (int id : c.cleared) setLevel(id, true, 2);
        UserInfo::getInstance()->_selected_chapter = c.start;
        MenuChapterPage* page = openElite();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_chapter_index, c.index);
        // The index alone could be right while the holder still shows another chapter, so the box
        // is checked too.
        EXPECT_EQ(page->_current_holder->_elite_boxes[0]->_chapter_id, page->_chapter_ids[c.index]);
        EXPECT_EQ(UserInfo::getInstance()->_selected_chapter, c.start) << "only a turn stores it";

        tapNode(page->_normal_mode_button);
        settle();
        EXPECT_EQ(page->_chapter_index, c.index) << "normal mode keeps the chapter";
        // The first normal level is 1000 in the first chapter and 1009 in the second, which proves
        // that the slots were filled for the chapter that elite mode chose.
        EXPECT_EQ(page->_current_holder->_slots[0]->_level_id, c.index == 0 ? 1000 : 1009);
        EXPECT_EQ(UserInfo::getInstance()->_selected_chapter, c.start);
        director()->reset();
    }
}

// Until the first-clear reward is claimed the box shows diamonds, afterwards gold and a chest. The
// stamina cost is hidden only while a claim waits, because the button then claims instead of
// starting a battle.
TEST_F(EliteBoxes, ABoxLooksLockedNewClearedOrClaimed) {
    const struct {
        const char* what;
        bool unlocked;
        int clears;
        bool claimed;
        const char* caption;
        bool gold, diamond, chest, cost;
        const char* button;
    } cases[] = {
        {"locked", false, 0, false, nullptr, false, false, false, false, nullptr},
        {"never cleared", true, 0, false, "elitebox_jiangli_txt_one.png", false, true, false, true,
         "elitebox_bt_kstz1.png"},
        {"cleared, not claimed", true, 3, false, "elitebox_jiangli_txt_two.png", false, true, false, false,
         "elitebox_bt_lqjl1.png"},
        {"cleared and claimed", true, 3, true, "elitebox_jiangli_txt_two.png", true, false, true, true,
         "elitebox_bt_kstz1.png"},
    };
    MenuChapterPage* page = openElite();
    ASSERT_NE(page, nullptr);
    EliteBox* box = page->_current_holder->_elite_boxes[0];  // 1100, boss_1, 10 stamina, 30 diamonds
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setLevel(1100, c.unlocked, c.clears);
        // A claim is recorded by the level's id in this list, so it is emptied before each case
        // decides whether to add 1100.
        UserInfo::getInstance()->_first_checkpoint.clear();
        if (c.claimed) UserInfo::getInstance()->_first_checkpoint.push_back(1100);
        // The same box is filled again for every look, so anything left over from the look before
        // would fail the checks.
        box->setData(1, 0);
        EXPECT_EQ(box->_level_id, 1100);
        EXPECT_EQ(box->_playable, c.unlocked);
        ASSERT_NE(box->_background, nullptr);
        if (!c.unlocked) {
            EXPECT_EQ(box->_action_button, nullptr);
            EXPECT_EQ(box->_background->getChildren().size(), 2u) << "the picture and the locked text";
            EXPECT_TRUE(showsPicture(box->_boss_picture, "Textures/Boss/UI_lock/boss_1.pvr.ccz"));
            ASSERT_NE(box->_locked_label, nullptr);
            EXPECT_EQ(box->_locked_label->getString(), textOf(20003));
            // A locked box has only its picture and text, so the labels, panels and button checked
            // below do not apply to it.
            continue;
        }
        EXPECT_TRUE(showsPicture(box->_boss_picture, "Textures/Boss/UI_unlock/boss_1.pvr.ccz"));
        EXPECT_EQ(box->_clears_label->getString(), std::to_string(c.clears));
        EXPECT_TRUE(showsFrame(box->_reward_caption, c.caption));
        EXPECT_EQ(box->_gold_panel->isVisible(), c.gold);
        EXPECT_EQ(box->_diamond_panel->isVisible(), c.diamond);
        EXPECT_EQ(box->_chest_panel->isVisible(), c.chest);
        EXPECT_EQ(box->_cost_label->isVisible(), c.cost);
        EXPECT_EQ(box->_cost_label->getString(), "10");
        EXPECT_EQ(box->_diamond_label->getString(), "30");
        EXPECT_EQ(box->_gold_label->getString(), "1000");
        ASSERT_NE(box->_action_button, nullptr);
        EXPECT_TRUE(showsFrame(box->_action_button, c.button));
    }
}

TEST_F(EliteBoxes, FillingABoxAgainAndAgainLeavesOnePanel) {
    MenuChapterPage* page = openElite();
    ASSERT_NE(page, nullptr);
    EliteBox* box = page->_current_holder->_elite_boxes[1];
    box->setData(1, 1);
    // The count is taken after a first fill for chapter 1, and the last fill is for chapter 1
    // again, so both counts describe the same look. The loop between alternates chapters 1 and 2,
    // and a panel not removed would leave more than one child.
    const size_t onPanel = box->_background->getChildren().size();
    for (int i = 0; i < 5; ++i) box->setData(i % 2 ? 2 : 1, 1);
    box->setData(1, 1);
    EXPECT_EQ(box->getChildren().size(), 1u);
    EXPECT_EQ(box->_background->getChildren().size(), onPanel);
}

// Zero and a negative count are both refused with a message, and a single attempt is enough to go
// on.
TEST_F(EliteBoxes, StartingNeedsAnAttemptLeft) {
    const struct {
        int attempts;
        bool starts;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {3, true}};
    // Unlocked but never cleared, so the button starts the level and has no reward to claim.
    setLevel(1100, true, 0);
    MenuChapterPage* page = openElite();
    ASSERT_NE(page, nullptr);
    EliteBox* box = page->_current_holder->_elite_boxes[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempts);
        UserInfo* profile = UserInfo::getInstance();
        profile->setEliteNumber(c.attempts);
        // Cleared on every pass, so that 1100 found afterwards can only come from this tap.
        profile->_selected_level = 0;
        tapNode(box->_action_button);
        step(framesFor(0.3f));
        EXPECT_EQ(promptShows(textOf(10185)), !c.starts);
        EXPECT_EQ(profile->_selected_level, c.starts ? 1100 : 0);
        if (c.starts) {
            EXPECT_EQ(profile->_battle_setup.chapterIndex, 1);
            EXPECT_EQ(profile->_battle_setup.levelIndex, 0) << "an elite level is not in the normal list";
            // Whatever the tap opened is closed again, here and in the other branch, so that the
            // next pass can reach the box's button.
            closeSelecter();
        } else {
            EXPECT_EQ(TheMessageBox::getInstance()->getTitleLabel()->getString(), textOf(10000));
            tapNode(TheMessageBox::getInstance()->getOkButton());
            step(framesFor(0.3f));
        }
    }
}

// The two amounts differ on purpose of telling them apart: the message shows the level's reward of
// 30, while the profile takes the 40 that the server reports as the new balance.
TEST_F(EliteBoxes, AClaimShowsTheDiamondsAndTurnsTheBoxToItsRegularReward) {
    ScriptedTransport server;
    // The answer has to be in place before the tap, since the claim sends its request from there.
    server.answer("/rmb/levelRmbAdd.json", R"({"resultCode":1,"data":{"userRmb":40,"levelIds":"1100"}})");
    // Cleared but not yet claimed is the one state in which the button claims.
    setLevel(1100, true, 2);
    MenuChapterPage* page = openElite();
    ASSERT_NE(page, nullptr);
    EliteBox* box = page->_current_holder->_elite_boxes[0];
    ASSERT_TRUE(showsFrame(box->_action_button, "elitebox_bt_lqjl1.png"));
    tapNode(box->_action_button);
    EXPECT_EQ(server.count("/rmb/levelRmbAdd.json"), 1u);
    TheMessageBox* message = TheMessageBox::getInstance();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getSlot(0)->getCountView()->getNumber(), 30);
    EXPECT_TRUE(showsFrame(box->_action_button, "elitebox_bt_kstz1.png"));
    EXPECT_FALSE(box->_diamond_panel->isVisible());
    EXPECT_TRUE(box->_gold_panel->isVisible());
    EXPECT_TRUE(box->_chest_panel->isVisible());
    EXPECT_TRUE(box->_cost_label->isVisible());
    EXPECT_EQ(UserInfo::getInstance()->_diamond, 40);
}

// One playable box is enough for the chapter; only two locked ones make it unplayable.
TEST_F(EliteBoxes, TwoLockedBoxesMakeTheChapterUnplayable) {
    const struct {
        bool first, second, playable;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    MenuChapterPage* page = openElite();
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        setLevel(1100, c.first, 0);
        setLevel(1101, c.second, 0);
        // Both boxes are filled again from the changed level records, as checkPlayable() would
        // otherwise judge the earlier state.
        page->_current_holder->setEliteBox(1, true);
        EXPECT_EQ(page->_current_holder->checkPlayable(), c.playable) << c.first << c.second;
    }
}

// The count is read once, when the panel is built. It stays "2/3" through a turn although only one
// attempt is left, and becomes "1/3" only after normal mode has removed the panel and elite mode
// has built a new one.
TEST_F(EliteBoxes, TheAttemptsPanelKeepsTheCountOfTheMomentEliteModeCame) {
    UserInfo::getInstance()->setEliteNumber(2);
    MenuChapterPage* page = openElite();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(attemptsText(page), "2/3");
    UserInfo::getInstance()->setEliteNumber(1);
    page->pressTurnNext();
    settle();
    EXPECT_EQ(attemptsText(page), "2/3");
    tapNode(page->_normal_mode_button);
    settle();
    EXPECT_EQ(attemptsText(page), "(no panel)");
    tapNode(page->_elite_mode_button);
    settle();
    EXPECT_EQ(attemptsText(page), "1/3");
}

// Holders are reused as the pages turn, so an offset left by one animation would build up or show
// in a later mode. The sequence turns in both modes and switches both ways to bring that out.
TEST_F(EliteBoxes, EveryHolderKeepsItsBoxesAndSlotsInPlaceThroughSwitchesAndTurns) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    const char* steps[] = {"turn", "elite", "turn", "normal", "elite", "turn", "normal"};
    for (const char* what : steps) {
        SCOPED_TRACE(what);
        if (std::string(what) == "turn") page->pressTurnNext();
        if (std::string(what) == "elite") tapNode(page->_elite_mode_button);
        if (std::string(what) == "normal") tapNode(page->_normal_mode_button);
        settle();
        // Positions are read only once the page is active again, not in the middle of a movement.
        ASSERT_TRUE(page->_page_active);
        // The two neighbours off screen are checked as well, because the next turn brings one of
        // them into view.
        for (ChapterPageHolder* holder : {page->_previous_holder, page->_current_holder, page->_next_holder}) {
            EXPECT_FLOAT_EQ(holder->_elite_boxes[0]->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(holder->_elite_boxes[1]->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(holder->_slots[0]->getPositionX(), -208.f);
        }
    }
}

}  // namespace
}  // namespace menu_test
