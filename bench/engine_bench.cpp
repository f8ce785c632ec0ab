// One frame of the engine's main loop with a busy scene: 2,000 sprites each
// running an endless action and 500 nodes with a per-frame update. Run
// with --benchmark_repetitions to see the median frame time.

#include <benchmark/benchmark.h>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

class Ticker : public engine::Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->init();
        t->autorelease();
        return t;
    }
    void update(float dt) override { _time += dt; }

private:
    float _time = 0.f;
};

void BM_MainLoopFrame(benchmark::State& state) {
    using namespace engine;
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    for (int i = 0; i < 2000; ++i) {
        Sprite* s = Sprite::create();
        s->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 2));
        scene->addChild(s);
        if (i % 2)
            s->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        else
            s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)),
                                                                MoveBy::create(0.5f, Vec2(-10.f, 0.f)), nullptr)));
    }
    for (int i = 0; i < 500; ++i) {
        Ticker* t = Ticker::create();
        scene->addChild(t);
        t->scheduleUpdate();
    }
    director->mainLoop(1.f / 60.f);
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    state.SetItemsProcessed(state.iterations());
    director->reset();
}

BENCHMARK(BM_MainLoopFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
