// The menu drawn by the real renderer on the sample package: the bottom
// mask covers the marquee, and a picture of the screen is kept in the build
// folder for a person to look at.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Screenshot.h"
#include "support/MenuFixture.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;

class MenuLook : public MenuFixture {
protected:
    void TearDown() override {
        MenuFixture::TearDown();
        renderer.reset();
    }
    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(MenuLook, TheBottomMaskHidesTheMarquee) {
    engine::GLView* view = engine::GLView::createWithFrameSize("menu", engine::Size(640.f, 1136.f));
    view->setDesignResolutionSize(640.f, 1136.f, engine::ResolutionPolicy::ShowAll);
    director()->setOpenGLView(view);
    renderer = engine::GLRenderer::create();
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    director()->setRenderer(renderer.get());

    UserInfo::getInstance()->_login_type = -1;  // the red offline tag runs
    MenuScene* menu = runMenu();
    step(framesFor(3.f));
    const engine::Label* tip = menu->_tip_label;
    ASSERT_GT(tip->getContentSize().width, 0.f);
    const int x = static_cast<int>(tip->getPositionX());
    ASSERT_GT(x, 150);
    ASSERT_LT(x, 480);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readScreen(&rgba, &w, &h));
    ASSERT_EQ(w, 640);
    auto pixel = [&](int px, int py) {  // design coordinates, origin bottom left
        const uint8_t* p = &rgba[(size_t(h - 1 - py) * size_t(w) + size_t(px)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(x, 41), pixel(x, 90)) << "the tip's place shows the mask, not the red text";

    const char* buildDir = std::getenv("HOLDLINE_BUILD_DIR");
    fs::path out = buildDir ? fs::path(buildDir) / "artefacts" : tmp.path();
    fs::create_directories(out);
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot((out / "menu.png").string(), &error)) << error;
}

}  // namespace
}  // namespace menu_test
