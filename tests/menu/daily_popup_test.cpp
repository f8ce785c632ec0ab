// The daily popup after a login: when the sign-in board comes, when the
// top-up banner comes in the emptied board, where each leads, and that
// every road ends with the popup gone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "engine/GLRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "menu/BuyMoneyBox.h"
#include "menu/FirstBox.h"
#include "profile/UserInfo.h"
#include "support/MenuFixture.h"
#include "support/Screen.h"
#include "support/ZoneScope.h"
#include "tasks/MenuAdvertPage.h"
#include "tasks/MenuEventPage.h"
#include "tasks/MenuTaskPage.h"
#include "ui/ClickButton.h"
#include "ui/ClickButton.h"

namespace menu_test {
namespace {

// An hour before noon is still the same UTC day, while an hour before kNow is 23:00 on 29
// February, so both sides of midnight can be reached with small offsets.
constexpr int64_t kNoon = kNow + 12 * 3600;  // 2024-03-01 12:00 UTC
constexpr const char* kPic1 = "Menu_Advert_Page_pic1.png";
constexpr const char* kPic2 = "Menu_Advert_Page_pic2.png";

// Each test writes the profile records first with signIn() and login(), then calls arrive(),
// because the popup's step is already settled when arrive() returns. The defaults from SetUp leave
// no sign-in reward and no top-up tier, so a test switches on only the condition it is about.
class DailyPopup : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before anything else is prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        // Days are compared in local time, so the zone is fixed; otherwise the results would
        // depend on the machine that runs the tests.
        zone.emplace("UTC0");
        now = kNoon;
        // The tier list is static and shared with other tests, so a copy is kept for TearDown and
        // the list starts empty.
        savedTiers = PayRewardInfo::infoList;
        PayRewardInfo::infoList.clear();
        // This is static too and would carry over from an earlier test. Here -1 stands for no tab
        // requested, and the tests that expect no page compare against it.
        MenuTaskPage::_requested_tab = -1;
        UserInfo* profile = UserInfo::getInstance();
        profile->_last_login_time = kNoon - 3600;  // this morning
        profile->_recharge_last = "";
        profile->_recharge_exchange = "";
        signIn(6);  // every day claimed: no sign-in reward waits
    }
    void TearDown() override {
        // The test's own reference is dropped before the base takes the menu apart, so the popup
        // is not kept alive past it.
        held.reset();
        PayRewardInfo::infoList = savedTiers;
        zone.reset();
        MenuFixture::TearDown();
    }

    // The sign-in board's record: its last claimed step (-1 none).
    static void signIn(int claimed) {
        UserInfo* profile = UserInfo::getInstance();
        // The index maps 1000 to position 0 of the one-element list, so the two must be set
        // together. Steps count from 0: signIn(1) means steps 0 and 1 are claimed and the third
        // day waits, signIn(6) means all seven are.
        profile->_events = {EventData(1000, 0, claimed, claimed)};
        profile->_event_index = {{1000, 0}};
    }
    static void login(int days, const std::string& records) {
        // Records are written as "amount:day;", so "30:1;" is a top-up of 30 on login day 1. The
        // last login time is left alone and keeps the value from SetUp unless a test changes it.
        UserInfo::getInstance()->_login_days = days;
        UserInfo::getInstance()->_recharge_last = records;
    }

