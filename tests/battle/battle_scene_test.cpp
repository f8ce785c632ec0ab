// The campaign battle scene: its node tree, the activation, the per-frame
// loop's wave order, victory and defeat, pause and resume, restart, quit and
// the next level, on whole battles of the sample package.

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/EnemyWarning.h"
#include "battle/EnemyWave.h"
#include "battle/GamePauseUI.h"
#include "battle/GamePlayUI.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "ui/BlurCaptureNode.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"
#include "weapons/AutoMachineGun.h"
#include "weapons/GunSelectButton.h"
#include "weapons/GunSelecter.h"
#include "weapons/WeaponController.h"

namespace battle_test {
namespace {

using engine::Vec2;

// A wave that keeps going for 100 s after it starts: three walkers over
// 300 s, the first 100 s after the start.
std::string longWave(int beginMs) {
    // The 300000 ms are shared out over 3 walkers, 100 s for each, so nobody is on the field
    // during the tests, which take far less time, while the wave itself stays active.
    return R"({"Type": "normal", "Begin": )" + std::to_string(beginMs) +
           R"(, "Hp": 100, "Damage": 5, "Speed": 40, "WaveType": 0, "WaveInfo": "3;300000;100;500"})";
}
// A wave that does its one thing and is finished at its first step.
std::string oneShot(const std::string& type, int beginMs) {
    // The type alone decides what such a wave does; the tests use "smoke" for one that changes
    // nothing in play and "gameover" for one that ends the battle.
    return R"({"Type": ")" + type + R"(", "Begin": )" + std::to_string(beginMs) +
           R"(, "Level": 0, "WaveType": 0, "WaveInfo": "0;0;0;0"})";
}
// Walkers standing in a row near the top, all at once: "x:y" offsets from
// the top centre, x = -250, -210, ..., y = -60.
std::string formation(int beginMs, int count, int hp = 100) {
    std::string points;
    // The separator stands before each point but the first. Three walkers give
    // "-250:-60;-210:-60;-170:-60".
    for (int i = 0; i < count; ++i) points += (i ? ";" : "") + std::to_string(-250 + 40 * i) + ":-60";
    // A speed of 1 keeps the walkers almost in place, so they neither reach the bridge nor leave
    // the row while a test looks at them.
    return R"({"Type": "normal", "Begin": )" + std::to_string(beginMs) + R"(, "Hp": )" + std::to_string(hp) +
           R"(, "Damage": 5, "Speed": 1, "WaveType": 1, "WaveInfo": ")" + points + R"("})";
}
// The header goes into the object as it is, so it must be a list of JSON members without braces.
// An empty list of waves gives a level with "Waves": [].
std::string level(const std::vector<std::string>& waves, const std::string& header = R"("Scene": 1)") {
    std::string json = "{" + header + R"(, "Waves": [)";
    for (size_t i = 0; i < waves.size(); ++i) json += (i ? ", " : "") + waves[i];
    return json + "]}";
}

class BattleSceneTest : public BattleSceneFixture {
protected:
    // The waves of the level, by index.
    static EnemyWave* wave(size_t i) { return EnemyWave::currentBattleList.at(i); }
    // Frames until the field is empty, checking that each one took out a
    // single enemy: the frames it took, or -1.
    int oneAFrame() {
        // The count of living enemies must fall by exactly one in each frame. A frame that removes
        // none or two gives -1, and an already empty field gives 0. The limit of 100 ends the loop
        // if more enemies were on the field.
        int frames = 0;
        for (int before = living(); before > 0 && frames < 100; ++frames) {
            run(1);
            if (living() != before - 1) return -1;
            before = living();
        }
        return frames;
    }
    bool paused(engine::Node* node) const { return director()->getScheduler()->isTargetPaused(node); }
};

// --- set-up ----------------------------------------------------------------------

TEST_F(BattleSceneTest, SetUpBuildsTheNodeTreeAndActivatesTwoSecondsLater) {
    ASSERT_NE(start(), nullptr);
    engine::Node* holder = BattleScene::_worldHolder;
    ASSERT_NE(holder, nullptr);
    struct Piece {
        const char* what;
        const engine::Node* node;
        const engine::Node* parent;
        Vec2 at;
        int z;
    };
    // Positions are relative to the parent given beside them. The z values of the battle's own
    // children rise from the world to the loading overlay, so the overlay covers all the others.
    const Piece pieces[] = {
        {"world holder", holder, battle, {320, 480}, 1},
        {"world batch", battle->worldBatch, holder, {-320, -480}, 2},
        {"bridge", battle->bridge, holder, {0, -398}, 5},
        {"smoke layer", battle->smokeLayer, holder, {-320, -480}, 6},
        {"HUD", battle->hud, battle, {0, 0}, 7},
        {"blur capture", battle->blurNode, battle, {0, 0}, 8},
        {"panel", battle->pauseUI, battle, {0, 0}, 9},
        {"message box", TheMessageBox::getInstance(), battle, {0, 0}, 10},
        {"tutorial overlay", GuideUI::getInstance(), battle, {0, 0}, 11},
        {"loading overlay", LoadingMask::getInstance(), battle, {0, 0}, 12},
        {"weapon controller", WeaponController::_running_controller, battle->bridge, {320, 143}, 0},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->getParent(), p.parent);
        EXPECT_EQ(p.node->getPosition(), p.at);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
    }
    EXPECT_EQ(Vec2(battle->bridge->getContentSize().width, battle->bridge->getContentSize().height), Vec2(640, 164));
    // The holder at (320, 480) plus the bridge's (0, -398) gives (320, 82). 82 is half the
    // bridge's height of 164, so the bridge stands on the lower edge of the screen.
    EXPECT_EQ(onScreen(battle->bridge), Vec2(320, 82));
    EXPECT_EQ(EnemyWave::world, battle->worldBatch);
    EXPECT_EQ(BattleWave::selectedFile, "level_1_1");
    EXPECT_FALSE(EnemyWave::currentBattleList.empty());

