// The home page's mode cells: what each kind shows for the profile's
// stars, level 1008 and login, the login gates of the endless and farm
// cells and how expanding one collapses the other, the difficulty buttons
// and where they lead, the endless countdown and the farm count frame by
// frame, missing table rows, the idle sway and the shine timings.

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuEndlessPage.h"
#include "menu/MenuFarmPage.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"

namespace menu_test {
namespace {

using Cell = MenuMainPageCell;

// Shared reading of a cell's state for the tests below. A cell is either expanded, with its mode
// button locked and its difficulty buttons in reach, or collapsed, the other way round. Between
// the two its buttons slide and fade for kSlideTime, so tests wait that long before they check the
// final state.
class HomeCells : public HomeFixture {
protected:
    // A null sprite counts as not showing the frame, so a missing caption fails the expectation
    // instead of crashing the test.
    static bool shows(const engine::Sprite* sprite, const char* frame) {
        return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // The texts of the node's labels.
    static std::vector<std::string> labelsOf(const engine::Node* node) {
        // A null node gives an empty list, just as a node without labels does, so a test that
        // expects no labels has to make sure of the node first.
        std::vector<std::string> texts;
        if (node)
            for (engine::Node* child : node->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
    // The normal and hard buttons are left out because too few stars may keep them locked in an
    // expanded cell.
    static bool expanded(const Cell* cell) {
        return cell->_mode_button->isLocked() && cell->_easy_button->isVisible() && !cell->_easy_button->isLocked();
    }
    // All three buttons must be both hidden and locked. This asks more than not being expanded: a
    // cell still fading out has visible buttons, and a cell locked as a whole has a locked mode
    // button, so both give false.
    static bool collapsed(const Cell* cell) {
        for (const ClickButton* b : {cell->_easy_button, cell->_normal_button, cell->_hard_button})
            if (b->isVisible() || !b->isLocked()) return false;
        return !cell->_mode_button->isLocked();
    }
    // Does not check that the cell opened, so the login tests can use it for taps that are
    // refused. The extra frame takes the test past the end of the slide.
    void expand(Cell* cell) {
        tapNode(cell->_mode_button);
        step(framesFor(Cell::kSlideTime) + 1);
    }
};

TEST_F(HomeCells, TheCampaignCellShowsTheStarTotalAndIsAlwaysOpen) {
    for (int stars : {0, 57}) {
        SCOPED_TRACE(stars);
        MenuMainPage* page = home(stars);
        ASSERT_NE(page, nullptr);
        const Cell* cell = page->_campaign_cell;
        FloatView* total = nullptr;
        for (engine::Node* child : cell->_mode_button->getChildren())
            if (auto* view = dynamic_cast<FloatView*>(child)) total = view;
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->getString(), std::to_string(stars));
        EXPECT_EQ(total->getPosition(), engine::Vec2(565.f, 55.f));
        EXPECT_FALSE(cell->_mode_button->isLocked());
        EXPECT_EQ(cell->_lock_sprite, nullptr);
    }
}

// The two locks are separate: 100 stars pass the threshold, yet the level left locked in the
// profile keeps the cell shut, and the lock picture is then the one for the level, without a star
// count.
TEST_F(HomeCells, AnEndlessCellWithEnoughStarsButLevel1008LockedShowsTheLevelLock) {
    UserInfo* p = UserInfo::getInstance();
    p->updataChapterLevel(Cell::kEndlessLevel, false, false, false, false, 0, false);
    MenuMainPage* page = home(100);
    ASSERT_NE(page, nullptr);
    const Cell* cell = page->_endless_cell;
    ASSERT_NE(cell->_lock_sprite, nullptr);
    EXPECT_TRUE(shows(cell->_lock_sprite, "Main_Page_locked_level.png"));
    EXPECT_EQ(cell->_lock_sprite->getAnchorPoint(), engine::Vec2(1.f, 1.f));
    EXPECT_TRUE(labelsOf(cell->_lock_sprite).empty()) << "no label";
    EXPECT_TRUE(cell->_mode_button->isLocked());
    EXPECT_TRUE(shows(cell->_mode_button, "Main_Page_endlesslock.png"));
    EXPECT_EQ(cell->_endless_caption, nullptr) << "no status for a locked cell";
    tapNode(cell->_mode_button);
    EXPECT_FALSE(cell->_easy_button->isVisible());
}

// The cell as a whole is held to the threshold of its type 2 row, the easy difficulty: 12 stars
// against 30 lock it and give the label 12/30, whatever the other rows ask.
TEST_F(HomeCells, AFarmCellBelowItsThresholdShowsStarsOwnedOverNeeded) {
    loadRows<FarmInfo>({farmRow(200, 2, 30), farmRow(210, 3, 40), farmRow(220, 4, 50)});
    MenuMainPage* page = home(12);
    ASSERT_NE(page, nullptr);
    const Cell* cell = page->_farm_cell;
    ASSERT_NE(cell->_lock_sprite, nullptr);
    EXPECT_TRUE(shows(cell->_lock_sprite, "Main_Page_locked.png"));
    EXPECT_EQ(labelsOf(cell->_lock_sprite), std::vector<std::string>{"12/30"});
    EXPECT_TRUE(cell->_mode_button->isLocked());
    EXPECT_EQ(cell->_farm_caption, nullptr);
}

TEST_F(HomeCells, ExpandingLocksTheDifficultiesWhoseThresholdIsNotReached) {
    loadRows<FarmInfo>({farmRow(200, 2, 0), farmRow(210, 3, 30), farmRow(220, 4, 60)});
    MenuMainPage* page = home(40);
    ASSERT_NE(page, nullptr);
    Cell* cell = page->_farm_cell;
    expand(cell);
    EXPECT_TRUE(cell->_mode_button->isLocked());
    EXPECT_FALSE(cell->_easy_button->isLocked());
    EXPECT_FALSE(cell->_normal_button->isLocked());
    EXPECT_TRUE(labelsOf(cell->_normal_button).empty());
    EXPECT_TRUE(cell->_hard_button->isLocked());
    EXPECT_EQ(labelsOf(cell->_hard_button), std::vector<std::string>{"40/60"});
    // The buttons slid in from 100 px to the right of their places.
    EXPECT_EQ(cell->_easy_button->getPosition(), engine::Vec2(cell->_cell_size.width / 5.f, cell->_cell_size.height / 2.f));
    EXPECT_EQ(cell->_easy_button->getOpacity(), 255);
    EXPECT_FALSE(cell->_farm_caption->isVisible()) << "the status hides while expanded";
}

// A missing row must not pass for a threshold of 0. The farm stays shut with 12 stars although its
// other two rows ask for just 5, because the type 2 row is the one that is gone. In the endless
// cell only the hard button is affected. The unknown threshold shows as a question mark.
TEST_F(HomeCells, MissingRowsAreOutOfReach) {
    // No endless row of type 4 and no farm row of type 2.
    loadRows<EndlessInfo>({endlessRow(100, 2, 0, 0), endlessRow(101, 2, 1, 0), endlessRow(102, 2, 2, 0),
                           endlessRow(110, 3, 0, 5), endlessRow(111, 3, 1, 5), endlessRow(112, 3, 2, 5)});
    loadRows<FarmInfo>({farmRow(210, 3, 5), farmRow(220, 4, 5)});
    MenuMainPage* page = home(12);
    ASSERT_NE(page, nullptr);
    Cell* farm = page->_farm_cell;
    EXPECT_TRUE(farm->_mode_button->isLocked()) << "the whole farm cell";
    EXPECT_EQ(labelsOf(farm->_lock_sprite), std::vector<std::string>{"12/?"});

    Cell* endless = page->_endless_cell;
    expand(endless);
    EXPECT_FALSE(endless->_normal_button->isLocked());
    EXPECT_TRUE(endless->_hard_button->isLocked());
    EXPECT_EQ(labelsOf(endless->_hard_button), std::vector<std::string>{"12/?"});
    step(framesFor(1.f));
}

// The farm cell opens at login types 0 and 1. The endless cell needs type 1, or a value of 2600,
// 2602 or 2604 under guide key 7, with which it opens even offline; 2605 no longer counts. A
// refused tap shows the prompt and leaves the cell collapsed.
TEST_F(HomeCells, LoginGatesOfTheEndlessAndFarmCells) {
    const std::string prompt = DataController::readStrFromId("10127");
    struct Case {
        const char* what;
        int loginType;
        int guideKey7;
        bool endlessOpens, farmOpens;
    };
    const Case cases[] = {
        {"offline", -1, 0, false, false},
        {"login type 0", 0, 0, false, true},
        {"login type 1", 1, 0, true, true},
        {"offline, the endless step pending (the default)", -1, 2600, true, false},
        {"offline, the endless step under way", -1, 2602, true, false},
        {"login type 0, the last endless step", 0, 2604, true, true},
        {"login type 0, the endless steps over", 0, 2605, false, true},
    };
    for (const Case& c : cases) {
        for (bool endless : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (endless ? ", endless" : ", farm"));
            UserInfo* p = UserInfo::getInstance();
            // Set again for each cell, because a refused tap leaves -1 here: at login type 0 the
            // endless run would otherwise shut the farm run too.
            p->_login_type = c.loginType;
            p->_guide_data[7] = c.guideKey7;
            MenuMainPage* page = home();
            ASSERT_NE(page, nullptr);
            Cell* cell = endless ? page->_endless_cell : page->_farm_cell;
            const bool opens = endless ? c.endlessOpens : c.farmOpens;
            expand(cell);
            EXPECT_EQ(expanded(cell), opens);
            EXPECT_EQ(promptShows(prompt), !opens);
            if (!opens) {
                EXPECT_EQ(p->_login_type, -1) << "the prompt is the offline state";
                EXPECT_TRUE(collapsed(cell));
            }
        }
    }
}

// Three things hang together: a tap on one cell folds up the other if that was expanded, the
// folded cell gets its status back, and its sway, ended by the expansion, does not return. A cell
// that was never expanded keeps swaying.
TEST_F(HomeCells, ExpandingOneCellCollapsesTheOtherAndItsSwayEndsForGood) {
    MenuMainPage* page = home(100);
    ASSERT_NE(page, nullptr);
    Cell* endless = page->_endless_cell;
    Cell* farm = page->_farm_cell;
    // home() has already run 0.2 s and one frame, so these are taken off to land on 2.4 s, where
    // the two cells stand at -3 and 3.
    step(framesFor(2.4f) - framesFor(0.2f) - 1);  // 2.4 s after the build
    EXPECT_NEAR(endless->getRotation3D().y, -3.f, 0.01f) << "the endless cell swings against the others";
    EXPECT_NEAR(farm->getRotation3D().y, 3.f, 0.01f);

    expand(endless);
    ASSERT_TRUE(expanded(endless));
    EXPECT_FALSE(endless->_endless_caption->isVisible());
    EXPECT_TRUE(farm->getNumberOfRunningActions() > 0) << "a cell never expanded does not collapse";

    // A plain tap rather than expand(), because the next two checks need the moment before the
    // slide has run: the farm cell already counts as expanded while the endless buttons are still
    // visible.
    tapNode(farm->_mode_button);
    EXPECT_TRUE(expanded(farm));
    EXPECT_TRUE(endless->_easy_button->isVisible()) << "fading out";
    step(framesFor(Cell::kSlideTime) + 1);
    EXPECT_TRUE(collapsed(endless));
    EXPECT_TRUE(endless->_endless_caption->isVisible()) << "its status is back";
    EXPECT_TRUE(endless->isScheduled(Cell::kEndlessKey));
    EXPECT_EQ(endless->getNumberOfRunningActions(), 0u);
    const float angle = endless->getRotation3D().y;
    step(framesFor(3.f));
    EXPECT_EQ(endless->getRotation3D().y, angle) << "no more sway";

    // A second collapse replays on the hidden buttons, which end as they were.
    endless->ButtonOut();
    EXPECT_TRUE(endless->_easy_button->isVisible());
    step(framesFor(Cell::kSlideTime) + 1);
    EXPECT_TRUE(collapsed(endless));
}

// The buttons choose difficulty 1, 2 or 3, and in the farm cell they also set _selected_farm to
// 999 plus that number, so normal gives 1001. The endless cell leaves _selected_farm alone.
TEST_F(HomeCells, DifficultyButtonsOpenTheirLobbies) {
    struct Case {
        const char* what;
        bool farm;
        ClickButton* Cell::*button;
        int difficulty;
        int selectedFarm;  // 0: left as it was
    };
    const Case cases[] = {
        {"endless easy", false, &Cell::_easy_button, 1, 0},
        {"endless hard", false, &Cell::_hard_button, 3, 0},
        {"farm easy", true, &Cell::_easy_button, 1, 1000},
        {"farm normal", true, &Cell::_normal_button, 2, 1001},
        {"farm hard", true, &Cell::_hard_button, 3, 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProfile();
        MenuMainPage* page = home(100);
        ASSERT_NE(page, nullptr);
        Cell* cell = c.farm ? page->_farm_cell : page->_endless_cell;
        expand(cell);
        tapNode(cell->*c.button);
        EXPECT_EQ(cell->_chosen_difficulty, c.difficulty);
        EXPECT_EQ(UserInfo::getInstance()->_selected_farm, c.selectedFarm) << "set before the lobby opens";
        EXPECT_TRUE(switching(menu));
        step(framesFor(0.3f));
        step(framesFor(0.3f));
        if (c.farm) {
            auto* lobby = dynamic_cast<MenuFarmPage*>(menu->_current_page);
            ASSERT_NE(lobby, nullptr);
            EXPECT_EQ(lobby->_difficulty, c.difficulty);
        } else {
            auto* lobby = dynamic_cast<MenuEndlessPage*>(menu->_current_page);
            ASSERT_NE(lobby, nullptr);
            EXPECT_EQ(lobby->_difficulty, c.difficulty);
        }
    }
}

// 125 s are 2 minutes and 5 seconds. Whole hours are not carried over: 3700 s show as 61 minutes
// and 40 seconds under 00 hours. With no attempts left the cooldown is not shown at all. The
// attempts digit stands 47 to the right of its caption, at 567 for 520 and 577 for 530.
TEST_F(HomeCells, TheEndlessStatusFollowsAttemptsAndCooldownEveryFrame) {
    struct Case {
        const char* what;
        int attempts;
        int cooldown;  // seconds left
        const char* caption;
        float captionX, captionY;
        std::vector<std::string> hms;  // hours, minutes, seconds
        std::string attemptsShown;
        float attemptsX;
    };
    const Case cases[] = {
        {"a short cooldown", 4, 125, "Main_Page_list_txt_cd.png", 520.f, 52.f, {"00", "02", "05"}, "4", 567.f},
        {"minutes past 59", 4, 3700, "Main_Page_list_txt_cd.png", 520.f, 52.f, {"00", "61", "40"}, "4", 567.f},
        {"ready", 4, 0, "Main_Page_list_txt_ljtz_end.png", 530.f, 60.f, {"", "", ""}, "4", 577.f},
        {"no attempts over a cooldown", 0, 125, "Main_Page_list_txt_over.png", 525.f, 45.f, {"", "", ""}, "", 567.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProfile();
        UserInfo* p = UserInfo::getInstance();
        MenuMainPage* page = home();
        ASSERT_NE(page, nullptr);
        // Changed after the build, so the values checked can only come from the one frame stepped
        // below.
        p->_endless_time = c.attempts;
        p->_endless_cooldown_end = now + c.cooldown;
        step(1);
        const Cell* cell = page->_endless_cell;
        EXPECT_TRUE(shows(cell->_endless_caption, c.caption));
        EXPECT_EQ(cell->_endless_caption->getPosition(), engine::Vec2(c.captionX, c.captionY));
        EXPECT_EQ(cell->_hours_view->getString(), c.hms[0]);
        EXPECT_EQ(cell->_minutes_view->getString(), c.hms[1]);
        EXPECT_EQ(cell->_seconds_view->getString(), c.hms[2]);
        EXPECT_EQ(cell->_attempts_view->getString(), c.attemptsShown);
        if (!c.attemptsShown.empty()) {
            EXPECT_FLOAT_EQ(cell->_attempts_view->getPositionX(), c.attemptsX);
        }
    }
}

// The end time is fixed and the views show what is left of it: 61 s at the build, 59 s once two
// have passed, and nothing after 61, when the caption changes to ready. Each advance() needs a
// frame after it for the views to follow.
TEST_F(HomeCells, TheCountdownRunsDownWithTheClock) {
    UserInfo* p = UserInfo::getInstance();
    p->_endless_cooldown_end = now + 61;
    MenuMainPage* page = home();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_endless_cell->_minutes_view->getString(), "01");
    advance(2);
    step(1);
    EXPECT_EQ(page->_endless_cell->_minutes_view->getString(), "00");
    EXPECT_EQ(page->_endless_cell->_seconds_view->getString(), "59");
    advance(59);
    step(1);
    EXPECT_TRUE(shows(page->_endless_cell->_endless_caption, "Main_Page_list_txt_ljtz_end.png"));
}

// The count is the stored time plus the time since the last result, divided by the recovery time
// and cut to 50: (1200 + 600) / 600 gives 3, and 86400 / 600 = 144 gives 50. A recovery time of 0
// must not be divided by and gives 0; a clock behind the last result gives 0, not -1.
TEST_F(HomeCells, TheFarmCountIsTheStockGrownBackCappedAndNeverNegative) {
    struct Case {
        const char* what;
        int recoverTime;
        int64_t stockTime;
        int64_t sinceLastResult;
        std::string shown;
    };
    // In the last row the plain sum of both times would exceed int64_t, which is undefined for
    // signed numbers, so the cap of 50 has to be reached without forming it.
    const Case cases[] = {
        {"an hour", 600, 0, 3600, "6"},
        {"a day, capped", 600, 0, 86400, "50"},
        {"with the stored part", 600, 1200, 600, "3"},
        {"no regrowth period", 0, 0, 86400, "0"},
        {"the clock behind the last result", 600, 0, -600, "0"},
        {"times far out of range", 600, INT64_MAX, 1, "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProfile();
        loadRows<FarmInfo>({farmRow(200, 2, 0, c.recoverTime, 50), farmRow(210, 3, 0), farmRow(220, 4, 0)});
        UserInfo* p = UserInfo::getInstance();
        p->_farm_data_time = c.stockTime;
        p->_farm_last_time = now - c.sinceLastResult;
        MenuMainPage* page = home();
        ASSERT_NE(page, nullptr);
        const Cell* cell = page->_farm_cell;
        EXPECT_TRUE(shows(cell->_farm_caption, "Main_Page_list_txt_ljtz_farm.png"));
        EXPECT_EQ(cell->_farm_count_view->getString(), c.shown);
        EXPECT_EQ(cell->_farm_count_view->getPosition(), engine::Vec2(582.f, 37.f));
    }
}

TEST_F(HomeCells, NoFarmAttemptsShowTheOverCaptionAndNoCount) {
    UserInfo::getInstance()->_farm_time = 0;
    MenuMainPage* page = home();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page->_farm_cell->_farm_caption, "Main_Page_list_txt_over.png"));
    EXPECT_EQ(page->_farm_cell->_farm_caption->getPosition(), engine::Vec2(525.f, 45.f));
    EXPECT_EQ(page->_farm_cell->_farm_count_view->getString(), "");
}

// The star lock and the login gate are separate: 12 stars lock the farm cell at its threshold of
// 30 offline too, while the endless mode button stays unlocked, since the login is looked at when
// it is tapped.
TEST_F(HomeCells, OfflineTheCellsHaveNoStatusButStillLockByStars) {
    loadRows<FarmInfo>({farmRow(200, 2, 30), farmRow(210, 3, 40), farmRow(220, 4, 50)});
    UserInfo::getInstance()->_login_type = -1;
    MenuMainPage* page = home(12);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_endless_cell->_endless_caption, nullptr);
    EXPECT_EQ(page->_endless_cell->_attempts_view, nullptr);
    EXPECT_FALSE(page->_endless_cell->_mode_button->isLocked());
    EXPECT_TRUE(page->_farm_cell->_mode_button->isLocked());
    // With no status views to fill, this pair of calls must leave the update unscheduled.
    page->_endless_cell->removeEndless();
    page->_endless_cell->addEndless();
    EXPECT_FALSE(page->_endless_cell->isScheduled(Cell::kEndlessKey));
}

TEST_F(HomeCells, ShineSweepsComeAtRandomTenthsFirstWithin20sThen8To21sApart) {
    engine::Random::seed(20261227);
    // Built by hand instead of through home(), which would run frames before the count starts;
    // frame 1 here is the first after the build.
    menu = runMenu();
    menu->replacePage(&MenuMainPage::create);
    auto* page = dynamic_cast<MenuMainPage*>(menu->_current_page);
    ASSERT_NE(page, nullptr);
    const Cell* cells[] = {page->_campaign_cell, page->_endless_cell, page->_farm_cell};
    std::vector<int> starts[3];
    std::vector<int> lengths[3];
    bool running[3] = {false, false, false};
    int began[3] = {0, 0, 0};
    // Enough for three starts at the slowest: 20 s and then two gaps of 21 s make 62 s.
    const int frames = framesFor(65.f);
    for (int frame = 1; frame <= frames; ++frame) {
        step(1);
        for (int i = 0; i < 3; ++i) {
            const bool now = cells[i]->_shine_line->getNumberOfRunningActions() > 0;
            // Gaps are at least 8 s and sweeps last at most about 6.25 s, so there is a pause
            // between two sweeps and each start shows as a change from idle to running.
            if (now && !running[i]) {
                starts[i].push_back(frame);
                began[i] = frame;
                EXPECT_NEAR(cells[i]->_shine_line->getPositionY(), 24.f, 1.f) << "from the foot of the picture";
            }
            // A sweep still under way when the loop ends is not added, so no cut-off length is
            // checked.
            if (!now && running[i]) lengths[i].push_back(frame - began[i]);
            running[i] = now;
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(starts[i].size(), 3u);
        EXPECT_GE(starts[i][0], framesFor(1.f));
        EXPECT_LE(starts[i][0], framesFor(20.f));
        for (size_t k = 0; k < starts[i].size(); ++k) {
            EXPECT_EQ(starts[i][k] % 6, 0) << "whole tenths of a second";
            if (k == 0) continue;
            const int gap = starts[i][k] - starts[i][k - 1];
            EXPECT_GE(gap, framesFor(8.f));
            EXPECT_LE(gap, framesFor(21.f));
        }
        // A sweep: the move over d, then the fade over d / 4, d from 4.0 to 5.0 s.
        for (int length : lengths[i]) {
            // With d = 4.0 the sum is 5 s, with d = 5.0 it is 6.25 s; one frame either way is
            // allowed for where the change is noticed.
            EXPECT_GE(length, framesFor(5.f) - 1);
            EXPECT_LE(length, framesFor(6.25f) + 1);
        }
    }
    // Two cells may share a first start by chance; only all three at once fail.
    EXPECT_FALSE(starts[0][0] == starts[1][0] && starts[1][0] == starts[2][0]) << "the cells do not shine in step";
}

}  // namespace
}  // namespace menu_test