    // The menu entered from the login scene: the home page (a test page)
    // and the popup, as the login scene asks for them; the page switch's
    // loading overlay, which takes touches, has cleared.
    FirstBox* arrive() {
        engine::Scene* scene = MenuScene::createScene(true);
        director()->runWithScene(scene);
        menu = MenuScene::getInstance();
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        menu->replacePage(pageFactory("home"));
        menu->popFirst();
        held = menu->_first_box;  // readable after it closed by itself
        step(framesFor(0.2f) + 1);
        // This is null when popFirst() brought no popup. Otherwise the pointer stays good until
        // the next arrive() replaces held, even if the popup has closed meanwhile.
        return held.get();
    }
    // Whether a popup lies on the menu layer.
    bool popupOnStage() const {
        // The children are searched instead of asking _first_box, so a popup that lost its name
        // but still lies on the layer is found as well.
        for (engine::Node* child : menu->getChildren())
            if (dynamic_cast<FirstBox*>(child)) return true;
        return false;
    }
    // Lets a close run out; the popup must then be gone.
    void expectGone() {
        // The extra frame leaves room for the removal that follows the end of the move. The check
        // also holds when no popup came at all.
        step(framesFor(FirstBox::kMoveTime) + 1);
        EXPECT_FALSE(popupOnStage());
        EXPECT_EQ(menu->_first_box, nullptr);
    }
    // The frame is looked up by name in the shared cache, so this works only while its atlas is
    // loaded, which means before the popup has gone.
    static bool shows(const engine::Sprite* sprite, const char* frame) {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    engine::Vec2 centre() const { return engine::Vec2(width() / 2.f, height() / 2.f); }
    // A full screen height under centre(), where the board and the banner end when they slide
    // away.
    engine::Vec2 below() const { return engine::Vec2(width() / 2.f, -height() / 2.f); }
    // A point on the backdrop, beside the board.
    static engine::Vec2 backdrop() { return engine::Vec2(12.f, 150.f); }

    // Checks the banner step: the picture hanging from the board's top in
    // the emptied board titled "50011".
    void expectBanner(FirstBox* box, const char* picture) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->_step, FirstBox::kBanner);
        ClickButton* banner = box->_banner_button;
        EXPECT_TRUE(banner->isVisible());
        EXPECT_FALSE(banner->isLocked());
        EXPECT_TRUE(shows(banner, picture));
        // With the anchor at the top middle, the position is that of the picture's upper edge. For
        // a board 400 high it lies 200 above the centre, level with the board's top, whatever the
        // height of the picture.
        EXPECT_EQ(banner->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
        const float board = box->_advert_page->_background->getContentSize().height;
        EXPECT_EQ(banner->getPosition(), centre() + engine::Vec2(0.f, board / 2.f));
        EXPECT_EQ(box->_advert_page->getPosition(), centre());
        EXPECT_EQ(box->_advert_page->_headline->getString(), DataController::readStrFromId("50011"));
        // The confirm button still works in this step, so it cannot be one of the background's
        // children that are cleared away.
        EXPECT_EQ(box->_advert_page->_background->getChildrenCount(), 0u);
    }

    MenuScene* menu = nullptr;
    engine::RefPtr<FirstBox> held;
    // Optional, so that the zone begins in SetUp and ends in TearDown instead of living as long as
    // the fixture object.
    std::optional<holdline_test::ZoneScope> zone;
    std::vector<PayRewardInfo> savedTiers;
};

// A waiting reward and login day 3 would otherwise bring both steps, so the missing popup can only
// come from the login type.
TEST_F(DailyPopup, OfflineOrNotLoggedInNoPopupComes) {
    for (const int type : {-1, 0}) {
        SCOPED_TRACE(type);
        UserInfo::getInstance()->_login_type = type;
        signIn(-1);
        login(3, "");
        EXPECT_EQ(arrive(), nullptr);
        EXPECT_FALSE(popupOnStage());
        EXPECT_EQ(events, std::vector<std::string>{"in home"});
        // The event list grows across passes, so it is emptied before the next menu is entered.
        events.clear();
        director()->reset();
    }
}

// Day 1 has no banner step, so either tap on the board closes the popup directly.
TEST_F(DailyPopup, OnDayOneAWaitingRewardShowsTheBoardWhoseButtonOrBackdropCloses) {
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button ? "button" : "backdrop");
        signIn(-1);
        login(1, "");
        FirstBox* box = arrive();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->_step, FirstBox::kSignIn);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->_advert_page->getPosition(), centre());
        EXPECT_EQ(box->_advert_page->_headline->getString(), DataController::readStrFromId("50010"));
        EXPECT_FALSE(box->_banner_button->isVisible());
        EXPECT_TRUE(box->_banner_button->isLocked());
        // Together with the frames already run in arrive(), this is enough for the fade-in to
        // reach its full value.
        step(framesFor(FirstBox::kMoveTime));
        EXPECT_EQ(box->getOpacity(), FirstBox::kShownOpacity);

        EXPECT_TRUE(popupOnStage());
        if (button)
            tapNode(box->_advert_page->_confirm_button);
        else
            tapNode(menu->_add_gold_button);  // the backdrop lies over the bars
        EXPECT_FALSE(box->_banner_button->isVisible()) << "no banner on day 1";
        EXPECT_EQ(box->_advert_page->getPosition(), centre()) << "the board fades with the backdrop";
        expectGone();
        // The popup swallowed the tap: neither the page nor the gold button underneath it reacted.
        EXPECT_EQ(pageTouches, 0);
        EXPECT_FALSE(menu->_buy_money_box->isVisible());
        director()->reset();
    }
}

