// Whole battles on the built sample package: the profile's battle set-up,
// BattleScene::createScene() run by the director, and a finger held on the
// field sweeping the aim from side to side, as a player fires.
//   BM_HeavyWave        the level "heavy_wave": 160 walkers and boss 1 that
//                       no gun kills while measured, under a machine gun of
//                       one pull per frame with 3 pellets. Frames run through
//                       the director at a real 60 per second with real-time
//                       bullet workers; each frame's main-thread time is
//                       measured once 150 enemies, the boss and 60 bullets
//                       are on the field
//   BM_HeavyWaveStepped the same field in stepped time: every due bullet
//                       worker's pass runs inside the frame
//   BM_Boss2, BM_Boss3, BM_Boss4, BM_Boss5, BM_Boss6, BM_Boss7, BM_Boss12, BM_Boss17,
//   BM_Boss8, BM_Boss19, BM_Boss10, BM_Boss16, BM_Boss20, BM_Boss18, BM_Boss9,
//   BM_Boss13, BM_Boss11, BM_Boss21, BM_Boss14, BM_Boss15
//                       the sample level of that boss under the same
//                       machine gun with one damage a bullet (the boss
//                       lives), in real time at 60 frames a second;
//                       measured once the boss and 60 bullets are on the
//                       field (an error when the boss never comes or dies);
//                       for bosses 8, 19 and 10 also children, the most of
//                       their parts and projectiles registered at once; for
//                       bosses 16, 20 and 18 children, the most of their
//                       bullets, flyers and muzzle flashes at once; for
//                       bosses 7, 9 and 13 children, the most of their
//                       rockets and puffs or knives on the world at once; for
//                       bosses 11, 21, 14 and 15 children, the most of their
//                       escorts, balls and projectiles registered at once
//   BM_RocketBarrage    the heavy wave's field and gun in real time at 60
//                       frames a second; once the field is full a rocket
//                       barrage starts, and every frame is measured until
//                       its last rocket has blown up
//   BM_ReplayLevel1000  level 1000 in stepped time from createScene() to
//                       the victory board, the treasure box pressed where
//                       the scene graph puts it; frames_per_second is the
//                       replay's speed
//   BM_ReplayFarm       the package's easy farm row in stepped time from
//                       FarmScene::createScene() to its result board, the
//                       sweep aiming throughout; counters as the replay
//                       of level 1000
// Counters: median_ms, p95_ms, max_ms of the frames; enemies, bullets and
// workers, the fewest seen while measured (heavy wave, bosses, barrage) or the most
// seen (replay); frames_per_second; for the barrage also rockets and puffs
// (the most in flight and the most smoke puffs on the field at once) and
// blasts (the barrage's rockets that blew up); for boss 17 sprites, the most
// smoke clouds and trail puffs seen while measured.
//   BM_GunnersHeavyWave the heavy wave's field and gun in real time; once the
//                       field is full both bridge gunners and both summoned
//                       pairs stand, and frames are measured while all six
//                       search; also gunners, searches_per_second (per
//                       gunner) and gunner_shots
//   BM_LaserHeavyWave   the same field; the fury laser's 5 s, every frame
//                       measured; also passes and pass_median_ms (the
//                       frames with a hit pass)
//   BM_AirStrikeHeavyWave the same field; one air strike, every frame
//                       measured until it is gone; also blasts and
//                       volley_median_ms (the frames with a volley)
//
// The package is found under $HOLDLINE_BUILD_DIR/assets, else next to the
// program (build/assets).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "battle/BattleData.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "battle/EnemyWave.h"
#include "battle/FarmScene.h"
#include "battle/GamePauseUI.h"
#include "bench/FrameTimes.h"
#include "bench/PackageWorld.h"
#include "bosses/NpcBoss1.h"
#include "data/FarmInfo.h"
#include "bosses/Boss17Smoke.h"
#include "bosses/NpcBoss10.h"
#include "bosses/NpcBoss11.h"
#include "bosses/NpcBoss14.h"
#include "bosses/NpcBoss15.h"
#include "bosses/NpcBoss21.h"
#include "bosses/NpcBoss12.h"
#include "bosses/NpcBoss16.h"
#include "bosses/NpcBoss16Bullet.h"
#include "bosses/NpcBoss16Fly.h"
#include "bosses/NpcBoss17.h"
#include "bosses/NpcBoss17RSmoke.h"
#include "bosses/NpcBoss18.h"
#include "bosses/NpcBoss18Bullet.h"
#include "bosses/NpcBoss19.h"
#include "bosses/NpcBoss2.h"
#include "bosses/NpcBoss20.h"
#include "bosses/NpcBoss20Fly.h"
#include "bosses/NpcBoss3.h"
#include "bosses/NpcBoss4.h"
#include "bosses/NpcBoss7.h"
#include "bosses/NpcBoss7Rocket.h"
#include "bosses/NpcBoss7Smoke.h"
#include "bosses/NpcBoss5.h"
#include "bosses/NpcBoss6.h"
#include "bosses/NpcBoss8.h"
#include "bosses/NpcBoss9.h"
#include "bosses/NpcBoss9Knife.h"
#include "bosses/NpcBoss13.h"
#include "enemies/NPC.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "host/Bridge.h"
#include "profile/UserInfo.h"
#include "tests/support/AimSweep.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "weapons/AirRush.h"
#include "weapons/AutoMachineGun.h"
#include "weapons/Bullet.h"
#include "weapons/CrazyLaser.h"
#include "weapons/RSmoke.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/WeaponController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Director;

