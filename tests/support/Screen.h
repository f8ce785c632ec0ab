#pragma once
// The headless renderer's screen for picture tests: a 640 x 1136 window,
// reading back what was drawn, and keeping pictures for a person to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"

namespace holdline_test {

// A 640 x 1136 window drawn by a new renderer, both handed to the director;
// null where there is no OpenGL ES context (the caller skips).
inline std::unique_ptr<engine::GLRenderer> openScreen(const char* title) {
    engine::GLView* view = engine::GLView::createWithFrameSize(title, engine::Size(640.f, 1136.f));
    view->setDesignResolutionSize(640.f, 1136.f, engine::ResolutionPolicy::ShowAll);
    engine::Director::getInstance()->setOpenGLView(view);
    std::unique_ptr<engine::GLRenderer> renderer = engine::GLRenderer::create();
    if (renderer) engine::Director::getInstance()->setRenderer(renderer.get());
    return renderer;
}

// The screen as drawn; pixel(x, y) counts y from the bottom.
struct Screen {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]; }
};
inline bool readScreen(engine::GLRenderer& renderer, Screen* screen) {
    return renderer.readScreen(&screen->rgba, &screen->w, &screen->h);
}
// One pixel of the screen as drawn, y counted from the bottom.
inline engine::Color4B screenPixel(engine::GLRenderer& renderer, float x, float y) {
    Screen screen;
    EXPECT_TRUE(readScreen(renderer, &screen));
    const uint8_t* p = screen.pixel(int(x), int(y));
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

// Each node stands on the screen and is drawn there: the pixel at its
// centre differs from the screen's bottom-left corner. `what` names the
// picture in failures.
inline void expectDrawnOnScreen(const Screen& screen, const std::vector<const engine::Node*>& nodes,
                                const std::string& what) {
    const auto rgb = [&](int x, int y) {
        const uint8_t* p = screen.pixel(x, y);
        return std::vector<uint8_t>(p, p + 3);
    };
    const std::vector<uint8_t> corner = rgb(2, 2);
    for (const engine::Node* node : nodes) {
        ASSERT_NE(node, nullptr) << what;
        const engine::Node* parent = node->getParent();
        const engine::Vec2 at = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        ASSERT_TRUE(at.x > 0 && at.x < screen.w && at.y > 0 && at.y < screen.h) << what << " " << at.x << "," << at.y;
        EXPECT_NE(rgb(int(at.x), int(at.y)), corner) << what << ": node at " << at.x << "," << at.y;
    }
}

// Where pictures for a person go: the build's artefacts, or `fallback`
// outside ctest.
inline std::filesystem::path artefactsDir(const std::filesystem::path& fallback) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    return build ? std::filesystem::path(build) / "artefacts" : fallback;
}
// Saves the picture on the screen as dir/file.
inline void savePicture(const std::filesystem::path& dir, const std::string& file) {
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot((dir / file).string(), &error)) << error;
}

// The screen as drawn now, 640 wide, with each node drawn where it stands;
// then kept as file in the artefacts (or `fallback` outside ctest).
inline void expectDrawnAndKeep(engine::GLRenderer& renderer, const std::vector<const engine::Node*>& nodes,
                               const std::filesystem::path& fallback, const std::string& file) {
    Screen screen;
    ASSERT_TRUE(readScreen(renderer, &screen));
    ASSERT_EQ(screen.w, 640);
    expectDrawnOnScreen(screen, nodes, file);
    savePicture(artefactsDir(fallback), file);
}

}  // namespace holdline_test