TEST_F(DailyPopup, AfterTheBoardTheBannerComesInTheEmptiedBoard) {
    signIn(1);  // two days claimed, the third waits
    login(3, "30:1;");
    FirstBox* box = arrive();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->_step, FirstBox::kSignIn);
    // A day cell on the board: the banner step takes the cells away.
    box->_advert_page->_background->addChild(engine::Node::create());
    // On day 3 the first press only moves on from the sign-in step to the banner; it takes a
    // second press to close.
    tapNode(box->_advert_page->_confirm_button);
    expectBanner(box, kPic1);
    step(framesFor(FirstBox::kMoveTime) + 1);
    EXPECT_TRUE(popupOnStage());

    // In the banner step the board's button closes; both slide down as the
    // popup goes.
    engine::RefPtr<engine::Node> board(box->_advert_page), banner(box->_banner_button);
    tapNode(box->_advert_page->_confirm_button);
    EXPECT_TRUE(box->_banner_button->isLocked());
    step(framesFor(FirstBox::kMoveTime));
    EXPECT_EQ(board->getPosition(), below());
    EXPECT_EQ(banner->getPosition(), below());
    expectGone();
    // Closing with the board's button must not ask for the task page; only the banner does that.
    EXPECT_EQ(MenuTaskPage::_requested_tab, -1);
}

// Days 2 and 3 share the first picture, days 4 to 7 the second, and a top-up made within the
// current span silences the banner. On day 3, "30:1;30:4;" lies outside 2 to 3 and the banner
// comes, while "30:2;" lies inside and it does not. On day 5, tops-ups of days 2 and 3 no longer
// count, but one of day 4 does.
TEST_F(DailyPopup, TheBannerFollowsTheLoginDaysAndTheTopUpRecords) {
    struct Case {
        int days;
        const char* records;
        const char* picture;  // null: no banner
    };
    // Among the malformed records, ":2" names a day inside the span but has no amount, so it does
    // not count and the first picture still comes.
    const Case cases[] = {
        {2, "", kPic1},          {3, "", kPic1},
        {3, "30:1;30:4;", kPic1}, {3, "30:2;", nullptr},
        {2, "30:3", nullptr},    {4, "", kPic2},
        {5, "30:2;30:3;", kPic2}, {5, "30:4;", nullptr},
        {7, "1:7", nullptr},     {6, "10:8;", kPic2},
        {1, "", nullptr},        {8, "", nullptr},
        {30, "", nullptr},       {0, "", nullptr},
        {-3, "", nullptr},
        // Records that are not "amount:day": a record without a day counts
        // nowhere.
        {3, "5", kPic1},         {3, ";;", kPic1},
        {3, "5:x", kPic1},       {3, ":2", kPic1},
        {5, "3;:;7:", kPic2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " [" + c.records + "]");
        login(c.days, c.records);
        FirstBox* box = arrive();
        if (!c.picture) {
            // Two outcomes are accepted when there is nothing to show: no popup at all, or one
            // that starts with kNothing and removes itself.
            if (box) {
                EXPECT_EQ(box->_step, FirstBox::kNothing);
            }
            expectGone();
            EXPECT_EQ(pageTouches, 0);
        } else {
            expectBanner(box, c.picture);
        }
        director()->reset();
    }
}

