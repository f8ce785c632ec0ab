// The sign-in board in the daily popup and the event page's three views as
// the headless renderer draws them from the built package; the pictures go
// to the build's artefacts for a person to look at.

#include <memory>

#include "TasksFixture.h"
#include "engine/GLRenderer.h"
#include "menu/FirstBox.h"
#include "profile/UserInfo.h"
#include "support/Screen.h"
#include "tasks/AdvertCell.h"
#include "tasks/MenuAdvertPage.h"
#include "tasks/MenuEventPage.h"
#include "ui/ClickButton.h"
#include "ui/UiAtlas.h"

namespace tasks_test {
namespace {

class EventPageLook : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = holdline_test::openScreen("event page");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        loadUiAtlas("UI/Menu_Character_Selecter.plist", "UI/Menu_Character_Selecter.pvr.ccz");
    }
    void TearDown() override {
        TasksFixture::TearDown();
        renderer.reset();
    }
    // Whether the screen differs between two points.
    bool differ(const engine::Vec2& a, const engine::Vec2& b) const {
        const engine::Color4B p = holdline_test::screenPixel(*renderer, a.x, a.y);
        const engine::Color4B q = holdline_test::screenPixel(*renderer, b.x, b.y);
        return p.r != q.r || p.g != q.g || p.b != q.b;
    }
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(EventPageLook, TheBoardInTheDailyPopup) {
    signIn(3, 5);
    UserInfo::getInstance()->_last_login_time = now;
    menu->popFirst();
    ASSERT_NE(menu->_first_box, nullptr);
    ASSERT_EQ(menu->_first_box->_step, FirstBox::kSignIn);
    step(framesFor(0.5f));
    MenuAdvertPage* board = menu->_first_box->_advert_page;
    // Day 1's stamp and day 4's bare claimable button are drawn differently.
    EXPECT_TRUE(differ(onScreen(cellOf(board->_background, 1)->_button),
                       onScreen(cellOf(board->_background, 4)->_button)));
    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "signin_board_popup.png");
}

TEST_F(EventPageLook, TheEventPagesThreeViews) {
    signIn(1, 2);
    UserInfo* profile = UserInfo::getInstance();
    profile->_recharge_last = "40:1;80:2";
    profile->_recharge_exchange = "2000;1000";
    MenuEventPage* p = MenuEventPage::createPage();
    ASSERT_NE(p, nullptr);
    p->setPosition(width() / 2.f, height() / 2.f);
    menu->addChild(p, 3);
    step(framesFor(0.5f));
    const auto dir = holdline_test::artefactsDir(tmp.path());
    holdline_test::savePicture(dir, "event_page_day.png");
    press(p->_recharge_tab);
    step(2);
    holdline_test::savePicture(dir, "event_page_tiers.png");
    press(p->_first_tab);
    step(2);
    EXPECT_TRUE(differ(onScreen(p->_first_button), onScreen(p->_six_button))) << "claimed and claimable";
    holdline_test::savePicture(dir, "event_page_first.png");
}

}  // namespace
}  // namespace tasks_test