constexpr float kFrame = 1.f / 60;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr int kAimFinger = 3;
constexpr int kTapFinger = 0;
constexpr size_t kEnemiesWanted = 150;
constexpr size_t kBulletsWanted = 60;

// Frame times and the field's numbers, turned into the counters.
struct Samples {
    std::vector<double> frameMs;
    size_t enemies = 0, bullets = 0, workers = 0;
    size_t sprites = 0;  // the most seen, when counted
    bool spritesCounted = false;
    const char* spritesName = "sprites";
    double framesTotal = 0, secondsTotal = 0;

    void report(benchmark::State& state) {
        if (frameMs.empty()) return;
        reportFrameTimes(state, frameMs, 95);
        state.counters["max_ms"] = frameMs.back();
        state.counters["enemies"] = static_cast<double>(enemies);
        state.counters["bullets"] = static_cast<double>(bullets);
        state.counters["workers"] = static_cast<double>(workers);
        if (spritesCounted) state.counters[spritesName] = static_cast<double>(sprites);
        if (secondsTotal > 0) state.counters["frames_per_second"] = framesTotal / secondsTotal;
    }
};

// The engine, the package and an offline profile on a data directory of
// its own, with level 1000 selected and the machine gun equipped.
class Battle {
public:
    explicit Battle(engine::Clock::Mode mode)
        : _world(fs::path("Levels") / "heavy_wave.level", "battle_bench", mode), _mode(mode) {
        if (!_world.error().empty()) return;
        engine::Random::seed(30);
        UserInfo::preloaStatic();
        _profile->preloadData();
        _profile->_login_type = -1;
        _profile->_gold = 1000;
        _profile->_action = _profile->_action_max = 100000;
        _profile->_selected_character = 1000;
        _profile->_selected_level = 1000;
        _profile->setWeaponIds(-1, 101);
        BattleRunningData::data = BattleRunningData();
        GuideUI::_guide_is_running = false;
        Director::getInstance()->runWithScene(engine::Scene::create());
        Director::getInstance()->mainLoop(kFrame);
    }

