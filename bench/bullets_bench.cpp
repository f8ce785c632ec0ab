// Battle frames with 60 machine-gun bullets in flight over 150 enemies: the
// hit views published, the clock ticked, then the engine's frame (bullet
// moves, applied hits, damage numbers, effects; in stepped mode also every
// due bullet worker's pass over the registry). Bullets that hit or leave
// are replaced at the start of the next frame, so 60 always fly.
//   BM_BulletsStepped  stepped workers, run inside the frame
//   BM_BulletsRealTime real-time workers beside the frame, frames paced at
//                      60 per second; only the frame's own work is timed
// Each reports the median and the 95th percentile of its frames in ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "bench/FrameTimes.h"
#include "enemies/NPC.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "tests/support/StageRoot.h"
#include "tests/support/WeaponArt.h"
#include "tests/support/WeaponWorld.h"
#include "weapons/Bullet.h"
#include "weapons/MachineGun.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr size_t kInFlight = 60;
constexpr int kEnemies = 150;

// An enemy with a 40 x 40 hit box that never dies.
class BoxEnemy : public NPC {
public:
    static BoxEnemy* create(float x, float y) {
        auto* e = new (std::nothrow) BoxEnemy;
        if (!engine::finishCreate(e, e && e->init())) return nullptr;
        e->hp = 1e12f;
        e->setPosition(x, y);
        return e;
    }
    bool checkBullethit(const engine::Vec2& p) override {
        return hitView.published && std::fabs(p.x - hitView.position.x) <= 20 && std::fabs(p.y - hitView.position.y) <= 20;
    }
};

class Field {
public:
    explicit Field(engine::Clock::Mode mode) {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(mode);
        engine::Random::seed(26);
        holdline_test::addWeaponWorld(16, 22);
        MachineGun::preloadEffects();
        BattleRunningData::data = BattleRunningData();
        BattleRunningData::data.hp = BattleRunningData::data.maxHp = 1e9f;
        BattleRunningData::data.scoreMultiplier = 1;
        LogicTimer::clearTimer();
        LogicTimer::setTimeScale(1);
        LogicTimer::setLogicScale(1);
        NPC::clearEnemyCount();
        GUN::clearGunShoot();
        root = holdline_test::enterStageRoot();
        batch = GUN::createWorldBatch();
        root->addChild(batch);
        for (int i = 0; i < kEnemies; ++i)
            root->addChild(BoxEnemy::create(static_cast<float>(engine::Random::randomInt(40, 600)),
                                            static_cast<float>(engine::Random::randomInt(400, 1100))));
        WeaponData d;
        d.wAtk = 10;
        d.wNumber = 1;
        d.wRate = 600;
        d.bulletName = "bullet_m_0";
        d.fireName = "fire_m_0";
        gun = MachineGun::create(d);
        gun->retain();
    }
    ~Field() {
        holdline_test::leaveStageRoot(root);
        // The workers notice their stopped bullets and let go.
        for (int i = 0; i < 2000 && engine::Clock::liveWorkers() > 0; ++i) {
            if (engine::Clock::getMode() == engine::Clock::Mode::Stepped)
                engine::Director::getInstance()->mainLoop(kFrame);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Director::getInstance()->mainLoop(0);
        gun->release();
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
        holdline_test::dropWeaponArt();
        NPC::_textureBIG.reset();
        engine::setLogSink(nullptr);
    }

    // New bullets from the muzzle, in random directions, until 60 fly.
    void topUp() {
        size_t flying = 0;
        for (engine::Node* n : batch->getChildren())
            if (auto* b = dynamic_cast<Bullet*>(n)) flying += b->alive.load() && !b->flewOut.load();
        for (; flying < kInFlight; ++flying) {
            const float a = static_cast<float>(engine::Random::randomInt(-600, 600)) * 0.1f;
            const float r = a * 3.14159265f / 180.f;
            gun->gunFire(std::sin(r), std::cos(r), a, shot, GUN::getFirePoint());
        }
    }
    void frame() {
        NPC::publishHitViews();
        LogicTimer::timerUpdate(kFrame);
        engine::Director::getInstance()->mainLoop(kFrame);
    }

    engine::Node* root = nullptr;
    engine::Node* batch = nullptr;
    MachineGun* gun = nullptr;
    std::shared_ptr<GunShoot> shot = std::make_shared<GunShoot>();
};

// Frames of a full field; in real time each frame is paced to 1/60 s, the
// sleep left out of its time.
void fieldFrames(benchmark::State& state, engine::Clock::Mode mode) {
    Field field(mode);
    std::vector<double> samples;
    for (auto _ : state) {
        field.topUp();
        const auto start = std::chrono::steady_clock::now();
        field.frame();
        const double ms = msSince(start);
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (mode == engine::Clock::Mode::RealTime) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    reportFrameTimes(state, samples, 95);
}

void BM_BulletsStepped(benchmark::State& state) { fieldFrames(state, engine::Clock::Mode::Stepped); }
BENCHMARK(BM_BulletsStepped)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BulletsRealTime(benchmark::State& state) { fieldFrames(state, engine::Clock::Mode::RealTime); }
BENCHMARK(BM_BulletsRealTime)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