    // Built: the HUD hidden, nothing in play, a pause refused.
    EXPECT_FALSE(battle->hud->isVisible());
    EXPECT_TRUE(battle->halted);
    // Takes the hit points off their full value, so the check after the loop can tell that the
    // activation filled them up.
    BattleRunningData::data.hp = 1;
    int frames = 0;
    // A pause is tried in each frame of the wait, so there is no moment before the start at which
    // it gets through. The limit of 200 ends the loop if the battle does not start.
    while (!battle->running && frames < 200) {
        battle->pauseGame();
        EXPECT_FALSE(battle->pauseUI->getPauseBoard()->isVisible()) << "pause refused before the battle starts";
        run(1);
        ++frames;
    }
    // Two frames of tolerance, because the wait is counted in whole frames.
    EXPECT_NEAR(frames * dt, 2.f, 2 * dt);
    EXPECT_TRUE(battle->hud->isVisible());
    EXPECT_FALSE(battle->halted);
    EXPECT_EQ(BattleRunningData::data.hp, BattleRunningData::data.maxHp);
    EXPECT_TRUE(heard("playBackgroundMusic ost/bgm/bgm_battle.m4a"));
    EXPECT_TRUE(battle->gunners.empty()) << "level 1000 has no bridge gunners";
}

TEST_F(BattleSceneTest, ADisabledSlotLeavesAGapAndTheHeaderPlacesTheRightGunnerOnly) {
    writeLevel("gunners", level({longWave(0)}, R"("Scene": 1, "Soldier0": 0, "Soldier1": 1, "Speed1": 120,
                                                  "Damage1": 7)"));
    ASSERT_NE(start("gunners",
                    [](BattleData& setup) {
                        // Slot 2 gets the contents of slot 0, so that it holds a usable weapon,
                        // and the flags are set afterwards because the copy brings its own.
                        setup.slots[2] = setup.slots[0];
                        setup.slots[1].enabled = false;
                        setup.slots[2].enabled = true;
                    }),
              nullptr);
    untilActive();

    const std::vector<GunSelectButton*>& buttons = battle->hud->getGunSelecter()->getButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // Buttons stand 150 apart, so slot 1 would be at 320. The second button stays at 470 and does
    // not move up into that gap, although it is the second in the list.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), 170) << "slot 0";
    EXPECT_FLOAT_EQ(buttons[1]->getPositionX(), 470) << "slot 2, after the gap";

    ASSERT_EQ(battle->gunners.size(), 1u);
    AutoMachineGun* right = battle->gunners[0];
    EXPECT_EQ(right->getParent(), battle->bridge);
    EXPECT_EQ(right->getPosition(), Vec2(512, 103));
    // 60 s divided by 120 shots is 0.5 s.
    EXPECT_FLOAT_EQ(right->fireInterval, 0.5f) << "120 shots a minute";
    EXPECT_FLOAT_EQ(right->fireDamage, 7);
}

// --- the loop ------------------------------------------------------------------------

TEST_F(BattleSceneTest, TheHeaderPlacesTheLeftGunnerAndThenTheRight) {
    writeLevel("pair", level({longWave(0)}, R"("Scene": 1, "Soldier0": 1, "Speed0": 60, "Damage0": 3,
                                               "Soldier1": 1, "Speed1": 120, "Damage1": 7)"));
    ASSERT_NE(start("pair"), nullptr);
    untilActive();
    ASSERT_EQ(battle->gunners.size(), 2u);
    const struct {
        const char* what;
        Vec2 at;
        float interval, damage;
    } expected[] = {{"left", {128, 103}, 1.f, 3}, {"right", {512, 103}, 0.5f, 7}};
    // The list holds the left gunner first, so the index matches the number in the header's keys.
    // 60 shots a minute give an interval of 1 s, 120 give 0.5 s.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].what);
        AutoMachineGun* gunner = battle->gunners[i];
        EXPECT_EQ(gunner->getParent(), battle->bridge);
        EXPECT_EQ(gunner->getPosition(), expected[i].at);
        EXPECT_FLOAT_EQ(gunner->fireInterval, expected[i].interval);
        EXPECT_FLOAT_EQ(gunner->fireDamage, expected[i].damage);
    }
}

TEST_F(BattleSceneTest, WavesStartStrictlyAfterTheirBeginAndInFileOrder) {
    // The second wave's time has passed first, but it waits for the first.
    writeLevel("order", level({longWave(1000), longWave(500), longWave(1500)}));
    ASSERT_NE(start("order"), nullptr);
    untilActive();
    std::vector<size_t> startedAt;  // active waves after each frame
    // A frame lasts 1/32 s, which a float holds exactly, so the clock can hit 1.0 and 1.5 without
    // rounding. Entry f - 1 belongs to frame f: entry 31 is frame 32 at 1.0 s, and entry 47 is
    // frame 48 at 1.5 s.
    for (int f = 1; f <= 50; ++f) {
        run(1);
        startedAt.push_back(battle->activeWaves.size());
        if (f == 32) {
            EXPECT_FLOAT_EQ(LogicTimer::getCurrentS(), 1.f) << "the frame whose time equals the begin";
        }
    }
    EXPECT_EQ(startedAt[31], 0u) << "a begin time equal to the battle time does not start";
    // The waves are started from the front of the list, and one whose time has not come holds back
    // those behind it. The second was due at 0.5 s but waits for the first, and one frame can
    // start both.
    EXPECT_EQ(startedAt[32], 2u) << "the first wave and the earlier-timed second start together";
    EXPECT_EQ(startedAt[47], 2u);
    EXPECT_EQ(startedAt[48], 3u);
    // The active list keeps the order of the file, not the order of the begin times.
    EXPECT_EQ(battle->activeWaves, (std::vector<EnemyWave*>{wave(0), wave(1), wave(2)}));
}

TEST_F(BattleSceneTest, FinishedWavesLeaveOnePerFrameThenTheFieldIsCheckedEverySecond) {
    writeLevel("leave", level({oneShot("smoke", 0), oneShot("smoke", 0)}));
    ASSERT_NE(start("leave"), nullptr);
    untilActive();
    run(1);  // both start and finish
    // Both waves are done after their first step but still listed, since the removal comes in
    // later frames, one at a time.
    EXPECT_EQ(battle->activeWaves, (std::vector<EnemyWave*>{wave(0), wave(1)}));
    run(1);
    EXPECT_EQ(battle->activeWaves, (std::vector<EnemyWave*>{wave(1)})) << "the one nearer the front leaves first";
    run(1);
    EXPECT_TRUE(battle->activeWaves.empty());

    // An empty field: the first check 1 s after the last drop, the victory
    // 4 s after that.
    EXPECT_EQ(runUntil([this] { return battle->halted; }, 100), 32);
    EXPECT_TRUE(battle->running) << "victory pending: the waves go on";
    // halted is set while running still holds. This in-between state stops the guns and refuses a
    // pause, although the battle is not over yet.
    EXPECT_FALSE(LogicTimer::timerAvailable) << "the guns stop";
    battle->pauseGame();
    EXPECT_FALSE(battle->pauseUI->getPauseBoard()->isVisible()) << "no pause while the victory is pending";
    EXPECT_EQ(runUntil([this] { return !battle->running; }, 300), 128);
    EXPECT_TRUE(heard("playBackgroundMusic ost/bgm/bgm_victory.m4a"));
    EXPECT_NE(battle->blurNode->getCapturedNode(), nullptr);
    // Asked again after the end, because running has changed since the first refusal and the
    // answer must be the same.
    battle->pauseGame();
    EXPECT_FALSE(battle->pauseUI->getPauseBoard()->isVisible()) << "no pause after the end";
}

TEST_F(BattleSceneTest, HitPointsOfExactlyZeroGoOnAndBelowZeroLose) {
    writeLevel("hp", level({longWave(0)}));
    ASSERT_NE(start("hp"), nullptr);
    untilActive();
    // changeHP() adds to the hit points, so taking off the present value leaves exactly 0.
    BattleRunningData::data.changeHP(-BattleRunningData::data.hp);
    run(2);
    EXPECT_TRUE(battle->running) << "0 hit points still play";
    BattleRunningData::data.changeHP(-1);
    // No frame runs between the loss and this check: the defeat happens within changeHP() itself.
    EXPECT_FALSE(battle->running);
    EXPECT_TRUE(battle->halted);
    // The defeat board takes some frames to appear, about a second here.
    run(30);
    EXPECT_TRUE(battle->pauseUI->getOverBoard()->isVisible());
    EXPECT_TRUE(heard("playBackgroundMusic ost/bgm/bgm_defeated.m4a"));
}

TEST_F(BattleSceneTest, AGameOverWaveStopsTheWaveStepsOfItsFrame) {
    writeLevel("over", level({oneShot("gameover", 0), oneShot("smoke", 0)}));
    ASSERT_NE(start("over"), nullptr);
    untilActive();
    // Both waves start in this frame. The first one's step ends the battle, and the second must
    // not be stepped after that.
    run(1);
    EXPECT_FALSE(battle->running);
    EXPECT_TRUE(wave(0)->finished);
    EXPECT_FALSE(wave(1)->finished) << "started, never stepped";
    run(30);
    EXPECT_TRUE(battle->pauseUI->getOverBoard()->isVisible());
}

// --- pause and resume ------------------------------------------------------------------

TEST_F(BattleSceneTest, PauseFreezesTheBattleAndResumeUndoesIt) {
    writeLevel("pause", level({formation(0, 3)}));
    ASSERT_NE(start("pause"), nullptr);
    untilActive();
    run(3);
    ASSERT_EQ(living(), 3);
    // The points as the level reader took them: on the field, near the top.
    EXPECT_EQ(wave(0)->formation, (std::vector<Vec2>{{70, 1080}, {110, 1080}, {150, 1080}}));
    {
        // The lock is held while the list of enemies is read and released at the end of the block,
        // before the battle runs on.
        NPC::RegistryLock lock;
        for (const NPC* npc : NPC::LivingNPCs) {
            EXPECT_NEAR(npc->getPositionY(), 1080, 1) << "it walks 1 px a second";
            EXPECT_TRUE(npc->getPositionX() == 70 || npc->getPositionX() == 110 || npc->getPositionX() == 150)
                << npc->getPositionX();
        }
    }
    press(battle->hud->getPauseButton());
    run(1);
    ASSERT_TRUE(battle->halted);
    EXPECT_TRUE(battle->pauseUI->getPauseBoard()->isVisible());
    EXPECT_TRUE(heard("pauseBackgroundMusic"));
    EXPECT_TRUE(heard("pauseAllEffects"));
    EXPECT_EQ(battle->blurNode->getCapturedNode(), BattleScene::_worldHolder);

    const float clock = LogicTimer::getCurrentS();
    NPC* walker = nullptr;
    {
        NPC::RegistryLock lock;
        // The pointer is used after the lock is released. That works because nothing in this test
        // kills a walker or ends the round.
        walker = NPC::LivingNPCs.front();
    }
    const Vec2 at = walker->getPosition();
    // Nearly two seconds, in which a walker doing 1 px a second would have moved visibly and the
    // clock would have gone on.
    run(60);
    EXPECT_EQ(LogicTimer::getCurrentS(), clock) << "the clocks stand";
    EXPECT_EQ(walker->getPosition(), at) << "the field stands";
    EXPECT_TRUE(paused(battle->hud));

    run(20);  // the board has slid in
    // The second button of the pause board is the one that resumes. The board must have finished
    // sliding in before it can be tapped.
    press(battle->pauseUI->getPauseButtons()[1]);
    run(2);
    EXPECT_FALSE(battle->halted);
    EXPECT_GT(LogicTimer::getCurrentS(), clock);
    EXPECT_NE(walker->getPosition(), at);
    EXPECT_FALSE(paused(battle->hud));
    EXPECT_EQ(battle->blurNode->getCapturedNode(), nullptr);
    EXPECT_TRUE(heard("resumeBackgroundMusic"));
}

TEST_F(BattleSceneTest, TheResumeHookPausesATenthOfASecondLaterOnlyWhilePlaying) {
    writeLevel("hook", level({longWave(0)}));
    ASSERT_NE(start("hook"), nullptr);
    UserInfo::doResumeCall();  // built, not yet playing
    untilActive();
    // 8 frames are 0.25 s, well past the 0.1 s delay, so a pause left over from the early call
    // would have come by now.
    run(8);
    EXPECT_FALSE(battle->halted);

    UserInfo::doResumeCall();
    const int frames = runUntil([this] { return battle->halted; }, 30);
    // 0.1 s is 3.2 frames, so the pause can fall on whole frames on either side of it, which the
    // margin of one and a half frames allows.
    EXPECT_NEAR(frames * dt, 0.1f, 1.5f * dt);
    EXPECT_TRUE(battle->pauseUI->getPauseBoard()->isVisible());

    // Paused already: nothing more (the next resume still works).
    UserInfo::doResumeCall();
    run(10);
    battle->resumeGame();
    // About 0.3 s of play, enough for a second pause to show if one had been queued.
    run(10);
    EXPECT_FALSE(battle->halted) << "no second pause was queued";
}

TEST_F(BattleSceneTest, TheResumeHookQueuesNothingWhileTheBattleIsHalted) {
    writeLevel("hook halted", level({longWave(0)}));
    ASSERT_NE(start("hook halted"), nullptr);
    // Built, not yet playing: no delayed pause waits for the activation.
    ASSERT_TRUE(battle->halted);
    // A delayed pause would run as an action on the battle node, so an unchanged number of actions
    // shows that none was added.
    const size_t actions = battle->getNumberOfRunningActions();
    UserInfo::doResumeCall();
    EXPECT_EQ(battle->getNumberOfRunningActions(), actions);
    untilActive();
    run(8);
    EXPECT_FALSE(battle->halted) << "no pause came after the activation";

    // Paused: the hook, then the player resumes at once; no pause follows.
    battle->pauseGame();
    ASSERT_TRUE(battle->halted);
    const size_t pausedActions = battle->getNumberOfRunningActions();
    UserInfo::doResumeCall();
    EXPECT_EQ(battle->getNumberOfRunningActions(), pausedActions);
    // Resuming straight after the hook leaves a queued pause its full delay to strike, so this is
    // the case in which it would be noticed.
    battle->resumeGame();
    run(10);
    EXPECT_FALSE(battle->halted) << "no pause was queued while paused";
}

// --- restart, quit, next level ------------------------------------------------------------

TEST_F(BattleSceneTest, RestartAfterADefeatClearsOnePerFrameAndReplaysTheSameWaves) {
    // The second wave, due after 100 s, keeps the battle from being won once the walkers are gone.
    writeLevel("retry", level({formation(0, 5), longWave(100000)}));
    ASSERT_NE(start("retry"), nullptr);
    untilActive();
    run(3);
    ASSERT_EQ(living(), 5);
    // A copy of the pointers, compared after the restart to show that the same wave objects are
    // used again.
    const std::vector<EnemyWave*> waves = EnemyWave::currentBattleList;
    // Two kills of the lost round, one by the player's gun.
    {
        std::vector<NPC*> two;
        {
            NPC::RegistryLock lock;
            two.assign(NPC::LivingNPCs.begin(), NPC::LivingNPCs.begin() + 2);
        }
        // A hit by the player's gun records the kill and its weapon, a hit by the other path
        // records the kill alone. Hence two entries in killed_id and one in attached_weapon.
        two[0]->getHits(1e6f, 10101);
        two[1]->getHitsByAI(1e6f, -1);
    }
    ASSERT_EQ(NPC::killed_id.size(), 2u);
    ASSERT_EQ(NPC::attached_weapon.size(), 1u);
    BattleRunningData::data.changeHP(-1e6f);
    ASSERT_FALSE(battle->running);
    run(40);
    press(battle->pauseUI->getOverButtons()[2]);  // the tap's last frame clears the first
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale(), 2.f);
    // Five walkers less two kills leave three. The tap has cleared one of them, so two frames
    // remain.
    EXPECT_EQ(oneAFrame(), 2) << "one a frame";

    // 3 s after the field is empty, the same waves from the first.
    EXPECT_NEAR(runUntil([this] { return battle->running; }, 400) * dt, 3.f, 3 * dt);
    EXPECT_EQ(EnemyWave::currentBattleList, waves) << "the level file is not read again";
    // The lost round's kills were booked by its defeat; the new round's
    // lists start empty, so its end does not book them again.
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_TRUE(NPC::attached_weapon.empty());
    EXPECT_TRUE(LogicTimer::_kill_in_normal.empty());
    EXPECT_TRUE(LogicTimer::_kill_in_slow.empty());
    EXPECT_FALSE(battle->halted);
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale(), 1.f);
    run(3);
    EXPECT_EQ(living(), 5);
    EXPECT_EQ(battle->activeWaves.front(), waves[0]);
}

