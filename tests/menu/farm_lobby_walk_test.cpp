// Logged in, the home page's farm cell leads to the farm lobby of its normal
// difficulty, and the lobby's start opens the character selector; pictures
// of the lobby and of the selector over it are kept in the build folder's
// artefacts for a person to look at.

#include <gtest/gtest.h>

#include <memory>

#include "data/FarmInfo.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuFarmPage.h"
#include "HomeFixture.h"
#include "support/Screen.h"
#include "ui/ClickButton.h"

namespace menu_test {
namespace {

class FarmLobbyWalk : public HomeFixture {
protected:
    void TearDown() override {
        HomeFixture::TearDown();
        renderer.reset();
    }
    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(FarmLobbyWalk, HomeFarmNormalLeadsToTheLobbyWhoseStartOpensTheSelector) {
    renderer = holdline_test::openScreen("farm lobby");
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    UserInfo* p = UserInfo::getInstance();
    p->_login_type = 1;
    p->_farm_time = 1;
    MenuMainPage* home = this->home(60);
    ASSERT_NE(home, nullptr);
    MenuMainPageCell* farm = home->_farm_cell;
    tapNode(farm->_mode_button);
    step(framesFor(MenuMainPageCell::kSlideTime) + 1);
    ASSERT_FALSE(farm->_normal_button->isLocked());
    tapNode(farm->_normal_button);
    MenuFarmPage* lobby = nullptr;
    for (int i = 0; i < 300 && !lobby; ++i) {
        step(1);
        if (!switching(menu)) lobby = dynamic_cast<MenuFarmPage*>(menu->_current_page);
    }
    ASSERT_NE(lobby, nullptr);
    step(framesFor(0.6f));
    EXPECT_EQ(lobby->_difficulty, 2);
    EXPECT_EQ(p->_selected_farm, 1001);
    EXPECT_EQ(lobby->_row_id, FarmInfo::getInfoByType(3).id);
    EXPECT_EQ(lobby->_attempts_label->getString(), "1/1");
    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "farm_lobby.png");

    tapNode(lobby->_start_button);
    step(framesFor(0.6f));
    MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance();
    ASSERT_NE(selecter, nullptr);
    EXPECT_TRUE(selecter->isVisible());
    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "farm_lobby_selecter.png");
}

}  // namespace
}  // namespace menu_test
