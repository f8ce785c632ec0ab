// Frame time of the headless renderer: 2,000 sprites of one texture on a
// 640 x 1136 frame, drawn (and finished by the rasteriser) once per
// iteration. Reports the median over repetitions and the draw calls a frame.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/HeadlessScreen.h"
#include "engine/Director.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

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

}  // namespace

BENCHMARK_MAIN();