TEST_F(BattleSceneTest, QuitFromThePauseBoardResumesClearsAndLeavesForTheMenu) {
    writeLevel("quit", level({formation(0, 4)}));
    ASSERT_NE(start("quit"), nullptr);
    untilActive();
    run(3);
    ASSERT_EQ(living(), 4);
    bool afterQuit = false;
    // The action notes whether the menu already exists at the moment it is called, so the check
    // below covers the order as well as the call. The flag is captured by reference and has to
    // outlive the quit.
    battle->afterQuitAction = [&afterQuit] { afterQuit = MenuScene::getInstance() != nullptr; };
    EXPECT_TRUE(battle->isScheduled(BattleScene::kSmokeStepKey));
    press(battle->hud->getPauseButton());
    run(30);
    // The first button of the pause board does not quit by itself but opens a question in the
    // message box, which has to be confirmed.
    press(battle->pauseUI->getPauseButtons()[0]);
    run(15);  // the question has slid in
    press(TheMessageBox::getInstance()->getConfirmButton());
    run(1);
    EXPECT_FALSE(battle->halted) << "resumed first";
    EXPECT_FALSE(battle->isScheduled(BattleScene::kSmokeStepKey)) << "the smoke step stops";
    EXPECT_EQ(battle->blurNode->getCapturedNode(), nullptr);
    EXPECT_TRUE(heard("resumeBackgroundMusic"));
    // The product of the two scales is the speed at which the field is cleared; either one alone
    // would not tell it.
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale() * LogicTimer::logicScale, 4.f);
    // Counted after the confirming tap, since that tap's frames may already have removed an enemy.
    const int onField = living();
    EXPECT_EQ(oneAFrame(), onField) << "one a frame";

    // The curtain closes 1 s after the field is empty, then the menu.
    const int frames =
        runUntil([] { return !director()->getRunningScene() || MenuScene::getInstance() != nullptr; }, 200);
    // One second of waiting plus the fade of the curtain, with four frames of tolerance for the
    // change of scene.
    EXPECT_NEAR(frames * dt, 1.f + LoadingMask::kCurtainFade, 4 * dt);
    EXPECT_TRUE(afterQuit);
    run(2);
    // The battle's statics have to be reset when it leaves, or the menu and the next battle would
    // find pointers to a scene that is gone.
    EXPECT_EQ(BattleScene::runningBattle, nullptr);
    EXPECT_EQ(BattleScene::_worldHolder, nullptr);
    EXPECT_TRUE(EnemyWave::currentBattleList.empty());
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("gameplay_ui_bridge.png"), nullptr);
}

