// The chapter page's level slots on the sample package: numbering, locked
// and won looks, the boss badge and the first-clear claim.

#include <string>

#include "ChapterFixture.h"
#include "support/ScriptedTransport.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace menu_test {
namespace {

using holdline_test::ScriptedTransport;

constexpr const char* kClaimPath = "/rmb/levelRmbAdd.json";
// The sample chapter starts at level 1000, so level 1008 is at index 8, counted from 0, which is
// the ninth slot.
constexpr int kBossLevel = 1008;  // slot 8 of chapter 1, 50 diamonds
constexpr int kBossSlot = 8;

class ChapterSlots : public ChapterFixture {};

TEST_F(ChapterSlots, NumbersReadChapterDashLevelExceptTheNinth) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    ChapterSlot* slot = page->_current_holder->_slots[0];
    // The expected values follow from nine slots per chapter: chapter is (n - 1) / 9 + 1 and level
    // (n - 1) % 9 + 1. For 100 that is 11 + 1 = 12 and 0 + 1 = 1, shown as "12-1"; for 18 it is
    // chapter 2, level 9, shown as a bare "9".
    const struct {
        int n;
        const char* shown;
        int chapter, level;
    } cases[] = {{1, "1-1", 1, 1}, {8, "1-8", 1, 8}, {9, "9", 1, 9}, {10, "2-1", 2, 1},
                 {17, "2-8", 2, 8}, {18, "9", 2, 9},  {27, "9", 3, 9}, {100, "12-1", 12, 1}};
    for (const auto& c : cases) {
        // One slot takes all the numbers in turn, so each call must replace the text, chapter and
        // level of the one before.
        slot->setViewNumber(c.n);
        EXPECT_EQ(slot->_number_view->getString(), c.shown) << c.n;
        EXPECT_EQ(slot->_chapter_number, c.chapter) << c.n;
        EXPECT_EQ(slot->_level_number, c.level) << c.n;
    }
}

TEST_F(ChapterSlots, TheSecondChapterNumbersItsSlotsFromTen) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    page->pressTurnNext();
    settle();
    ASSERT_EQ(page->_chapter_index, 1);
    const auto& slots = page->_current_holder->_slots;
    // The chapter's first level has view number 10, which reads "2-1"; slot 7 has 17 and reads
    // "2-8". The ninth slot would read "9", but a boss slot hides its number.
    EXPECT_EQ(slots[0]->_level_id, 1009);
    EXPECT_EQ(slots[0]->_number_view->getString(), "2-1");
    EXPECT_EQ(slots[7]->_number_view->getString(), "2-8");
    EXPECT_FALSE(slots[8]->_number_view->isVisible()) << "1017 is the boss level";
}

TEST_F(ChapterSlots, ALockedLevelShowsTheLockInTheLockColourAndIgnoresTaps) {
    // Both levels are changed before the page opens, because the slots take their look from the
    // profile when they are filled. Level 1002 is won with the first and third star, so a gap in
    // the middle must stay a gap.
    setLevel(1001, false, 0);
    setLevel(1002, true, 1, true, false, true);
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    const auto& slots = page->_current_holder->_slots;

    ChapterSlot* locked = slots[1];
    EXPECT_FALSE(locked->_unlocked);
    EXPECT_TRUE(locked->isLocked());
    EXPECT_TRUE(locked->_lock_icon->isVisible());
    EXPECT_FALSE(locked->_star_back->isVisible());
    EXPECT_EQ(locked->_number_view->getNumberColor(), engine::Color3B(0, 255, 252));
    // Had the tap gone through, the profile would now hold 1001.
    tapNode(locked);
    EXPECT_EQ(UserInfo::getInstance()->_selected_level, 0);

    ChapterSlot* won = slots[2];
    EXPECT_FALSE(won->_lock_icon->isVisible());
    EXPECT_TRUE(won->_star_back->isVisible());
    EXPECT_TRUE(won->_star_icons[0]->isVisible());
    EXPECT_FALSE(won->_star_icons[1]->isVisible());
    EXPECT_TRUE(won->_star_icons[2]->isVisible());
    EXPECT_EQ(won->_number_view->getNumberColor(), engine::Color3B(255, 255, 255));

    ChapterSlot* fresh = slots[0];  // 1000: unlocked, never won
    for (engine::Sprite* star : fresh->_star_icons) EXPECT_FALSE(star->isVisible());
}

