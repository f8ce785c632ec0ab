// Frame times of the headless renderer on a 640 x 1136 frame.
//
// BM_TwoThousandSpritesOneTexture  2,000 sprites of one texture, drawn (and
//                       finished by the rasteriser) once per iteration;
//                       the median over repetitions and the draw calls a frame
// BM_BlurCapture        one iteration is one blurred capture of a busy field
//                       (a full-screen picture under 400 sprites), as the
//                       pause and victory boards make it: the frame of the
//                       capture and the frames after it until the live field
//                       hides. first_ms: the capture's frame of the first
//                       iteration (the first of the process builds the blur
//                       program); median_ms and max_ms: the frames after it
//                       that still run capture steps, fade_ms the median
//                       frame of the fade after them, for comparison (each
//                       frame finished by the rasteriser). The package's blur shader is read from
//                       $HOLDLINE_BUILD_DIR/assets, else build/assets.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/HeadlessScreen.h"
#include "bench/PackageDir.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "ui/BlurCaptureNode.h"

namespace {

using namespace engine;

void BM_TwoThousandSpritesOneTexture(benchmark::State& state) {
    std::unique_ptr<GLRenderer> renderer = openHeadlessScreen();
    if (!renderer) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 32 * 32; ++i) pixels.insert(pixels.end(), {uint8_t(i * 7), uint8_t(i), 200, 255});
    Texture2D* texture = Texture2D::createWithData(pixels, 32, 32, PixelFormat::RGBA8888, true, "bench");
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < 2000; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 32, 32));
        sprite->setPosition(float((i * 37) % 640), float((i * 53) % 1136));
        sprite->setRotation(float(i % 360));
        sprite->setOpacity(uint8_t(128 + i % 128));
        root->addChild(sprite);
    }
    for (auto _ : state) {
        renderer->renderScene(root.get());
        glFinish();
    }
    state.counters["draw_calls"] = renderer->getDrawCalls();
    state.counters["quads"] = renderer->getQuadCount();
    root.reset();
    Director::getInstance()->reset();
    renderer.reset();
}
BENCHMARK(BM_TwoThousandSpritesOneTexture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the rasteriser works on threads of its own
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);  // mean, median, spread

void BM_BlurCapture(benchmark::State& state) {
    std::unique_ptr<GLRenderer> renderer = openHeadlessScreen();
    if (!renderer) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Clock::setMode(Clock::Mode::Stepped);
    Director* director = Director::getInstance();
    director->setRenderer(renderer.get());
    const std::vector<std::string> savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setSearchPaths({packageDir().string()});

    // A field with detail everywhere: a full-screen picture of bands and
    // noise, and sprites of a small texture over it.
    std::vector<uint8_t> field;
    for (int y = 0; y < 1136; ++y)
        for (int x = 0; x < 640; ++x)
            field.insert(field.end(), {uint8_t((x * 3) ^ y), uint8_t((y / 8) * 40), uint8_t((x * y) >> 6), 255});
    std::vector<uint8_t> small;
    for (int i = 0; i < 32 * 32; ++i) small.insert(small.end(), {uint8_t(i * 7), uint8_t(i), 200, 255});
    Texture2D* fieldTexture = Texture2D::createWithData(field, 640, 1136, PixelFormat::RGBA8888, true, "bench field");
    Texture2D* smallTexture = Texture2D::createWithData(small, 32, 32, PixelFormat::RGBA8888, true, "bench sprite");
    Scene* scene = Scene::create();
    Node* world = Node::create();
    Sprite* back = Sprite::createWithTexture(fieldTexture);
    back->setPosition(320.f, 568.f);
    world->addChild(back);
    for (int i = 0; i < 400; ++i) {
        Sprite* sprite = Sprite::createWithTexture(smallTexture, Rect(0, 0, 32, 32));
        sprite->setPosition(float((i * 37) % 640), float((i * 53) % 1136));
        sprite->setRotation(float(i % 360));
        world->addChild(sprite);
    }
    scene->addChild(world);
    BlurCaptureNode* capture = BlurCaptureNode::create();
    scene->addChild(capture, 8);
    director->runWithScene(scene);
    const float frame = 1.f / 60.f;
    director->mainLoop(frame);
    glFinish();

    std::vector<double> steps, fading;
    double first = -1.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        capture->captureNode(world);
        director->mainLoop(frame);
        glFinish();
        if (first < 0.0) first = msSince(start);
        // The frames of the capture steps still to come (until the capture
        // node shows), then the fade until the live field hides.
        for (int i = 0; i < 60 && world->isVisible(); ++i) {
            const bool stepping = !capture->isVisible();
            start = std::chrono::steady_clock::now();
            director->mainLoop(frame);
            glFinish();
            (stepping ? steps : fading).push_back(msSince(start));
        }
        state.PauseTiming();
        capture->clearCapture();
        director->mainLoop(frame);
        glFinish();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
    reportFrameTimes(state, steps, 100);
    if (state.counters.count("p100_ms")) {
        state.counters["max_ms"] = state.counters["p100_ms"];
        state.counters.erase("p100_ms");
    }
    if (!fading.empty()) {
        std::sort(fading.begin(), fading.end());
        state.counters["fade_ms"] = fading[fading.size() / 2];
    }

    director->reset();
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeUnusedTextures();
    renderer.reset();
}
BENCHMARK(BM_BlurCapture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);  // repetitions from the command line

}  // namespace

BENCHMARK_MAIN();
