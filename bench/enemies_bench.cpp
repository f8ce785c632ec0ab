// Battle frames with walkers on the field: the hit views published, the
// clocks and the pulse, then the engine's frame (every walker's step,
// actions, release pool) and the draw-order sort a draw would do.
//   BM_WalkersFrame/N  an ordinary frame with N walkers
//   BM_PulseFrame/N    a frame in which every walker re-sorts by height
//   BM_KillFrame/K/N   K of N walkers killed by the player in one frame
//                      (counters kills and walkers; per_kill_us: the
//                      median of what the frame took beyond an ordinary
//                      frame of the same field, per kill)
//   BM_TitanFamilyFrame/N  an ordinary frame with N of the titan family, a
//                      quarter of each class: titans, shield bearers,
//                      copiers of five figures (their clones on top) and
//                      throwers throwing
//   BM_TrainCrossing   300 walkers no train can kill, 30 of them standing in
//                      the lane of a 3-car train that crosses again and again
//                      (its hold sound off); counter victims: enemies hit
//                      per lane test
// Each reports the median and the 99th percentile of its frames in ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "bench/FrameTimes.h"
#include "data/EnemyInfo.h"
#include "enemies/NPC.h"
#include "enemies/NpcDefenser.h"
#include "enemies/NpcStander.h"
#include "enemies/NpcTaller.h"
#include "enemies/NpcThrower.h"
#include "enemies/NpcTrain.h"
#include "enemies/NpcTitan.h"
#include "enemies/NpcWalker.h"
#include "enemies/ThrowerItem.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "tests/support/SpecialWorld.h"
#include "tests/support/TitanWorld.h"
#include "tests/support/WalkerWorld.h"

namespace {

constexpr float kFrame = 1.f / 60;

// A battle loaded on frames of the sample package's sizes.
class Field {
public:
    Field() {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
        engine::Random::seed(3);
        holdline_test::addWalkerWorld(36, 64, 48, 24);
        holdline_test::setWalkerRows(10);
        NpcWalker::preloadStyles();
        BattleRunningData::data = BattleRunningData();
        BattleRunningData::data.hp = BattleRunningData::data.maxHp = 1e9f;
        BattleRunningData::data.scoreMultiplier = 1;
        LogicTimer::clearTimer();
        NPC::clearEnemyCount();
        root = engine::Node::create();
        root->retain();
        root->onEnter();
    }
    ~Field() {
        root->onExit();
        root->cleanup();
        root->release();
        engine::Director::getInstance()->reset();
        engine::setLogSink(nullptr);
    }

