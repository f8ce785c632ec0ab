// The login panel as the renderer draws it from the sample package, after
// discovery and a passing version check. The picture is kept in the build
// folder's artefacts for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Screenshot.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

namespace fs = std::filesystem;

class LoginPanelPicture : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        if (IsSkipped()) return;
        engine::GLView* view = engine::GLView::createWithFrameSize("login", engine::Size(640.f, 1136.f));
        view->setDesignResolutionSize(640.f, 1136.f, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        renderer = engine::GLRenderer::create();
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        director()->setRenderer(renderer.get());
    }

    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(LoginPanelPicture, ThePanelShowsItsThreeButtonsOnTheLoginBackdrop) {
    toLoginPanel();
    ASSERT_EQ(panelShown(), Panel::Login);
    step(1);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readScreen(&rgba, &w, &h));
    ASSERT_EQ(w, 640);
    // Each button stands on screen and is drawn: its centre is not the
    // colour of the screen's corner.
    const auto pixel = [&](engine::Vec2 p) {
        const size_t i = (size_t(h - 1 - int(p.y)) * size_t(w) + size_t(p.x)) * 4;
        return std::vector<uint8_t>(rgba.begin() + long(i), rgba.begin() + long(i) + 3);
    };
    const std::vector<uint8_t> corner = pixel(engine::Vec2(2, 2));
    for (const ClickButton* button : scene()->getLoginButtons()) {
        const engine::Vec2 at = onScreen(button);
        ASSERT_TRUE(at.x > 0 && at.x < 640 && at.y > 0 && at.y < 1136) << at.x << "," << at.y;
        EXPECT_NE(pixel(at), corner) << "button at " << at.x << "," << at.y;
    }

    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    const fs::path out = build ? fs::path(build) / "artefacts" : tmp.path();
    fs::create_directories(out);
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot((out / "login_panel.png").string(), &error)) << error;
}

}  // namespace
}  // namespace login_test
