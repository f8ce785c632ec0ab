// The options page over a running menu, opened from the top bar's option
// button: the opening tab and parked layers, the entry, the tab slides in
// both directions, leaving from the record tab, the option button while
// the page is open and after it has left, and the atlases it drops.

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "engine/SpriteFrameCache.h"
#include "login/MenuOptionPage.h"
#include "menu/MenuMainPage.h"
#include "tasks/MenuOptionPageRecord.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

using engine::Vec2;

// The tests drive one page through the menu that owns it: openPage() taps the menu's option button
// and hands back the page the menu has made current, and the checks then read the page's layers
// and the menu's own flags. Time moves only through step(), so each check depends on how many
// frames went before it.
class OptionsPage : public AccountFixture {
protected:
    // The page becomes current some frames after the tap, so this polls for up to half a second
    // and stops on the first frame that has it. Its entry slide has hardly begun then, which the
    // opening test relies on. Returns null when the page never comes.
    MenuOptionPage* openPage() {
        tapNode(menu->_option_button);
        for (int frame = 0; frame < framesFor(0.5f); ++frame) {
            if (auto* page = dynamic_cast<MenuOptionPage*>(menu->_current_page)) return page;
            step(1);
        }
        return nullptr;
    }
    static bool loaded(const char* plist) {
        return engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(plist);
    }
};

TEST_F(OptionsPage, ItOpensOnTheAccountTabWithTheOthersParkedToTheRight) {
    UserInfo::getInstance()->_login_type = 1;
    MenuOptionPage* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(logged("page MenuOptionPage"));
    for (const auto& atlas : MenuOptionPage::kAtlases) EXPECT_TRUE(loaded(atlas[0])) << atlas[0];
    EXPECT_EQ(page->_current_tab, 1);
    EXPECT_TRUE(page->_account_tab_button->isLocked());
    EXPECT_FALSE(page->_record_tab_button->isLocked());
    EXPECT_FALSE(page->_about_tab_button->isLocked());
    // The parked layers sit one title bar width to the right. The check that this width is above
    // zero keeps the two position checks from passing with layers left at the origin.
    const float bw = page->_title_bar_size.width, h = height(), w = width();
    EXPECT_GT(bw, 0.f);
    EXPECT_EQ(page->_record_layer->getPosition(), Vec2(bw, 0.f));
    EXPECT_EQ(page->_about_layer->getPosition(), Vec2(bw, 0.f));
    // The entry: the title bar drops from above, the account layer rises.
    EXPECT_LT(page->_account_layer->getPositionY(), 0.f);
    EXPECT_GT(page->_title_bar->getPositionY(), h - MenuOptionPage::kTitleY);
    // The entry lasts 0.2 s; the extra frame carries the slides onto their exact end positions.
    step(framesFor(0.2f) + 1);
    EXPECT_EQ(page->_title_bar->getPosition(), Vec2(w / 2.f, h - MenuOptionPage::kTitleY));
    EXPECT_EQ(page->_account_layer->getPosition(), Vec2(0.f, 0.f));
    ASSERT_NE(menu->_petter_label, nullptr);
    EXPECT_EQ(menu->_petter_label->getString(), text("10119"));
}

TEST_F(OptionsPage, TabsSlideInFromTheSideTheyLieOn) {
    MenuOptionPage* page = openPage();
    ASSERT_NE(page, nullptr);
    step(framesFor(0.2f) + 1);
    const float w = width();
    // Member pointers let one table drive all three slides. The rows depend on their order: each
    // one's outgoing layer is the one the row before brought in.
    struct Step {
        ClickButton* MenuOptionPage::*button;
        engine::Layer* MenuOptionPage::*in;
        engine::Layer* MenuOptionPage::*out;
        // The signs carry the direction. A position times its side is positive only on that side:
        // with w = 1000, an incoming layer at -400 and inFrom -1000 give 400000.
        float inFrom, outTo;
        int tab;
    } steps[] = {
        {&MenuOptionPage::_record_tab_button, &MenuOptionPage::_record_layer, &MenuOptionPage::_account_layer, w, -w, 2},
        {&MenuOptionPage::_about_tab_button, &MenuOptionPage::_about_layer, &MenuOptionPage::_record_layer, w, -w, 3},
        {&MenuOptionPage::_account_tab_button, &MenuOptionPage::_account_layer, &MenuOptionPage::_about_layer, -w, w, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        tapNode(page->*s.button);
        EXPECT_EQ(page->_current_tab, s.tab);
        EXPECT_TRUE((page->*s.button)->isLocked());
        // Half of the 0.25 s slide, where both layers must be between their ends.
        step(framesFor(0.125f));
        const float inX = (page->*s.in)->getPositionX(), outX = (page->*s.out)->getPositionX();
        EXPECT_GT(inX * s.inFrom, 0.f) << "still on the side it came from";
        EXPECT_LT(std::abs(inX), std::abs(s.inFrom));
        EXPECT_GT(outX * s.outTo, 0.f) << "leaving to the other side";
        step(framesFor(0.125f) + 1);
        EXPECT_EQ((page->*s.in)->getPosition(), Vec2(0.f, 0.f));
        EXPECT_EQ((page->*s.out)->getPosition(), Vec2(s.outTo, 0.f));
    }
}

TEST_F(OptionsPage, LeavingFromTheRecordTabSendsItDownAndTheButtonWorksAgain) {
    MenuOptionPage* page = openPage();
    ASSERT_NE(page, nullptr);
    step(framesFor(0.2f) + 1);
    tapNode(page->_record_tab_button);
    step(framesFor(0.25f) + 1);

    // While the page is open the option button does nothing.
    menu->_page_factory = nullptr;
    tapNode(menu->_option_button);
    // The factory was emptied before the tap, so a tap that asked for a new page would have filled
    // it again.
    EXPECT_FALSE(static_cast<bool>(menu->_page_factory));
    EXPECT_TRUE(menu->_option_page_open);

    // The menu lets go of the page while it leaves. This extra reference keeps the page and its
    // layers readable until release(), so the checks on them must come before that call.
    page->retain();
    tapNode(menu->_back_button);
    step(framesFor(0.25f) + 1);
    EXPECT_EQ(page->_record_layer->getPosition(), Vec2(0.f, -height())) << "the record layer goes down";
    EXPECT_EQ(page->_account_layer->getPositionY(), 0.f) << "the account layer stays";
    // The page is taken down only after its layers have moved, hence these further frames before
    // isRunning() is read.
    step(framesFor(0.1f) + 1);
    EXPECT_FALSE(page->isRunning());
    page->release();
    EXPECT_NE(dynamic_cast<MenuMainPage*>(menu->_current_page), nullptr);
    EXPECT_FALSE(menu->_option_page_open);
    for (const auto& atlas : MenuOptionPage::kAtlases) EXPECT_FALSE(loaded(atlas[0])) << atlas[0];

    step(framesFor(0.3f));
    MenuOptionPage* again = openPage();
    EXPECT_NE(again, nullptr) << "the option button opens the page again";
}

}  // namespace
}  // namespace login_test