// Day 3 with a record of day 1 would bring the first picture, so in each case the one changed
// condition is what holds the banner back. A clock equal to the last login counts as not past it.
TEST_F(DailyPopup, NoBannerWhileATopUpTierIsClaimableOrTheClockIsNotPastTheLastLogin) {
    struct Case {
        const char* name;
        bool tier;
        int64_t lastLogin;
    };
    const Case cases[] = {{"a tier to claim", true, kNoon - 3600},
                          {"the clock at the last login", false, kNoon},
                          {"the clock behind it", false, kNoon + 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied on each pass, so the tier of the first case does not decide the two that follow.
        PayRewardInfo::infoList.clear();
        if (c.tier) PayRewardInfo::infoList.emplace_back("2000,28002,28102,1,60,1:3,0:0:2000;2:0:30,60:10");
        UserInfo::getInstance()->_last_login_time = c.lastLogin;
        login(3, "60:1;");
        FirstBox* box = arrive();
        if (box) {
            EXPECT_EQ(box->_step, FirstBox::kNothing);
        }
        if (c.tier) {
            // A claimable tier also raises entry 10 of the tip data, which shows that the tier was
            // really recognised as claimable.
            EXPECT_EQ(UserInfo::getInstance()->_tip_data[10], 1);
        }
        expectGone();
        director()->reset();
    }
}

// The day of the year is compared in local time and the year is ignored. With day 3 and a waiting
// reward both steps are possible, so the step reached tells how the dates compared. In JST-9 the
// last login falls at 08:00 and the clock at 21:00 on 1 March, so the board comes. As 2024 is a
// leap year, going back 365 days gives 2 March 2023, which has the same day number 60.
TEST_F(DailyPopup, ALastLoginOnAnotherDayOfTheYearSkipsTheSignInStep) {
    struct Case {
        const char* zone;
        int64_t lastLogin;
        int step;
    };
    const Case cases[] = {
        {"UTC0", kNoon - 3600, FirstBox::kSignIn},        // this morning
        {"UTC0", kNow - 3600, FirstBox::kBanner},         // last night
        {"JST-9", kNow - 3600, FirstBox::kSignIn},        // 08:00 of the same day there
        {"UTC0", kNoon - 366 * 86400, FirstBox::kBanner}, // 2023-03-01: day 59, not 60
        {"UTC0", kNoon - 365 * 86400, FirstBox::kSignIn}, // 2023-03-02: day 60 of another year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.lastLogin));
        holdline_test::ZoneScope::set(c.zone);
        signIn(1);
        login(3, "");
        UserInfo::getInstance()->_last_login_time = c.lastLogin;
        FirstBox* box = arrive();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->_step, c.step);
        director()->reset();
    }
}

// After day 1 a tap beside the board acts like its button and leads on; only the second tap, in
// the banner step, closes. The top-ups of days 2 and 3 lie before the span of days 4 to 7, so the
// second picture is due.
TEST_F(DailyPopup, OnTheBoardOfALaterDayTheBackdropLeadsToTheBanner) {
    signIn(3);
    login(5, "30:2;30:3;");
    FirstBox* box = arrive();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->_step, FirstBox::kSignIn);
    tap(backdrop());
    expectBanner(box, kPic2);
    tap(backdrop());
    expectGone();
    EXPECT_EQ(pageTouches, 0);
}

TEST_F(DailyPopup, TheBannerAsksForTheEventTabOfTheTaskPageAndThePopupSlidesAway) {
    login(3, "");
    FirstBox* box = arrive();
    expectBanner(box, kPic1);
    step(framesFor(FirstBox::kMoveTime) + 1);
    engine::RefPtr<engine::Node> board(box->_advert_page), banner(box->_banner_button);
    tapNode(box->_banner_button);
    EXPECT_TRUE(box->_banner_button->isLocked());
    // The home page starts to leave at once, while the popup is still sliding.
    EXPECT_EQ(events, (std::vector<std::string>{"in home", "out home"})) << "the switch has begun";
    step(framesFor(FirstBox::kMoveTime));
    EXPECT_EQ(banner->getPosition(), below());
    EXPECT_EQ(board->getPosition(), below());
    expectGone();
    // The task page arrives only after the switch wait, so it is looked up after these frames and
    // not right after the tap.
    step(framesFor(MenuScene::kSwitchWait));
    EXPECT_EQ(MenuTaskPage::_requested_tab, FirstBox::kTopUpTab);
    auto* tasks = dynamic_cast<MenuTaskPage*>(menu->_current_page);
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->_current_tab, 3) << "the event tab";
    ASSERT_NE(tasks->_event_page, nullptr);
    // The tab that is open has its button locked, so a locked button here means that the top-up
    // tiers are selected.
    EXPECT_TRUE(tasks->_event_page->_recharge_tab->isLocked()) << "on its top-up tiers";
}