    ~Battle() {
        lift();
        if (engine::Scene* running = Director::getInstance()->getRunningScene())
            running->removeAllChildrenWithCleanup(true);
        // The workers notice their stopped bullets and let go.
        for (int i = 0; i < 2000 && engine::Clock::liveWorkers() > 0; ++i) {
            if (_mode == engine::Clock::Mode::Stepped)
                Director::getInstance()->mainLoop(kFrame);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Director::getInstance()->mainLoop(0);
    }

    const std::string& error() const { return _world.error(); }

    // The profile's set-up of level 1000, then `adjust` on it, then a new
    // battle scene in place of the running one; false when none came.
    template <class Adjust>
    bool start(Adjust adjust) {
        if (!_profile->setBattleData()) return false;
        adjust(_profile->_battle_setup);
        engine::Scene* next = BattleScene::createScene();
        if (!next) return false;
        Director::getInstance()->replaceScene(next);
        frame();
        _battle = BattleScene::runningBattle;
        return _battle != nullptr;
    }
    bool start() {
        return start([](BattleData&) {});
    }
    // The profile's farm set-up of the package's easy farm row, then a new
    // farm scene in place of the running one; false when none came.
    bool startFarm() {
        _profile->_selected_farm = FarmInfo::getInfoByType(2).id;
        if (!_profile->setBattleDataFarm()) return false;
        engine::Scene* next = FarmScene::createScene();
        if (!next) return false;
        Director::getInstance()->replaceScene(next);
        frame();
        _battle = BattleScene::runningBattle;
        return _battle != nullptr;
    }
    // Gives the stage to an empty scene, so the battle leaves it.
    void leave() {
        lift();
        Director::getInstance()->replaceScene(engine::Scene::create());
        frame();
        frame();
        _battle = nullptr;
    }

    void frame() { Director::getInstance()->mainLoop(kFrame); }
    // The next frame's aim: the finger goes down, or moves along the sweep
    // (tests/support/AimSweep.h). A finger the controller does not hear (put down before
    // the battle was in play) is lifted first.
    void queueSweep() {
        WeaponController* controller = WeaponController::_running_controller;
        if (_fingerDown && controller && !controller->isFiring()) {
            Director::getInstance()->queueDesignTouch(Director::TouchPhase::Ended, kAimFinger, _aim);
            _fingerDown = false;
            return;
        }
        _aim = holdline_test::aimSweepPoint(_sweeps++);
        Director::getInstance()->queueDesignTouch(
            _fingerDown ? Director::TouchPhase::Moved : Director::TouchPhase::Began, kAimFinger, _aim);
        _fingerDown = true;
    }
    void lift() {
        if (!_fingerDown) return;
        _fingerDown = false;
        Director::getInstance()->queueDesignTouch(Director::TouchPhase::Ended, kAimFinger, _aim);
        frame();
    }
    // A tap on a button where the scene graph puts it: two frames.
    void tap(const engine::Node* node) {
        const engine::Node* parent = node->getParent();
        const engine::Vec2 at = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        Director::getInstance()->queueDesignTouch(Director::TouchPhase::Began, kTapFinger, at);
        frame();
        Director::getInstance()->queueDesignTouch(Director::TouchPhase::Ended, kTapFinger, at);
        frame();
    }

    BattleScene* battle() const { return _battle; }
    GamePauseUI* panel() const { return _battle ? _battle->pauseUI : nullptr; }
    bool victoryBoardUp() const {
        GamePauseUI* p = panel();
        engine::Sprite* board = p ? p->getVictoryBoard() : nullptr;
        return board && board->isVisible() && p->getCurrentBoard() == board &&
               board->getNumberOfRunningActions() == 0;
    }

    // The mode panels' one result board, for defeat and victory alike.
    bool resultBoardUp() const {
        GamePauseUI* p = panel();
        engine::Sprite* board = p ? p->getOverBoard() : nullptr;
        return board && board->isVisible() && p->getCurrentBoard() == board &&
               board->getNumberOfRunningActions() == 0;
    }

    static size_t enemies() {
        NPC::RegistryLock lock;
        return NPC::LivingNPCs.size();
    }
    // Registered enemies that are not counted as the wave's (boss parts and
    // projectiles).
    static size_t bossChildren() {
        NPC::RegistryLock lock;
        return static_cast<size_t>(std::count_if(NPC::LivingNPCs.begin(), NPC::LivingNPCs.end(),
                                                 [](NPC* npc) { return !npc->countsAsEnemy; }));
    }
    template <class Boss = NpcBoss1>
    static bool bossOnField() {
        NPC::RegistryLock lock;
        return std::any_of(NPC::LivingNPCs.begin(), NPC::LivingNPCs.end(),
                           [](NPC* npc) { return dynamic_cast<Boss*>(npc) != nullptr; });
    }
    size_t bulletsInFlight() const {
        size_t flying = 0;
        if (!_battle || !_battle->worldBatch) return 0;
        for (engine::Node* n : _battle->worldBatch->getChildren())
            if (auto* b = dynamic_cast<Bullet*>(n)) flying += b->alive.load() && !b->flewOut.load();
        return flying;
    }

private:
    PackageWorld _world;  // first: the engine is set up before the rest and torn down after it
    engine::Clock::Mode _mode;
    UserInfo* _profile = UserInfo::getInstance();
    BattleScene* _battle = nullptr;
    bool _fingerDown = false;
    int _sweeps = 0;
    engine::Vec2 _aim;
};

// A level in place of level 1000's, and slot 0 a machine gun of one pull
// per frame, 3 pellets over 10 degrees, that never overheats (the field
// must keep its bullets while measured); a damage a bullet when given.
bool startLevel(Battle& battle, const char* level, float damage = 0) {
    return battle.start([level, damage](BattleData& setup) {
        setup.levelFile = level;
        WeaponData& gun = setup.slots[0];
        gun.type = 0;
        gun.enabled = true;
        gun.wRate = 3600;
        gun.wNumber = 3;
        gun.wAngle = 10;
        gun.hotAdd = 0;
        if (damage > 0) gun.wAtk = damage;
    });
}

// The heaviest wave: its level.
bool startHeavyWave(Battle& battle) { return startLevel(battle, "heavy_wave"); }

bool fieldIsFull(const Battle& battle) {
    return Battle::enemies() >= kEnemiesWanted && Battle::bossOnField() && battle.bulletsInFlight() >= kBulletsWanted;
}

// Battle frames at 60 a second (in real time each waits for its moment),
// each with the sweep's next aim.
class PacedFrames {
public:
    PacedFrames(Battle& battle, engine::Clock::Mode mode)
        : _battle(battle), _realTime(mode == engine::Clock::Mode::RealTime), _next(Clock::now()) {}
    // One frame; its main-thread time in ms.
    double operator()() {
        _battle.queueSweep();
        if (_realTime) std::this_thread::sleep_until(_next);
        _next = std::max(_next + kFramePeriod, Clock::now());
        const Clock::time_point begin = Clock::now();
        _battle.frame();
        return msBetween(begin, Clock::now());
    }
    // Frames until ready() holds, at most 20 s of them; whether it holds.
    template <class Ready>
    bool warmUntil(Ready ready) {
        for (int warm = 0; warm < 60 * 20 && !ready(); ++warm) (*this)();
        return ready();
    }
    // The benchmark's frames, timed, with the fewest enemies, bullets and
    // workers seen (and the most sprites, when counted); false (an error)
    // when the boss of that class is gone.
    template <class Boss>
    bool measure(benchmark::State& state, const std::function<size_t()>& sprites = {},
                 const char* spritesName = "sprites") {
        Samples samples;
        samples.spritesCounted = static_cast<bool>(sprites);
        samples.spritesName = spritesName;
        samples.enemies = Battle::enemies();
        samples.bullets = _battle.bulletsInFlight();
        samples.workers = engine::Clock::liveWorkers();
        for (auto _ : state) {
            const double ms = (*this)();
            state.SetIterationTime(ms / 1000);
            samples.frameMs.push_back(ms);
            samples.enemies = std::min(samples.enemies, Battle::enemies());
            samples.bullets = std::min(samples.bullets, _battle.bulletsInFlight());
            samples.workers = std::min(samples.workers, engine::Clock::liveWorkers());
            if (sprites) samples.sprites = std::max(samples.sprites, sprites());
            samples.framesTotal += 1;
            samples.secondsTotal += ms / 1000;
        }
        const bool bossLives = Battle::bossOnField<Boss>();
        if (!bossLives) state.SkipWithError("the boss died while measured");
        samples.report(state);
        return bossLives;
    }

private:
    Battle& _battle;
    bool _realTime;
    Clock::time_point _next;
};

void runHeavyWave(benchmark::State& state, engine::Clock::Mode mode) {
    Battle battle(mode);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    if (!startHeavyWave(battle)) {
        state.SkipWithError("the heavy wave's battle did not start");
        return;
    }
    PacedFrames paced(battle, mode);
    // In play after 2 s; the waves are all in half a second later; then the
    // stream of bullets builds up.
    if (!paced.warmUntil([&battle] { return fieldIsFull(battle); })) {
        state.SkipWithError("the field never held 150 enemies, the boss and 60 bullets");
        return;
    }
    paced.measure<NpcBoss1>(state);
}

void BM_HeavyWave(benchmark::State& state) { runHeavyWave(state, engine::Clock::Mode::RealTime); }
BENCHMARK(BM_HeavyWave)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HeavyWaveStepped(benchmark::State& state) { runHeavyWave(state, engine::Clock::Mode::Stepped); }
BENCHMARK(BM_HeavyWaveStepped)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One boss's sample level, swept in real time; measured once the boss and
// 60 bullets are on the field.
template <class Boss>
void runBossLevel(benchmark::State& state, const char* level, const std::function<size_t()>& sprites = {},
                  const char* spritesName = "sprites") {
    Battle battle(engine::Clock::Mode::RealTime);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    if (!startLevel(battle, level, 1)) {
        state.SkipWithError("the boss level's battle did not start");
        return;
    }
    PacedFrames paced(battle, engine::Clock::Mode::RealTime);
    const bool ready = paced.warmUntil(
        [&battle] { return Battle::bossOnField<Boss>() && battle.bulletsInFlight() >= kBulletsWanted; });
    if (!ready) {
        state.SkipWithError(Battle::bossOnField<Boss>() ? "the field never held 60 bullets beside the boss"
                                                         : "the boss never came");
        return;
    }
    paced.measure<Boss>(state, sprites, spritesName);
}

// The children of parent (none when null) of any of those classes.
template <class... Kinds>
size_t childrenOf(engine::Node* parent) {
    if (!parent) return 0;
    size_t n = 0;
    for (engine::Node* child : parent->getChildren())
        if (((dynamic_cast<Kinds*>(child) != nullptr) || ...)) ++n;
    return n;
}

// The world's children of any of those classes.
template <class... Kinds>
size_t worldChildrenOf() {
    return childrenOf<Kinds...>(EnemyWave::world);
}

// Boss 17's clouds and its bullets' puffs: the sprites beside it.
size_t boss17Smoke() {
    engine::Node* field = nullptr;
    {
        NPC::RegistryLock lock;
        for (NPC* npc : NPC::LivingNPCs)
            if (dynamic_cast<NpcBoss17*>(npc)) field = npc->getParent();
    }
    return childrenOf<Boss17Smoke, NpcBoss17RSmoke>(field);
}

void BM_Boss2(benchmark::State& state) { runBossLevel<NpcBoss2>(state, "boss_2"); }
BENCHMARK(BM_Boss2)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss3(benchmark::State& state) { runBossLevel<NpcBoss3>(state, "boss_3"); }
BENCHMARK(BM_Boss3)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss4(benchmark::State& state) { runBossLevel<NpcBoss4>(state, "boss_4"); }
BENCHMARK(BM_Boss4)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss5(benchmark::State& state) { runBossLevel<NpcBoss5>(state, "boss_5"); }
BENCHMARK(BM_Boss5)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss6(benchmark::State& state) { runBossLevel<NpcBoss6>(state, "boss_6"); }
BENCHMARK(BM_Boss6)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss12(benchmark::State& state) { runBossLevel<NpcBoss12>(state, "boss_12"); }
BENCHMARK(BM_Boss12)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss7(benchmark::State& state) {
    runBossLevel<NpcBoss7>(state, "boss_7", worldChildrenOf<NpcBoss7Rocket, NpcBoss7Smoke>, "children");
}
BENCHMARK(BM_Boss7)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_Boss17(benchmark::State& state) { runBossLevel<NpcBoss17>(state, "boss_17", boss17Smoke); }
BENCHMARK(BM_Boss17)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss8(benchmark::State& state) {
    runBossLevel<NpcBoss8>(state, "boss_8", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss8)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss19(benchmark::State& state) {
    runBossLevel<NpcBoss19>(state, "boss_19", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss19)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss10(benchmark::State& state) {
    runBossLevel<NpcBoss10>(state, "boss_10", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss10)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Boss 18's bullets and muzzle flashes (the plain sprites on the field
// that show a frame of the flash).
size_t boss18Shots() {
    engine::Node* world = EnemyWave::world;
    if (!world) return 0;
    std::vector<const engine::SpriteFrame*> flash;
    if (NpcBoss18::_fire_effect)
        for (const auto& f : NpcBoss18::_fire_effect->getFrames()) flash.push_back(f->getSpriteFrame());
    const auto isFlash = [&flash](engine::Node* child) {
        if (typeid(*child) != typeid(engine::Sprite)) return false;
        const engine::SpriteFrame* shown = static_cast<engine::Sprite*>(child)->getSpriteFrame();
        return std::find(flash.begin(), flash.end(), shown) != flash.end();
    };
    size_t n = 0;
    for (engine::Node* child : world->getChildren())
        n += dynamic_cast<NpcBoss18Bullet*>(child) || isFlash(child) ? 1 : 0;
    return n;
}

void BM_Boss16(benchmark::State& state) {
    runBossLevel<NpcBoss16>(state, "boss_16", worldChildrenOf<NpcBoss16Bullet, NpcBoss16Fly>, "children");
}
BENCHMARK(BM_Boss16)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss20(benchmark::State& state) {
    runBossLevel<NpcBoss20>(state, "boss_20", worldChildrenOf<NpcBoss20Fly>, "children");
}
BENCHMARK(BM_Boss20)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss18(benchmark::State& state) { runBossLevel<NpcBoss18>(state, "boss_18", boss18Shots, "children"); }
BENCHMARK(BM_Boss18)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Bosses 9 and 13: children are their knives on the world (boss 13's too).
void BM_Boss9(benchmark::State& state) {
    runBossLevel<NpcBoss9>(state, "boss_9", worldChildrenOf<NpcBoss9Knife>, "children");
}
BENCHMARK(BM_Boss9)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss13(benchmark::State& state) {
    runBossLevel<NpcBoss13>(state, "boss_13", worldChildrenOf<NpcBoss9Knife>, "children");
}
BENCHMARK(BM_Boss13)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss11(benchmark::State& state) {
    runBossLevel<NpcBoss11>(state, "boss_11", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss11)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss21(benchmark::State& state) {
    runBossLevel<NpcBoss21>(state, "boss_21", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss21)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss14(benchmark::State& state) {
    runBossLevel<NpcBoss14>(state, "boss_14", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss14)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Boss15(benchmark::State& state) {
    runBossLevel<NpcBoss15>(state, "boss_15", Battle::bossChildren, "children");
}
BENCHMARK(BM_Boss15)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RocketBarrage(benchmark::State& state) {
    constexpr size_t kRockets = 72;
    for (auto _ : state) {
        Battle battle(engine::Clock::Mode::RealTime);
        if (!battle.error().empty() || !startHeavyWave(battle)) {
            state.SkipWithError(battle.error().empty() ? "the heavy wave's battle did not start" : battle.error().c_str());
            return;
        }
        PacedFrames paced(battle, engine::Clock::Mode::RealTime);
        if (!paced.warmUntil([&battle] { return fieldIsFull(battle); })) {
            state.SkipWithError("the field never held 150 enemies, the boss and 60 bullets");
            return;
        }
        engine::Node* batch = battle.battle()->worldBatch;
        Samples samples;
        samples.enemies = Battle::enemies();
        samples.bullets = battle.bulletsInFlight();
        samples.workers = engine::Clock::liveWorkers();
        size_t rockets = 0, puffs = 0, blasts = 0;
        // The barrage's rockets, held so that no address is taken twice.
        std::vector<engine::RefPtr<Rocket>> seen;
        std::vector<bool> blown;
        RocketGun::RocketSkillOnce();
        double seconds = 0;
        for (int f = 0; f < 60 * 30 && blasts < kRockets; ++f) {
            const double ms = paced();
            samples.frameMs.push_back(ms);
            seconds += ms / 1000;
            size_t flying = 0, smoke = 0;
            for (engine::Node* n : batch->getChildren()) {
                smoke += dynamic_cast<RSmoke*>(n) != nullptr;
                auto* r = dynamic_cast<Rocket*>(n);
                if (!r || r->weaponId != -1) continue;
                if (std::none_of(seen.begin(), seen.end(), [r](const engine::RefPtr<Rocket>& s) { return s == r; })) {
                    seen.emplace_back(r);
                    blown.push_back(false);
                }
            }
            for (size_t i = 0; i < seen.size(); ++i) {
                const bool exploded = seen[i]->exploded.load();
                flying += !exploded && seen[i]->getParent();
                if (exploded && !blown[i]) {
                    blown[i] = true;
                    ++blasts;
                }
            }
            rockets = std::max(rockets, flying);
            puffs = std::max(puffs, smoke);
            samples.enemies = std::min(samples.enemies, Battle::enemies());
            samples.bullets = std::min(samples.bullets, battle.bulletsInFlight());
            samples.workers = std::min(samples.workers, engine::Clock::liveWorkers());
        }
        paced();  // the frame that deals the last blast
        seen.clear();
        state.SetIterationTime(seconds);
        if (blasts < kRockets) state.SkipWithError("the barrage's rockets did not all blow up within 30 s");
        samples.report(state);
        state.counters["rockets"] = static_cast<double>(rockets);
        state.counters["puffs"] = static_cast<double>(puffs);
        state.counters["blasts"] = static_cast<double>(blasts);
    }
}
BENCHMARK(BM_RocketBarrage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The heavy wave's battle in real time with a full field, or an error.
bool fullHeavyWave(benchmark::State& state, Battle& battle, PacedFrames& paced) {
    if (!battle.error().empty() || !startHeavyWave(battle)) {
        state.SkipWithError(battle.error().empty() ? "the heavy wave's battle did not start" : battle.error().c_str());
        return false;
    }
    if (!paced.warmUntil([&battle] { return fieldIsFull(battle); })) {
        state.SkipWithError("the field never held 150 enemies, the boss and 60 bullets");
        return false;
    }
    return true;
}

// The middle of the frame times of some frames.
double medianOf(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One frame measured into samples, with the field's fewest numbers.
double measuredFrame(Battle& battle, PacedFrames& paced, Samples& samples) {
    const double ms = paced();
    samples.frameMs.push_back(ms);
    samples.enemies = std::min(samples.enemies, Battle::enemies());
    samples.bullets = std::min(samples.bullets, battle.bulletsInFlight());
    samples.workers = std::min(samples.workers, engine::Clock::liveWorkers());
    return ms;
}

Samples startSamples(const Battle& battle) {
    Samples samples;
    samples.enemies = Battle::enemies();
    samples.bullets = battle.bulletsInFlight();
    samples.workers = engine::Clock::liveWorkers();
    return samples;
}

void BM_GunnersHeavyWave(benchmark::State& state) {
    for (auto _ : state) {
        Battle battle(engine::Clock::Mode::RealTime);
        PacedFrames paced(battle, engine::Clock::Mode::RealTime);
        if (!fullHeavyWave(state, battle, paced)) return;
        BattleScene* scene = battle.battle();
        for (const engine::Vec2& at : {engine::Vec2(128, 103), engine::Vec2(512, 103)}) {
            AutoMachineGun* gunner = AutoMachineGun::create();
            if (!gunner) continue;
            gunner->setPositionCenter(at);
            scene->bridge->addChild(gunner);
            scene->gunners.push_back(gunner);
            gunner->setForce(0.5f, 50);
        }
        scene->addNormalSoldiers();
        scene->addSuperSoldiers();
        std::vector<engine::RefPtr<AutoMachineGun>> six;
        for (engine::Node* n : scene->bridge->getChildren())
            if (auto* g = dynamic_cast<AutoMachineGun*>(n)) six.emplace_back(g);
        for (int f = 0; f < 70; ++f) paced();  // past the workers' first wait
        uint64_t searchesBefore = 0;
        int shotsBefore = 0;
        for (const auto& g : six) {
            searchesBefore += g->searches.load();
            shotsBefore += g->shots;
        }
        Samples samples = startSamples(battle);
        const Clock::time_point begin = Clock::now();
        double seconds = 0;
        for (int f = 0; f < 60 * 8; ++f) seconds += measuredFrame(battle, paced, samples) / 1000;
        const double wall = msBetween(begin, Clock::now()) / 1000;
        uint64_t searches = 0;
        int shots = 0;
        for (const auto& g : six) {
            searches += g->searches.load();
            shots += g->shots;
        }
        six.clear();
        state.SetIterationTime(seconds);
        samples.report(state);
        state.counters["gunners"] = 6;
        state.counters["searches_per_second"] = static_cast<double>(searches - searchesBefore) / 6 / wall;
        state.counters["gunner_shots"] = shots - shotsBefore;
    }
}
BENCHMARK(BM_GunnersHeavyWave)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaserHeavyWave(benchmark::State& state) {
    for (auto _ : state) {
        Battle battle(engine::Clock::Mode::RealTime);
        PacedFrames paced(battle, engine::Clock::Mode::RealTime);
        if (!fullHeavyWave(state, battle, paced)) return;
        engine::RefPtr<CrazyLaser> beam(CrazyLaser::create());
        if (!beam || !BattleScene::_worldHolder) {
            state.SkipWithError("no beam");
            return;
        }
        beam->setPosition(0, -560);
        BattleScene::_worldHolder->addChild(beam.get(), 4);
        Samples samples = startSamples(battle);
        std::vector<double> passFrames;
        double seconds = 0;
        for (int f = 0; f < 60 * 10 && beam->getParent(); ++f) {
            const int before = beam->passes;
            const double ms = measuredFrame(battle, paced, samples);
            seconds += ms / 1000;
            if (beam->passes != before) passFrames.push_back(ms);
        }
        state.SetIterationTime(seconds);
        samples.report(state);
        state.counters["passes"] = beam->passes;
        state.counters["pass_median_ms"] = medianOf(passFrames);
    }
}
BENCHMARK(BM_LaserHeavyWave)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AirStrikeHeavyWave(benchmark::State& state) {
    for (auto _ : state) {
        Battle battle(engine::Clock::Mode::RealTime);
        PacedFrames paced(battle, engine::Clock::Mode::RealTime);
        if (!fullHeavyWave(state, battle, paced)) return;
        engine::Node* batch = battle.battle()->worldBatch;
        AirRush::ActiveOnce(BattleScene::_worldHolder);
        AirRush* strike = nullptr;
        for (engine::Node* n : BattleScene::_worldHolder->getChildren())
            if (auto* a = dynamic_cast<AirRush*>(n)) strike = a;
        if (!strike) {
            state.SkipWithError("no air strike");
            return;
        }
        engine::RefPtr<AirRush> plane(strike);
        Samples samples = startSamples(battle);
        std::vector<double> volleyFrames;
        std::vector<engine::RefPtr<Rocket>> seen;  // no address is taken twice
        double seconds = 0;
        for (int f = 0; f < 60 * 10 && plane->getParent(); ++f) {
            const int before = plane->volleyCount;
            const double ms = measuredFrame(battle, paced, samples);
            seconds += ms / 1000;
            if (plane->volleyCount != before) volleyFrames.push_back(ms);
            for (engine::Node* n : batch->getChildren())
                if (auto* r = dynamic_cast<Rocket*>(n))
                    if (std::none_of(seen.begin(), seen.end(), [r](const engine::RefPtr<Rocket>& s) { return s == r; }))
                        seen.emplace_back(r);
        }
        const size_t blasts = seen.size();
        seen.clear();
        state.SetIterationTime(seconds);
        samples.report(state);
        state.counters["blasts"] = static_cast<double>(blasts);
        state.counters["volley_median_ms"] = medianOf(volleyFrames);
    }
}
BENCHMARK(BM_AirStrikeHeavyWave)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Replays in stepped time, one per iteration: `start` makes the battle,
// then `play` runs it to its end, every frame it measures through
// timedFrame and the frames it runs otherwise counted in `frames`; an
// error text when the end never came. The battle then leaves the stage
// outside the timing.
template <class Start, class Play>
void runReplays(benchmark::State& state, Start start, Play play) {
    Battle battle(engine::Clock::Mode::Stepped);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    Samples samples;
    for (auto _ : state) {
        int frames = 0;
        auto timedFrame = [&] {
            const Clock::time_point begin = Clock::now();
            battle.frame();
            samples.frameMs.push_back(msBetween(begin, Clock::now()));
            samples.enemies = std::max(samples.enemies, Battle::enemies());
            samples.bullets = std::max(samples.bullets, battle.bulletsInFlight());
            samples.workers = std::max(samples.workers, engine::Clock::liveWorkers());
            ++frames;
        };
        const Clock::time_point begin = Clock::now();
        if (!start(battle)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        ++frames;
        if (const char* error = play(battle, timedFrame, frames)) {
            state.SkipWithError(error);
            return;
        }
        const double seconds = msBetween(begin, Clock::now()) / 1000;
        state.SetIterationTime(seconds);
        samples.framesTotal += frames;
        samples.secondsTotal += seconds;
        state.PauseTiming();
        battle.leave();
        state.ResumeTiming();
    }
    samples.report(state);
}

void BM_ReplayLevel1000(benchmark::State& state) {
    runReplays(
        state, [](Battle& battle) { return battle.start(); },
        [](Battle& battle, auto& timedFrame, int& frames) -> const char* {
            // Sweep until the treasure box stands, then lift and let it rise.
            for (int i = 0; i < 60 * 60 && !(battle.panel() && battle.panel()->getBoxButton()); ++i) {
                battle.queueSweep();
                timedFrame();
            }
            if (!battle.panel() || !battle.panel()->getBoxButton()) return "no treasure box within a minute of battle";
            battle.lift();
            ++frames;
            for (int i = 0; i < 13; ++i) timedFrame();
            if (ClickButton* box = battle.panel()->getBoxButton()) {
                battle.tap(box);
                frames += 2;
            }
            for (int i = 0; i < 60 * 5 && !battle.victoryBoardUp(); ++i) timedFrame();
            return battle.victoryBoardUp() ? nullptr : "the victory board did not come";
        });
}
BENCHMARK(BM_ReplayLevel1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReplayFarm(benchmark::State& state) {
    runReplays(
        state, [](Battle& battle) { return battle.startFarm(); },
        [](Battle& battle, auto& timedFrame, int&) -> const char* {
            for (int i = 0; i < 60 * 120 && !battle.resultBoardUp(); ++i) {
                battle.queueSweep();
                timedFrame();
            }
            return battle.resultBoardUp() ? nullptr : "the farm's result board did not come within two minutes";
        });
}
BENCHMARK(BM_ReplayFarm)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
