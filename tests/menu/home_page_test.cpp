// The home page in the menu: where its parts rest and where they enter
// from, the exit slide and its locks, the atlas it drops when it leaves,
// where the top buttons and the campaign cell lead (offline too, where the
// targets need no login) and what it registers with the tutorial overlay.

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "barracks/MenuRolePage.h"
#include "data/DataController.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/ScrollHolder.h"

namespace menu_test {
namespace {

using engine::Vec2;

class HomePage : public HomeFixture {};

// The checks carry on after a miss, and a failure is reported from inside this helper, so `what`
// tells which part was off.
void expectAt(const Vec2& actual, float x, float y, const char* what) {
    EXPECT_NEAR(actual.x, x, 0.01f) << what;
    EXPECT_NEAR(actual.y, y, 0.01f) << what;
}

TEST_F(HomePage, AtRestThePanelButtonsListAndCellsStandWhereTheScreenPutsThem) {
    MenuMainPage* page = home();
    ASSERT_NE(page, nullptr);
    expectAt(page->_top_panel->getPosition(), 320.f, 946.f, "top panel");
    // The top buttons stand at a sixth of the panel's width times k, less 25.
    const float x0 = 640.f / 6.f;
    // onScreen() is needed because a button's own position is relative to its parent. With x0 at
    // about 106.67 the four buttons come to about 81.67, 241.67, 401.67 and 561.67.
    expectAt(onScreen(page->_barracks_button), x0 * 1.f - 25.f, 956.f, "barracks");
    expectAt(onScreen(page->_market_button), x0 * 2.5f - 25.f, 956.f, "market");
    expectAt(onScreen(page->_task_button), x0 * 4.f - 25.f, 956.f, "task");
    expectAt(onScreen(page->_event_button), x0 * 5.5f - 25.f, 956.f, "event");

    ScrollHolder* list = page->_cell_list;
    expectAt(list->getPosition(), 320.f, 474.f, "list");
    EXPECT_FLOAT_EQ(list->getClippingRegion().size.height, 793.f) << "half height 396.5";
    // The campaign cell's 715 below is the list's 474 plus this 241; the other two cells follow in
    // steps of 240.
    EXPECT_FLOAT_EQ(list->getRestPosition().y, 241.f);
    expectAt(onScreen(page->_campaign_cell), 320.f, 715.f, "campaign");
    expectAt(onScreen(page->_endless_cell), 320.f, 475.f, "endless");
    expectAt(onScreen(page->_farm_cell), 320.f, 235.f, "farm");
    // The list scrolls under the panel.
    EXPECT_GT(page->_top_panel->getLocalZOrder(), list->getLocalZOrder());
}

// Built by hand, because home() hands the page over after the slide has ended. Half way the panel
// is at (1326 + 946) / 2 = 1136 and the list at (474 - 1136) / 2 = -331.
TEST_F(HomePage, TheEntrySlidesThePanelDownAndTheListUpTogetherIn0_2s) {
    menu = runMenu();
    menu->replacePage(&MenuMainPage::create);
    auto* page = dynamic_cast<MenuMainPage*>(menu->_current_page);
    ASSERT_NE(page, nullptr);
    expectAt(page->_top_panel->getPosition(), 320.f, 1326.f, "panel before the entry");
    expectAt(page->_cell_list->getPosition(), 320.f, -1136.f, "list before the entry");
    step(framesFor(0.1f));
    EXPECT_NEAR(page->_top_panel->getPositionY(), 1136.f, 1.f) << "linear: half way";
    EXPECT_NEAR(page->_cell_list->getPositionY(), (474.f - 1136.f) / 2.f, 1.f);
    step(framesFor(0.1f));
    expectAt(page->_top_panel->getPosition(), 320.f, 946.f, "panel");
    expectAt(page->_cell_list->getPosition(), 320.f, 474.f, "list");
}

// The locks are checked before any frame has run, so they must come with replacePage() itself and
// not at the end of the slide. The slide then ends where the entry began, at 1326 and -1136.
TEST_F(HomePage, TheExitSlidesAwayAndLocksEverythingButTheEventButton) {
    MenuMainPage* page = home();
    ASSERT_NE(page, nullptr);
    // The menu may let the page go during the switch while the test still reads it; this reference
    // keeps it alive to the end.
    engine::RefPtr<MenuMainPage> keep(page);
    menu->replacePage(pageFactory("next"));
    EXPECT_TRUE(page->_barracks_button->isLocked());
    EXPECT_TRUE(page->_market_button->isLocked());
    EXPECT_TRUE(page->_task_button->isLocked());
    EXPECT_FALSE(page->_event_button->isLocked());
    EXPECT_TRUE(page->_cell_list->isButtonsLocked());
    EXPECT_FALSE(page->_cell_list->isListening());
    step(framesFor(0.2f));
    expectAt(page->_top_panel->getPosition(), 320.f, 1326.f, "panel out");
    expectAt(page->_cell_list->getPosition(), 320.f, -1136.f, "list out");
}

TEST_F(HomePage, LeavingDropsTheAtlasFramesAndItsTexture) {
    MenuMainPage* page = home();
    ASSERT_NE(page, nullptr);
    // findSpriteFrame() gives null for a frame that is not loaded, which the checks after the exit
    // depend on.
    engine::SpriteFrame* picture = engine::SpriteFrameCache::getInstance()->findSpriteFrame("Main_Page_bg.png");
    ASSERT_NE(picture, nullptr) << "the package's atlas, not placeholders";
    // Copied as text before the exit, since the frame and its texture may no longer be used once
    // the caches have dropped them.
    const std::string key = picture->getTexture()->getKey();
    ASSERT_NE(engine::TextureCache::getInstance()->getTextureForKey(key), nullptr);

    menu->replacePage(pageFactory("next"));
    // The atlas goes when the old page has left, so the switch is run to its end before the caches
    // are looked at.
    step(framesFor(0.3f) + 1);
    EXPECT_EQ(events, std::vector<std::string>{"in next"});
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("Main_Page_bg.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("Main_Page_top_bg.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(key), nullptr) << key;
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("mian_common_ui_top.png"), nullptr)
        << "the menu's own atlas stays";
}

// Offline only the task and event buttons are refused. Login type 0 is enough for the task button,
// and the event button opens the same page class as the task button. A refused tap must start no
// switch, not even a late one, which is why the current page is checked again after 0.3 s.
TEST_F(HomePage, TopButtonsAndTheCampaignCellLeadToTheirPagesOnlineAndWhereNoLoginIsNeededOffline) {
    const std::string prompt = DataController::readStrFromId("10127");
    ASSERT_FALSE(prompt.empty());
    struct Case {
        const char* what;
        int loginType;
        // A plain function pointer, to which the lambdas below convert because they capture
        // nothing. The button is fetched after the build, as each case has its own page.
        ClickButton* (*button)(MenuMainPage*);
        // The target's temporary line (written once per class, so by the
        // first case that reaches it), or the line of the page it opens;
        // null: the login prompt.
        const char* logLine;
        bool opensPage = false;
    };
    auto barracks = [](MenuMainPage* p) { return p->_barracks_button; };
    auto market = [](MenuMainPage* p) { return p->_market_button; };
    auto task = [](MenuMainPage* p) { return p->_task_button; };
    auto event = [](MenuMainPage* p) { return p->_event_button; };
    auto campaign = [](MenuMainPage* p) { return p->_campaign_cell->_mode_button; };
    const Case cases[] = {
        {"barracks", 1, barracks, "page MenuRolePage", true},
        {"barracks offline", -1, barracks, "page MenuRolePage", true},
        {"market", 1, market, "page MenuShopPage", true},
        {"market offline", -1, market, "page MenuShopPage", true},
        {"campaign", 1, campaign, "page MenuChapterPage", true},
        {"campaign offline", -1, campaign, "page MenuChapterPage", true},
        {"task", 1, task, "page MenuTaskPage", true},
        {"task at login type 0", 0, task, "page MenuTaskPage", true},
        {"task offline", -1, task, nullptr},
        {"event", 1, event, "page MenuTaskPage", true},
        {"event offline", -1, event, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the build and for each case, so that no case runs with the login type a
        // previous one left behind.
        UserInfo::getInstance()->_login_type = c.loginType;
        MenuMainPage* page = home();
        ASSERT_NE(page, nullptr);
        tapNode(c.button(page));
        if (c.logLine) {
            EXPECT_TRUE(switching(menu)) << "the switch started";
            step(framesFor(0.3f));
            if (c.opensPage)
                EXPECT_NE(menu->_current_page, nullptr);
            else
                EXPECT_EQ(menu->_current_page, nullptr);
            EXPECT_TRUE(logged(c.logLine));
            EXPECT_FALSE(promptShows(prompt));
        } else {
            EXPECT_TRUE(promptShows(prompt));
            EXPECT_FALSE(switching(menu));
            step(framesFor(0.3f));
            EXPECT_EQ(menu->_current_page, page) << "the page stays";
        }
    }
}

// `first` is used only up to the tap, since the menu may release that page once it has left; the
// page found at the end is read from the menu again.
TEST_F(HomePage, BackFromAPageBuildsANewHomePage) {
    MenuMainPage* first = home();
    ASSERT_NE(first, nullptr);
    tapNode(first->_barracks_button);
    step(framesFor(0.3f));
    ASSERT_NE(dynamic_cast<MenuRolePage*>(menu->_current_page), nullptr);
    step(framesFor(0.2f) + 1);  // the overlay has cleared
    // Drops the lines logged so far, so that one written for the first home page cannot satisfy
    // the check at the end.
    logs.clear();
    tapNode(menu->_back_button);
    step(framesFor(MenuScene::kSwitchWait) + 1);  // the role page had its time to leave
    auto* again = dynamic_cast<MenuMainPage*>(menu->_current_page);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(logged("page MenuMainPage"));
    // At home the back button is the mail button.
    EXPECT_EQ(menu->_back_button->getFrameNormal(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("mian_common_ui_mail_0.png"));
}

// The keys must lead to the buttons of the page just built. Two keys share the market button, and
// to_mode1 names the endless easy button although the cell is still collapsed and that button
// hidden.
TEST_F(HomePage, TheTutorialKeysNameThePagesButtons) {
    MenuMainPage* page = home();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_wujin1", page->_endless_cell->_mode_button));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_mode1", page->_endless_cell->_easy_button));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_weapon", page->_market_button));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_weapon1", page->_market_button));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_active", page->_task_button));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_event", page->_event_button));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_battle1", page->_campaign_cell->_mode_button));
}

}  // namespace
}  // namespace menu_test
