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
    // Each button stands on screen and is drawn: its centre is not the
    // colour of the screen's corner.
    const auto pixel = [&](engine::Vec2 p) {
        const uint8_t* rgb = screen.pixel(int(p.x), int(p.y));
        return std::vector<uint8_t>(rgb, rgb + 3);
    };
    const std::vector<uint8_t> corner = pixel(engine::Vec2(2, 2));
    for (const ClickButton* button : scene()->getLoginButtons()) {
        const engine::Vec2 at = onScreen(button);
        ASSERT_TRUE(at.x > 0 && at.x < 640 && at.y > 0 && at.y < 1136) << at.x << "," << at.y;
        EXPECT_NE(pixel(at), corner) << "button at " << at.x << "," << at.y;
    }

    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "login_panel.png");
}

}  // namespace
}  // namespace login_test
