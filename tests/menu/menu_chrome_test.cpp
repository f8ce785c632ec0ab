// The chrome around the pages: counters, the back and mail button, the touch
// shield, the marquee, the mascot and the stamina tick; a menu on a package
// without its art or texts.

#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "menu/BuyMoneyBox.h"
#include "profile/UserInfo.h"
#include "support/MenuFixture.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"

namespace menu_test {
namespace {

using engine::Color3B;

// The tests step the menu frame by frame and read its nodes directly, so timings are counted in
// frames at 60 a second. A test starts a menu with runMenu, drives it through its own methods,
// profile changes or taps, and then compares text, colour or position. Where the login type
// matters, it is set before runMenu, so that the menu starts with it.
class MenuChrome : public MenuFixture {};

TEST_F(MenuChrome, TheCountersShowWhatTheProfileHands) {
    MenuScene* menu = runMenu();
    EXPECT_EQ(menu->_gold_view->getString(), "5000");
    EXPECT_EQ(menu->_diamond_view->getString(), "....") << "not known before the server says";
    EXPECT_EQ(menu->_action_view->getString(), "60");

    const Color3B red(255, 0, 0), white(255, 255, 255), green(0, 255, 0);
    struct Case {
        int stamina;
        const char* shown;
        Color3B colour;
    };
    // Both sides of each limit are listed: up to 20 is red, 21 to 120 is white, and green starts
    // at 121. The text stops at 99999, so 100000 reads the same as 99999.
    const Case stamina[] = {{0, "0", red},          {20, "20", red},      {21, "21", white},
                            {120, "120", white},    {121, "121", green},  {99999, "99999", green},
                            {100000, "99999", green}};
    for (const Case& c : stamina) {
        SCOPED_TRACE(c.stamina);
        // The update is a static call, yet it has to reach the counter of the running menu.
        MenuScene::upDateAction(c.stamina);
        EXPECT_EQ(menu->_action_view->getString(), c.shown);
        EXPECT_EQ(menu->_action_view->getNumberColor(), c.colour);
    }
    // A count of -1 shows dots, while 0 is a real balance and shows as a number.
    for (const auto& [diamonds, shown] : {std::pair{-1, "...."}, std::pair{0, "0"}, std::pair{57, "57"}}) {
        MenuScene::upDateDiamond(diamonds);
        EXPECT_EQ(menu->_diamond_view->getString(), shown);
    }
}

TEST_F(MenuChrome, TheCountersStandAgainstTheirButtons) {
    MenuScene* menu = runMenu();
    // Right-aligned: the row of characters ends at the counter's place.
    const engine::Rect gold = menu->_gold_view->getRow()->getBoundingBox();
    // The row's box is in the counter's own space, so its right end is added to the counter's
    // place on screen. The sum lies 18 points left of the add button's position.
    EXPECT_NEAR(onScreen(menu->_gold_view).x + gold.getMaxX(), onScreen(menu->_add_gold_button).x - 18.f, 0.5f);
    EXPECT_LT(onScreen(menu->_action_view).x, 592.f);
    EXPECT_NEAR(onScreen(menu->_add_diamond_button).x, 422.f, 0.01f);
    EXPECT_NEAR(onScreen(menu->_add_diamond_button).y, height() - 40.f, 0.01f);
    EXPECT_NEAR(onScreen(menu->_option_button).x, 586.f, 0.01f);
    EXPECT_NEAR(onScreen(menu->_option_button).y, 41.f, 0.01f);
}

TEST_F(MenuChrome, TheMailButtonShowsUnreadMailAndBackDropsTheMark) {
    MenuScene* menu = runMenu();
    UserInfo* profile = UserInfo::getInstance();
    menu->resetBackCallToMail();
    // The count comes first because operator[] on the next line would itself insert key 8 with 0
    // and hide a missing entry.
    ASSERT_EQ(profile->_tip_data.count(8), 1u) << "key 8 is added";
    EXPECT_EQ(profile->_tip_data[8], 0);
    EXPECT_FALSE(menu->_back_button->isRedPointShown());

    profile->_mails.emplace_back(1, "hello", false, false, kNow);
    // The mail went straight into the profile's list, so the button is told explicitly to look
    // again.
    menu->checkMailButton();
    EXPECT_TRUE(menu->_back_button->isRedPointShown());
    menu->resetBackCall();
    EXPECT_FALSE(menu->_back_button->isRedPointShown());
    EXPECT_EQ(menu->_back_button->getFrameNormal()->getName(), "mian_common_ui_quit_0.png");
}

TEST_F(MenuChrome, TheShieldKeepsTouchesOnTheBarsAwayFromThePage) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    step(framesFor(0.2f) + 1);  // the overlay has cleared
    struct Case {
        float y;
        bool reachesPage;
    };
    // Neighbouring points pin the edges: the page gets touches from 98 up to height() - 90, both
    // included. On a screen 1136 points high that is 98 to 1046, while 97 and 1047 stay with the
    // bars.
    const Case cases[] = {{97.f, false}, {98.f, true}, {568.f, true}, {height() - 90.f, true},
                          {height() - 89.f, false}, {height() - 2.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // The counter runs on from case to case, so only its growth tells what this tap did.
        const int before = pageTouches;
        tap(engine::Vec2(320.f, c.y));  // between the bars' buttons
        EXPECT_EQ(pageTouches - before, c.reachesPage ? 1 : 0);
    }
    // The bars' buttons still get theirs.
    const int before = pageTouches;
    tapNode(menu->_add_gold_button);
    EXPECT_TRUE(menu->_buy_money_box->isVisible()) << "the gold exchange opens";
    EXPECT_EQ(pageTouches, before);
}

TEST_F(MenuChrome, AMarqueePassTakesItsWidthPlus384PointsAt72PointsASecond) {
    for (const int login : {-1, 1}) {  // the offline tag; no tips at all
        SCOPED_TRACE(login);
        UserInfo::getInstance()->_login_type = login;
        MenuScene* menu = runMenu();
        menu->runTip();
        engine::Label* tip = menu->_tip_label;
        const float width = tip->getContentSize().width;
        EXPECT_EQ(width > 0.f, login == -1);
        // The position is the middle of the text. The left edge starts at 512 and the pass ends
        // with the right edge at 128, hence 384 points plus the width. Without text that is 384 /
        // 72 * 60 = 320 frames; 319 are stepped, which leaves the tip at 512 - 382.8 = 129.2.
        EXPECT_NEAR(tip->getPositionX(), 512.f + width / 2.f, 0.01f);
        // The last frame before the pass ends, then two frames later.
        const int frames = static_cast<int>((384.f + width) / 72.f * 60.f) - 1;
        step(frames);
        EXPECT_NEAR(tip->getPositionX(), 512.f + width / 2.f - 72.f * frames / 60.f, 0.5f);
        EXPECT_GT(tip->getPositionX(), 128.f - width / 2.f);
        step(3);
        // A pass that began within these three frames has moved at most 3.6 points, so the tip
        // must be back near its start and not near 128.
        EXPECT_GT(tip->getPositionX(), 512.f + width / 2.f - 72.f * 3.f / 60.f - 0.5f) << "a new pass began";
    }
}

TEST_F(MenuChrome, TheMascotSpeaksOnlyOnceItHasRisen) {
    MenuScene* menu = runMenu();
    menu->showPetter("Shall we?");
    // The rise takes 12 frames. After 11 the mascot is still short of its place and silent; the
    // twelfth brings both the final place and the speech.
    step(framesFor(0.2f) - 1);
    EXPECT_FALSE(menu->_petter_label->isVisible());
    EXPECT_LT(menu->_petter->getPositionY(), height() - 1000.f);
    step(1);
    EXPECT_FLOAT_EQ(menu->_petter->getPositionY(), height() - 1000.f);
    EXPECT_TRUE(menu->_petter_label->isVisible());
    EXPECT_EQ(menu->_petter_label->getString(), "Shall we?");

    menu->hidePetter();
    EXPECT_FALSE(menu->_petter_label->isVisible());
    step(framesFor(0.2f));
    EXPECT_FLOAT_EQ(menu->_petter->getPositionY(), height() - 1192.f);
}

TEST_F(MenuChrome, HidingDuringTheRiseSendsTheMascotDownAtOnce) {
    MenuScene* menu = runMenu();
    menu->showPetter("Shall we?");
    step(framesFor(0.1f));
    const float halfway = menu->_petter->getPositionY();
    EXPECT_GT(halfway, height() - 1192.f);
    menu->hidePetter();
    step(1);
    EXPECT_LT(menu->_petter->getPositionY(), halfway) << "the rise stopped";
    // This covers the rest of the rise as well as the whole way down, so a speech left over from
    // the stopped rise would have appeared by now.
    step(framesFor(0.3f));
    EXPECT_FLOAT_EQ(menu->_petter->getPositionY(), height() - 1192.f);
    EXPECT_FALSE(menu->_petter_label->isVisible()) << "the speech never came";
}

TEST_F(MenuChrome, TheTickRegeneratesStaminaOnTheCounter) {
    UserInfo::getInstance()->_login_type = -1;
    MenuScene* menu = runMenu();
    step(60);
    EXPECT_EQ(menu->_action_view->getString(), "60");
    // The 60 frames before this added nothing; stamina grows only after the clock has moved on.
    // Counter and profile are both checked because the tick has to keep them in step.
    advance(300);
    step(60);
    EXPECT_EQ(menu->_action_view->getString(), "61");
    EXPECT_EQ(UserInfo::getInstance()->_action, 61);
}

TEST_F(MenuChrome, WithoutItsArtAndTextsTheMenuStillWorks) {
    // The path changes before runMenu, so the scene is already built from the replaced folder.
    engine::FileUtils::getInstance()->setSearchPaths({(tmp / "empty").string()});
    MenuScene* menu = runMenu();
    EXPECT_EQ(menu->_petter_label->getString(), "");
    EXPECT_EQ(menu->_tip_label->getString(), "");
    menu->replacePage(pageFactory("A"));
    menu->replacePage(pageFactory("B"));
    menu->showPetter("");
    MenuScene::upDateDiamond(3);
    // Six seconds outlast the 0.3 s page wait, the mascot's 0.2 s rise and a marquee pass of an
    // empty tip, which takes about 5.3 s.
    step(framesFor(6.f));
    EXPECT_EQ(events, (std::vector<std::string>{"in A", "out A", "in B"}));
    EXPECT_EQ(menu->_diamond_view->getString(), "3");
}

}  // namespace
}  // namespace menu_test
