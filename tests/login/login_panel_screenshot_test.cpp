// The login panel as the renderer draws it from the sample package, after
// discovery and a passing version check. The picture is kept in the build
// folder's artefacts for a person to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "LoginFixture.h"
#include "engine/GLRenderer.h"
#include "support/Screen.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

class LoginPanelPicture : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        if (IsSkipped()) return;
        renderer = holdline_test::openScreen("login");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    }

    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(LoginPanelPicture, ThePanelShowsItsThreeButtonsOnTheLoginBackdrop) {
    toLoginPanel();
    ASSERT_EQ(panelShown(), Panel::Login);
    step(1);

    holdline_test::Screen screen;
    ASSERT_TRUE(holdline_test::readScreen(*renderer, &screen));
    ASSERT_EQ(screen.w, 640);
    const std::vector<ClickButton*>& buttons = scene()->getLoginButtons();
    holdline_test::expectDrawnOnScreen(screen, std::vector<const engine::Node*>(buttons.begin(), buttons.end()),
                                       "login panel");

    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "login_panel.png");
}

}  // namespace
}  // namespace login_test