    void spawn(int n) {
        for (int i = 0; i < n; ++i) {
            NpcWalker* w = NpcWalker::create(engine::Random::randomInt(0, 20), 100, 5, 40);
            w->setPosition(static_cast<float>(engine::Random::randomInt(40, 600)),
                           static_cast<float>(engine::Random::randomInt(300, 1100)));
            root->addChild(w, NPC::depthOrder(w->getPositionY()));
        }
    }
    // The titan family's art and looks beside the walker's.
    void loadTitans() {
        engine::Texture2D* world = NPC::_textureBIG.get();
        holdline_test::addFrames(world, "dead_size_0_", 16, 96, 96);
        holdline_test::addFrames(world, "blood_size_1_", 3, 96, 60);
        holdline_test::addFrames(world, "monster_common_hp_back", 1, 60, 10);
        holdline_test::addFrames(world, "monster_common_hp_bar", 1, 56, 6);
        engine::SpriteFrame* shadow = engine::SpriteFrame::create(world, engine::Rect(0, 0, 72, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(shadow, "shadow_size_1.png");
        holdline_test::addTitanWorld();
        holdline_test::addTitanRows();
        NpcTaller::preloadStyles();
        NpcTitan::preloadStyles();
        NpcThrower::preloadStyles();
        NpcStander::preloadStyles();
        NpcDefenser::preloadStyles();
    }
    void put(NPC* npc) {
        npc->setPosition(static_cast<float>(engine::Random::randomInt(60, 580)),
                         static_cast<float>(engine::Random::randomInt(500, 1100)));
        root->addChild(npc, NPC::depthOrder(npc->getPositionY()));
    }
    // n of the family, a quarter of each class, all on their way or at work.
    void spawnTitanFamily(int n) {
        for (int i = 0; i < n / 4; ++i) {
            put(NpcTitan::create(engine::Random::randomInt(0, 4), 1e6f, 5, 20));
            put(NpcDefenser::create(engine::Random::randomInt(0, 1), 1e6f, 5, 20, engine::Random::randomInt(400, 900),
                                    500, 1500, 500, 1500));
            NpcStander* copier = NpcStander::create(engine::Random::randomInt(0, 1), 1e6f, 10, 5, 1100, 1000, 3000, 5);
            put(copier);
            copier->viewHP(root);
            NpcThrower* thrower = NpcThrower::create(engine::Random::randomInt(0, 3), 1e6f, 5, 40, 0, 300, 800, 20, 120);
            put(thrower);
            thrower->activeAttack();
        }
    }
    // Walkers that came near the line start again at the top, so the
    // field keeps its size however long the benchmark runs; falling items
    // fall on.
    void keepOnField() {
        for (engine::Node* child : root->getChildren())
            if (child->getPositionY() < 250 && !dynamic_cast<ThrowerItem*>(child)) child->setPositionY(1100);
    }
    void frame() {
        NPC::publishHitViews();
        LogicTimer::timerUpdate(kFrame);
        NPC::unlockEffectPlay(kFrame);
        if (!sounds) NPC::_ableToPlayEffect = false;
        engine::Director::getInstance()->mainLoop(kFrame);
        root->sortAllChildren();
    }

    engine::Node* root = nullptr;
    // Off: no death sound starts. In stepped time each sound is a worker
    // that the frame waits for, which times thread hand-overs, not enemies.
    bool sounds = true;
};

// Timed frames of the field; reorderCount 1 (s since the last pulse) makes
// every frame raise the re-sort pulse, 0 none.
void timeFrames(benchmark::State& state, Field& field, float reorderCount) {
    std::vector<double> samples;
    for (auto _ : state) {
        field.keepOnField();
        NPC::_need_reorder = false;
        NPC::_reorder_count = reorderCount;
        const auto start = std::chrono::steady_clock::now();
        field.frame();
        const double ms = msSince(start);
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    reportFrameTimes(state, samples, 99);
}

// Frames with range(0) walkers.
void fieldFrames(benchmark::State& state, float reorderCount) {
    Field field;
    field.spawn(static_cast<int>(state.range(0)));
    timeFrames(state, field, reorderCount);
}

void BM_WalkersFrame(benchmark::State& state) { fieldFrames(state, 0); }
BENCHMARK(BM_WalkersFrame)->Arg(100)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PulseFrame(benchmark::State& state) { fieldFrames(state, 1); }
BENCHMARK(BM_PulseFrame)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KillFrame(benchmark::State& state) {
    const int kills = static_cast<int>(state.range(0));
    const int walkers = static_cast<int>(state.range(1));
    Field field;
    std::vector<double> samples, perKill;
    for (auto _ : state) {
        field.spawn(walkers);
        field.frame();
        const auto plainStart = std::chrono::steady_clock::now();
        field.frame();
        const double plainMs = msSince(plainStart);
        std::vector<NPC*> victims;
        {
            NPC::RegistryLock lock;
            if (NPC::LivingNPCs.size() < static_cast<size_t>(kills)) {
                state.SkipWithError("fewer walkers on the field than kills asked for");
                break;
            }
            victims.assign(NPC::LivingNPCs.begin(), NPC::LivingNPCs.begin() + kills);
        }
        const auto start = std::chrono::steady_clock::now();
        for (NPC* npc : victims) npc->getHits(1000, 1);
        field.frame();
        const double ms = msSince(start);
        samples.push_back(ms);
        perKill.push_back((ms - plainMs) * 1000 / kills);
        state.SetIterationTime(ms / 1000);
        field.root->removeAllChildrenWithCleanup(true);
        field.frame();
    }
    reportFrameTimes(state, samples, 99);
    if (!perKill.empty()) {
        std::sort(perKill.begin(), perKill.end());
        state.counters["per_kill_us"] = perKill[perKill.size() / 2];
    }
    state.counters["kills"] = kills;
    state.counters["walkers"] = walkers;
}
BENCHMARK(BM_KillFrame)
    ->Args({200, 300})
    ->Args({200, 3000})
    ->Args({1000, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TitanFamilyFrame(benchmark::State& state) {
    Field field;
    field.sounds = false;  // the items' explosions at the bottom
    field.loadTitans();
    field.spawnTitanFamily(static_cast<int>(state.range(0)));
    // Into their stride: copiers split, shields go up, items fall.
    for (int i = 0; i < 120; ++i) {
        field.keepOnField();
        field.frame();
    }
    timeFrames(state, field, 0);
}
BENCHMARK(BM_TitanFamilyFrame)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

void BM_TrainCrossing(benchmark::State& state) {
    constexpr int kLane = 600;
    constexpr float kLife = 1e7f;  // whole hits of 1 stay exact in a float
    Field field;
    holdline_test::addSpecialWorld();
    NpcTrain::preloadStyles();
    std::vector<NpcWalker*> inLane;
    std::vector<float> laneY;
    for (int i = 0; i < 300; ++i) {
        const bool lane = i % 10 == 0;
        NpcWalker* w = NpcWalker::create(engine::Random::randomInt(0, 20), kLife, 5, lane ? 0.f : 40.f);
        // The others walk below the lane and start again just under it.
        const int y = lane ? engine::Random::randomInt(kLane, kLane + 90) : engine::Random::randomInt(260, kLane - 10);
        w->setPosition(static_cast<float>(engine::Random::randomInt(20, 620)), static_cast<float>(y));
        field.root->addChild(w, NPC::depthOrder(w->getPositionY()));
        if (lane) {
            inLane.push_back(w);
            laneY.push_back(w->getPositionY());
        }
    }
    NpcTrain* train = NpcTrain::create(600, 3, 1, kLane);
    field.root->addChild(train, NPC::depthOrder(kLane));
    // Each hold sound is a worker the stepped frame waits for: a thread
    // hand-over, not the train's work.
    for (int i = 0; i < 61; ++i) field.frame();
    train->unschedule(schedule_selector(NpcTrain::soundLoop));
    auto keepCrossing = [&] {
        if (train->getPositionX() < -train->trainLength + 60) train->setPositionX(644);
        // Every hit pushes a walker 5 px back up: those in the lane stay.
        for (size_t k = 0; k < inLane.size(); ++k) inLane[k]->setPositionY(laneY[k]);
        for (engine::Node* child : field.root->getChildren())
            if (child->getPositionY() < 250 && dynamic_cast<NpcWalker*>(child)) child->setPositionY(kLane - 10);
    };
    auto hits = [&] {
        double n = 0;
        for (NpcWalker* w : inLane) n += static_cast<double>(kLife - w->NPC::hp);
        return n;
    };
    for (int i = 0; i < 60; ++i) {
        keepCrossing();
        field.frame();
    }
    const double hitsBefore = hits();
    double tests = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        keepCrossing();
        NPC::_need_reorder = false;
        NPC::_reorder_count = 0;
        const auto start = std::chrono::steady_clock::now();
        field.frame();
        const double ms = msSince(start);
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
        tests += train->bandTimer == 0;
    }
    reportFrameTimes(state, samples, 99);
    state.counters["victims"] = tests > 0 ? (hits() - hitsBefore) / tests : 0;
}
BENCHMARK(BM_TrainCrossing)->UseManualTime()->Unit(benchmark::kMicrosecond);