// No reward waits, so the popup opens in the banner step and one backdrop tap is enough to close
// it. The menu's own atlas must survive, since the menu is still on screen.
TEST_F(DailyPopup, ThePopupDropsItsAtlasesWhenItGoes) {
    login(3, "");
    FirstBox* box = arrive();
    ASSERT_NE(box, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : {FirstBox::kAtlas, FirstBox::kIconAtlas, MenuAdvertPage::kAtlas})
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(atlas)) << atlas;
    tap(backdrop());
    expectGone();
    for (const char* atlas : {FirstBox::kAtlas, FirstBox::kIconAtlas, MenuAdvertPage::kAtlas})
        EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(atlas)) << atlas;
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(MenuScene::kAtlas));
}

// The older popup finishes closing while the newer one is already named. It may clear _first_box
// only if that still points to itself, or the menu would lose track of the newer one.
TEST_F(DailyPopup, APopupReplacedByANewerOneLeavesTheNewerNamed) {
    login(3, "");
    FirstBox* first = arrive();
    ASSERT_NE(first, nullptr);
    menu->popFirst();
    FirstBox* second = menu->_first_box;
    ASSERT_NE(second, first);
    first->hideBack();
    step(framesFor(FirstBox::kMoveTime) + 1);
    EXPECT_EQ(menu->_first_box, second);
    second->hideBack();
    expectGone();
}

TEST_F(DailyPopup, AfterTheHandOverToABattleNoPopupComes) {
    login(3, "");
    arrive();
    menu->clearAllRes();
    EXPECT_EQ(menu->_first_box, nullptr);
    // After the hand-over a late request must add nothing to the emptied layer.
    menu->popFirst();
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_EQ(menu->_first_box, nullptr);
}

// Without a MenuScene there is no page to switch to, so confirming must only close the popup.
TEST_F(DailyPopup, TheBannerOutsideAMenuAsksForNoPage) {
    login(3, "");
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    step(1);
    held = FirstBox::create();
    FirstBox* box = held.get();
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    ASSERT_EQ(box->_step, FirstBox::kBanner);
    ASSERT_EQ(MenuScene::getInstance(), nullptr);
    box->onConfirm();
    step(framesFor(FirstBox::kMoveTime) + 1);
    EXPECT_EQ(box->getParent(), nullptr) << "closed";
    // Waits out the time a page switch would take, so that a delayed request would show up too.
    step(framesFor(MenuScene::kSwitchWait));
    EXPECT_EQ(MenuTaskPage::_requested_tab, -1);
}

class DailyPopupLook : public DailyPopup {
protected:
    void TearDown() override {
        DailyPopup::TearDown();
        // The renderer goes last, after the scene and its pictures have been released by the base,
        // because they may still need its context.
        renderer.reset();
    }
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(DailyPopupLook, TheBoardAndTheBannerAsDrawn) {
    // The screen is opened before the scene is built, so the pictures are loaded with a context
    // present.
    renderer = holdline_test::openScreen("daily popup");
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    signIn(1);
    login(3, "");
    FirstBox* box = arrive();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->_step, FirstBox::kSignIn);
    step(framesFor(0.7f));  // the login splash has gone
    const auto dir = holdline_test::artefactsDir(tmp.path());
    // The backdrop darkens the home page's tiles around the board.
    const engine::Color4B dark = holdline_test::screenPixel(*renderer, 12.f, 150.f);
    // The sum of the three channels must stay under 240 of 765, an average below 80 each, so the
    // exact colour of the tile does not matter.
    EXPECT_LT(dark.r + dark.g + dark.b, 3 * 80);
    // The pictures are saved for looking at and are not compared with anything.
    holdline_test::savePicture(dir, "daily_popup_board.png");
    tapNode(box->_advert_page->_confirm_button);
    step(framesFor(FirstBox::kMoveTime) + 1);
    holdline_test::savePicture(dir, "daily_popup_banner.png");
}

}  // namespace
}  // namespace menu_test