TEST_F(ChapterSlots, ATapStoresTheLevelAndItsTitleAndKeepsThePage) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    page->pressTurnNext();
    settle();
    // Slot 2 of the second chapter is level 1009 + 2 = 1011. The battle set-up counts chapter and
    // level from 1, which gives 2 and 3.
    tapNode(page->_current_holder->_slots[2]);
    UserInfo* profile = UserInfo::getInstance();
    EXPECT_EQ(profile->_selected_level, 1011);
    EXPECT_EQ(profile->_battle_setup.chapterIndex, 2);
    EXPECT_EQ(profile->_battle_setup.levelIndex, 3);
    // The tap opens the selector over the menu and doesn't replace the page.
    EXPECT_EQ(menu->_current_page, page);
}

// One boss slot refilled case after case: each row starts from the look
// the row before left, which is what a player sees when the login changes
// while the page stays.
TEST_F(ChapterSlots, TheBossBadgeFollowsLoginClearsAndClaim) {
    // Set before opening, so that the first fill happens offline and leaves the slot with its
    // fresh look, which the first row then expects to keep.
    UserInfo::getInstance()->_login_type = -1;
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    ChapterSlot* boss = page->_current_holder->_slots[kBossSlot];
    UserInfo* profile = UserInfo::getInstance();
    // The order of the rows matters. The guest row after the claimable one expects the frame and
    // label height that row left, with the bobbing stopped, and the never-cleared row then has to
    // restore the fresh frame and the height of 52.
    const struct {
        const char* what;
        int loginType;
        int clears;
        bool claimed;
        bool shown;
        const char* frame;
        float labelY;
        bool bobs;
    } cases[] = {
        {"offline, cleared: the fresh look stays", -1, 1, false, true, "chapter_slot_stjl_zs2.png", 52.f, false},
        {"guest, cleared", 0, 1, false, true, "chapter_slot_stjl_zs2.png", 52.f, false},
        {"logged in, cleared: claimable", 1, 1, false, true, "chapter_slot_stjl_zs1.png", 31.f, true},
        {"guest again: the frame and label keep their place", 0, 1, false, true, "chapter_slot_stjl_zs1.png", 31.f,
         false},
        {"logged in, never cleared", 1, 0, false, true, "chapter_slot_stjl_zs2.png", 52.f, false},
        {"claimed", 1, 1, true, false, nullptr, 0.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile->_login_type = c.loginType;
        setLevel(kBossLevel, true, c.clears);
        // Emptied for each row, so that the claimed flag alone decides whether the boss level is
        // in the list.
        profile->_first_checkpoint.clear();
        if (c.claimed) profile->_first_checkpoint.push_back(kBossLevel);
        // Refills the slots of the same holder without rebuilding the page, which is why boss
        // stays valid and earlier looks can carry over.
        page->_current_holder->setChapter(1, true);
        EXPECT_FALSE(boss->_number_view->isVisible());
        EXPECT_TRUE(showsFrame(boss, "chapter_slot_back_9_0.png"));
        EXPECT_EQ(boss->_reward_badge->isVisible(), c.shown);
        EXPECT_EQ(boss->_reward_label->isVisible(), c.shown);
        // A claimed reward hides badge and label, and that row has no frame to compare.
        if (!c.shown) continue;
        EXPECT_EQ(boss->_reward_label->getString(), "50");
        EXPECT_TRUE(showsFrame(boss->_reward_badge, c.frame));
        EXPECT_FLOAT_EQ(boss->_reward_label->getPositionY(), c.labelY);
        // After 30 frames a bobbing badge stands at 74, ten above its rest of 64; one that doesn't
        // bob is still at 64.
        step(30);
        EXPECT_FLOAT_EQ(boss->_reward_badge->getPositionY(), c.bobs ? 74.f : 64.f);
    }
}

TEST_F(ChapterSlots, ABossTapClaimsOnlyWhileLoggedIn) {
    const struct {
        int loginType;
        bool claims;
    } cases[] = {{1, true}, {2, true}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loginType);
        // Made anew for each row, so the request count starts at zero.
        ScriptedTransport server;
        // The reply's userRmb of 33 differs on purpose from the level's reward of 50: the box must
        // show what was won, not the balance.
        server.answer(kClaimPath, R"({"resultCode":1,"data":{"userRmb":33,"levelIds":"1008"}})");
        UserInfo* profile = UserInfo::getInstance();
        profile->_login_type = c.loginType;
        profile->_first_checkpoint.clear();
        profile->_selected_level = 0;
        MenuChapterPage* page = openChapters();
        ASSERT_NE(page, nullptr);
        ChapterSlot* boss = page->_current_holder->_slots[kBossSlot];
        // The badge shows for all four login types, so the difference below comes from the tap and
        // not from the look.
        ASSERT_TRUE(boss->_reward_badge->isVisible());

        tapNode(boss);
        EXPECT_EQ(server.count(kClaimPath), c.claims ? 1u : 0u);
        // A tap that claims is used up by the claim and selects nothing. Without a login the same
        // tap selects the boss level like an ordinary slot, and the badge stays.
        EXPECT_EQ(profile->_selected_level, c.claims ? 0 : kBossLevel);
        EXPECT_EQ(boss->_reward_badge->isVisible(), !c.claims);
        if (c.claims) {
            // The level id goes into the profile's list, which is what keeps the badge hidden at
            // the next fill.
            EXPECT_EQ(profile->_first_checkpoint, std::vector<int>{kBossLevel});
            TheMessageBox* box = TheMessageBox::getInstance();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->getSlot(0)->getCountView()->getNumber(), 50);
        }
        director()->reset();
    }
}