TEST_F(BattleSceneTest, TheNextLevelRebuildsTheBattleOrItsRefusalQuits) {
    ASSERT_NE(start(), nullptr);
    untilActive();
    BattleScene* first = battle;
    battle->nextLevelScene();
    run(30);
    // The fixture's pointer still names the old scene, so it is fetched again before anything else
    // uses it.
    battle = BattleScene::runningBattle;
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle, first) << "a new battle scene";
    EXPECT_EQ(BattleWave::selectedFile, "level_1_2");
    EXPECT_EQ(profile->getBattleData().level.id, 1001);
    EXPECT_FALSE(EnemyWave::currentBattleList.empty()) << "the old battle left the new one's waves alone";
    untilActive();

    // A level with nothing after it: the box says so and its OK quits.
    addLevel(1000, 1900, 0, {});
    // Level 1900 is put in as the running one directly, so the request for a following level finds
    // none.
    profile->_battle_setup.level = LevelInfo::getInfoById(1900);
    battle->nextLevelScene();
    run(1);
    ASSERT_TRUE(boxShows(DataController::readStrFromId("10160"))) << "the profile's message";
    // The refusal by itself does not end the battle; the OK of the box does.
    EXPECT_TRUE(battle->running);
    run(15);  // the box has slid in
    press(TheMessageBox::getInstance()->getOkButton());
    run(2);
    EXPECT_FALSE(battle->running) << "quitting";
    // Quitting runs the logic at double speed, and this shows that the OK takes the same way out
    // as the pause board.
    EXPECT_FLOAT_EQ(LogicTimer::logicScale, 2.f);
}

// Each call below was handed out by the battle or its HUD while they were on stage and comes in
// after both have left. Nothing is compared at the end: running through without touching the
// departed scene is the test.
TEST_F(BattleSceneTest, CallsHandedOutDoNothingOnceTheSceneHasLeft) {
    ASSERT_NE(start(), nullptr);
    untilActive();
    // whileHere() ties the call to the life of the HUD, so calling it later must do nothing. It is
    // taken now because the HUD is gone after the change of scene.
    const std::function<void()> pause = battle->hud ? GamePlayUI::_running_ui->whileHere(&GamePlayUI::showWarning)
                                                    : std::function<void()>();
    director()->replaceScene(engine::Scene::create());
    run(2);
    EXPECT_EQ(BattleScene::runningBattle, nullptr);
    EXPECT_TRUE(EnemyWave::currentBattleList.empty()) << "the waves went with the battle";
    BattleRunningData::data.changeHP(-1e6f);  // the game-over call
    UserInfo::doResumeCall();                 // the resume hook
    EnemyWarning::_warning_step();            // the warning wave's hook
    if (pause) pause();
    // Gives anything the late calls might have queued the frames in which it would run.
    run(10);
}

}  // namespace
}  // namespace battle_test