TEST_F(ChapterSlots, AFailedClaimLeavesTheSlotAsItWas) {
    ScriptedTransport server;
    server.answer(kClaimPath, "NONE", ScriptedTransport::Via::Failure);
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    ChapterSlot* boss = page->_current_holder->_slots[kBossSlot];
    tapNode(boss);
    // The request did go out, so what follows tests the failed answer and not a refusal to ask.
    // Badge and list stay unchanged, which leaves the reward open for another tap.
    EXPECT_EQ(server.count(kClaimPath), 1u);
    EXPECT_TRUE(boss->_reward_badge->isVisible());
    EXPECT_TRUE(UserInfo::getInstance()->_first_checkpoint.empty());
}

TEST_F(ChapterSlots, TheLightSweepsFromBottomToTopAndComesAgain) {
    MenuChapterPage* page = openChapters();
    ASSERT_NE(page, nullptr);
    engine::Sprite* flash = page->_current_holder->_slots[4]->_flash;
    // The first sweep starts within 20 s of the slot's making.
    int frame = 0;
    while (flash->getPositionX() != ChapterSlot::kFlashX && frame < framesFor(20.f)) step(1), ++frame;
    // The loop also ends when its 20 s are used up, so this tells a sweep that began from one that
    // never came.
    ASSERT_EQ(flash->getPositionX(), ChapterSlot::kFlashX);
    // The light may already have risen a little in the frame in which it was noticed, hence the
    // tolerance.
    EXPECT_NEAR(flash->getPositionY(), ChapterSlot::kFlashBottom, 1.f);
    // It rises to the top, and the next one starts 8 to 21 s after it.
    step(framesFor(5.f));
    EXPECT_FLOAT_EQ(flash->getPositionY(), ChapterSlot::kFlashTop);
    // Starts at five seconds and not at zero, because those frames were already stepped since the
    // first sweep began.
    int next = framesFor(5.f);
    for (float lastY = flash->getPositionY(); next < framesFor(21.f) + 1; ++next) {
        step(1);
        // During a sweep y rises or stays at the top, so a smaller y means the light has jumped
        // back to the bottom for the next one.
        if (flash->getPositionY() < lastY) break;
        lastY = flash->getPositionY();
    }
    // One frame of slack covers the rounding of seconds to frames. If no second sweep comes, the
    // loop ends with next one above framesFor(21.f) and the upper check fails.
    EXPECT_GE(next, framesFor(8.f) - 1);
    EXPECT_LE(next, framesFor(21.f));
}

}  // namespace
}  // namespace menu_test
