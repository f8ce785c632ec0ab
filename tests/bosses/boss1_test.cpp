// Boss 1 and its eggs on the built package: the class data's life, the
// wander-and-lay cycle, the egg kinds, growth, hatching and breaking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoinDroper.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcWalker.h"
#include "engine/FileUtils.h"
#include "engine/NodeHandle.h"
#include "engine/SpriteFrameCache.h"
#include "support/DeepJson.h"
#include "support/TempDir.h"

namespace {

using boss_test::BossFixture;

// "posui" plays, or waits behind the egg's "daiji".
bool breaking(NpcBoss1Egg* e) {
    return e->skeleton->getCurrentAnimation(0) == "posui" || e->skeleton->getQueuedCount(0) == 1;
}

// The fixture's helpers work on static state: the class data, the search paths and the strict flag
// outlive a single boss. A test that reloads the data therefore has to leave the strict flag as it
// found it, and has to empty the world between its rounds.
class Boss1 : public BossFixture {
protected:
    // Loads boss 1's class data again with only `paths` searched, strict or
    // not, and puts the search paths back; true when that logged an error.
    // The log holds what the load said.
    bool reloadSearching(const std::vector<std::string>& paths, bool strict) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // A copy, because the list is replaced two lines down and has to be put back after the
        // load.
        const std::vector<std::string> kept = files->getSearchPaths();
        // The release has to come first. preloadStyles keeps data that is already there, so
        // without it the load would never look at the new paths.
        NpcBoss1::removeStyles();
        files->setSearchPaths(paths);
        // The strict flag is not put back here: the fight that follows a reload runs in the same
        // mode. The tests that call this set it to true again at their end.
        engine::SpriteFrameCache::getInstance()->setStrict(strict);
        // Cleared right before the load, so that an error logged earlier is not taken for one of
        // this load.
        log.clear();
        NpcBoss1::preloadStyles();
        // The paths are back before the caller makes a boss, so the fight itself finds the
        // package's other files.
        files->setSearchPaths(kept);
        bool anError = false;
        for (const auto& line : log.all()) anError = anError || line.level == engine::LogLevel::Error;
        return anError;
    }
    // A boss that lays at once wanders, lays and hatches for 1.5 s, is shot
    // dead and plays out its death; it has a skeleton unless strict.
    void fightsAndDies(bool strict) {
        BossArgs args;
        // The same pair for all three waits, so the timing does not depend on the boss's phase.
        // The pairs are in milliseconds: 0.3 s of wandering, 1 s of laying and 0.1 s of growth
        // bring the first hatching at about 1.4 s, just inside the 90 frames.
        args.actionTime0 = args.actionTime1 = args.actionTime2 = {300, 300};
        args.eggTime = {100, 100};
        NpcBoss1* b = boss(320, 700, args);
        // A failed ASSERT leaves just this helper, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->skeleton != nullptr, !strict);
        frames(90);
        // An egg that has hatched still counts here, because it stays on the world while its break
        // plays.
        EXPECT_FALSE(onWorld<NpcBoss1Egg>().empty());
        b->getHits(5000, 1);
        // The raw pointer dangles once the death has played out; the handle turns null instead. It
        // is taken right after the hit, while the boss is still on the world.
        engine::NodeHandle<NpcBoss1> alive(b);
        frames(180);
        EXPECT_FALSE(alive.get()) << "its death plays out";
    }
    void clearWorld() {
        // The loop runs over a copy of the child list, since removing a node changes the list
        // itself.
        for (engine::Node* n : std::vector<engine::Node*>(world->getChildren().begin(), world->getChildren().end()))
            n->removeFromParentAndCleanup(true);
    }
};

// Follows the static data through load, repeated load, release, repeated release and a new load.
// The steps build on one another, so their order matters.
TEST_F(Boss1, ClassDataLoadsOnceAndAgainAfterItsRelease) {
    EXPECT_EQ(NpcBoss1::bossScore, boss_test::kBossPoint);
    ASSERT_NE(NpcBoss1::_atlas, nullptr);
    ASSERT_NE(NpcBoss1::_attachmentLoader, nullptr);
    ASSERT_NE(NpcBoss1::_skeletonData, nullptr);
    ASSERT_NE(NpcBoss1::_stateData, nullptr);
    EXPECT_FALSE(NpcBoss1::_skeletonData->isPlaceholder());
    for (size_t kind = 0; kind < 2; ++kind) {
        ASSERT_NE(NpcBoss1Egg::_skeletonData[kind], nullptr);
        EXPECT_FALSE(NpcBoss1Egg::_skeletonData[kind]->isPlaceholder());
    }
    // Two kinds that shared one skeleton would pass the null checks above, so the pointers are
    // compared as well.
    EXPECT_NE(NpcBoss1Egg::_skeletonData[0], NpcBoss1Egg::_skeletonData[1]) << "one skeleton per kind";
    ASSERT_EQ(NpcBoss1Egg::_sfBlood.size(), 3u);
    for (const auto& f : NpcBoss1Egg::_sfBlood) EXPECT_TRUE(f);
    EXPECT_TRUE(NpcBoss1::_frame_hp_back);
    EXPECT_TRUE(NpcBoss1::_frame_hp_bar);

    // A second wave of boss 1 finds everything loaded.
    engine::SkeletonData* first = NpcBoss1::_skeletonData;
    engine::SkeletonData* firstEgg = NpcBoss1Egg::_skeletonData[1];
    // The unchanged pointers are the proof that nothing was loaded again; a fresh load would also
    // pull the data away from bosses already using it.
    NpcBoss1::preloadStyles();
    EXPECT_EQ(NpcBoss1::_skeletonData, first);
    EXPECT_EQ(NpcBoss1Egg::_skeletonData[1], firstEgg);

    // Two loads came before this, yet one release empties everything: loads are not counted.
    NpcBoss1::removeStyles();
    EXPECT_EQ(NpcBoss1::_atlas, nullptr);
    EXPECT_EQ(NpcBoss1::_attachmentLoader, nullptr);
    EXPECT_EQ(NpcBoss1::_skeletonData, nullptr);
    EXPECT_EQ(NpcBoss1::_stateData, nullptr);
    for (size_t kind = 0; kind < 2; ++kind) {
        EXPECT_EQ(NpcBoss1Egg::_atlas[kind], nullptr);
        EXPECT_EQ(NpcBoss1Egg::_attachmentLoader[kind], nullptr);
        EXPECT_EQ(NpcBoss1Egg::_skeletonData[kind], nullptr);
        EXPECT_EQ(NpcBoss1Egg::_stateData[kind], nullptr);
    }
    EXPECT_EQ(NpcBoss1::bossScore, boss_test::kBossPoint) << "the score and frames stay";
    EXPECT_TRUE(NpcBoss1::_frame_hp_bar);
    NpcBoss1::removeStyles();  // twice, as two waves release it

    NpcBoss1::preloadStyles();
    ASSERT_NE(NpcBoss1::_skeletonData, nullptr) << "loaded again";
    ASSERT_NE(NpcBoss1Egg::_skeletonData[0], nullptr);
    EXPECT_NE(boss(320, 700), nullptr);
    // Comes last so that it covers the whole life above: a line logged by the second load, the
    // double release or the new boss fails the test.
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
}

// A restart or the next level clears the waves while a boss and an egg are
// still dying: they keep the data they were made from and play to the end.
TEST_F(Boss1, ReleaseDuringDeathsFreesNothingInUse) {
    NpcBoss1* b = boss(320, 700);
    NpcBoss1Egg* e = egg(200, 600, NpcBoss1Egg::Runner);
    frame();
    b->getHits(5000, 1);
    // The boss is given a head start over the egg, so that the release below meets two deaths at
    // different stages.
    frames(12);  // 0.2 s: the boss's death animation is on
    e->getHits(500, 1);
    // Both nodes are gone by the end of the test. The handles tell whether b and e may still be
    // read, which is why they are asserted before the pointers are used again.
    engine::NodeHandle<NpcBoss1> bossAlive(b);
    engine::NodeHandle<NpcBoss1Egg> eggAlive(e);
    // Kept to compare with the time after the release: an animation that had frozen would still
    // carry the right name.
    const float bossTrack = b->skeleton->getTrackTime(0);

    NpcBoss1::removeStyles();
    EXPECT_EQ(NpcBoss1::_skeletonData, nullptr);
    frames(30);  // 0.5 s
    ASSERT_TRUE(bossAlive.get());
    ASSERT_TRUE(eggAlive.get());
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
    EXPECT_GT(b->skeleton->getTrackTime(0), bossTrack) << "the dying boss animates on";
    // Half a second after the hit "posui" may still be queued behind "daiji", so either state is
    // accepted here. At 55 frames, about 0.9 s, it has to be the one playing.
    EXPECT_TRUE(breaking(e));
    // A pose with bones shows that the skeleton data can still be read through the boss, although
    // the class no longer holds it.
    EXPECT_GT(b->skeleton->getPose().bones.size(), 0u);
    frames(25);  // 0.9 s after the break, past the end of "daiji"
    ASSERT_TRUE(eggAlive.get());
    EXPECT_EQ(e->skeleton->getCurrentAnimation(0), "posui");
    EXPECT_GT(e->skeleton->getPose().bones.size(), 0u);
    // Together 205 frames since the egg was hit, about 3.4 s, which is enough for both nodes to
    // remove themselves.
    frames(150);  // past both ends
    EXPECT_FALSE(bossAlive.get());
    EXPECT_FALSE(eggAlive.get());
    NpcBoss1::preloadStyles();  // the next level
    EXPECT_NE(NpcBoss1::_skeletonData, nullptr);
}

TEST_F(Boss1, AfterEachWanderItStandsOneSecondAndLaysAnEgg) {
    BossArgs args;
    args.speed = 40;
    // 800 ms in all three pairs: the wait has no random part and is the same in any phase, so the
    // frames can be counted.
    args.actionTime0 = args.actionTime1 = args.actionTime2 = {800, 800};
    args.childWeapon = {0.25f, 0.5f, 0.75f, 2.f};
    args.eggTime = {100000, 100000};  // none hatches meanwhile
    NpcBoss1* b = boss(320, 700, args);
    ASSERT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep));
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // The count of 0.01 s frames gives the length of the wander: 80 frames are 0.8 s. The
        // tolerance of 0.015 s allows one frame either way, as later rounds may start a frame into
        // the wander. The limit of 200 frames ends a wander that never stops.
        const int n = framesUntil([&] { return b->stepFunc == static_cast<NPC::StepFunc>(&SkeletalBoss::attackStep); },
                                  200, 0.01f);
        EXPECT_NEAR(n * 0.01f, 0.8f, 0.015f);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "xiadan");
        EXPECT_EQ(b->skeleton->getQueuedCount(0), 1u);
        const engine::Vec2 at = b->getPosition();
        const size_t eggsBefore = onWorld<NpcBoss1Egg>().size();
        // 99 frames are 0.99 s, just short of the second it stands. The two frames further down
        // bring it to 1.01 s, so the egg has to appear between the two checks.
        frames(99, 0.01f);
        EXPECT_EQ(b->getPosition(), at) << "it stands while laying";
        EXPECT_EQ(onWorld<NpcBoss1Egg>().size(), eggsBefore);
        frames(2, 0.01f);
        EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep));
        const std::vector<NpcBoss1Egg*> eggs = onWorld<NpcBoss1Egg>();
        ASSERT_EQ(eggs.size(), eggsBefore + 1);
        // Relies on onWorld listing nodes in the order they were added, so the newest egg is the
        // last one.
        NpcBoss1Egg* laid = eggs.back();
        EXPECT_EQ(laid->getPosition(), engine::Vec2(at.x, at.y + 96));
        // The draw order falls by as much as the height rises: 96 px up means 96 lower in order,
        // so the egg is drawn behind the boss.
        EXPECT_EQ(laid->getLocalZOrder(), b->getLocalZOrder() - 96);
        EXPECT_EQ(laid->weaponFactors, args.childWeapon);
        EXPECT_EQ(laid->hp, args.childHp);
        // The damage is the boss's own value, while hit points, speed and weapon factors come from
        // the child values.
        EXPECT_EQ(laid->damage, args.damage);
        EXPECT_EQ(laid->moveSpeed, args.childSpeed);
        // 100000 ms become 100 s. The three cycles take about 5.4 s in all, so the number of eggs
        // changes by laying alone.
        EXPECT_FLOAT_EQ(laid->hatchTime, 100.f);
        EXPECT_FALSE(laid->countsAsEnemy);
    }
}

TEST_F(Boss1, EggKindsFollowTheActionTable) {
    const struct {
        int attackType;
        int walkers;  // of 200 eggs, at least / at most
        int lowest, highest;
    } cases[] = {{0, 0, 0, 0}, {10, 200, 200, 200}, {7, 140, 115, 165}};
    // AttackType counts tenths of walkers. 0 and 10 have to hold without exception; 7 gives 140
    // expected walkers of 200 with a standard deviation of about 6.5, so the margin of 25 is
    // nearly four deviations and a random failure is very rare.
    for (const auto& c : cases) {
        BossArgs args;
        args.attackType = {c.attackType, 0};
        NpcBoss1* b = boss(320, 700, args);
        int walkers = 0;
        // layEgg is called directly, without the wander and the second of standing. No frame runs
        // in this test, so bosses left from earlier cases add no eggs.
        for (int k = 0; k < 200; ++k) b->layEgg();
        for (NpcBoss1Egg* e : onWorld<NpcBoss1Egg>()) {
            if (e->eggKind == NpcBoss1Egg::Walker) ++walkers;
            // These are also the ids that a shot egg leaves in killed_id.
            EXPECT_EQ(e->enemyId, e->eggKind == NpcBoss1Egg::Walker ? 92011 : 31030);
            // Removed at once, so the next case counts its own eggs and no older ones.
            e->removeFromParentAndCleanup(true);
        }
        EXPECT_GE(walkers, c.lowest) << "AttackType " << c.attackType;
        EXPECT_LE(walkers, c.highest) << "AttackType " << c.attackType;
    }
}

TEST_F(Boss1, EggHatchTimeComesFromTheLevelPairInEitherOrder) {
    // The level gives milliseconds and the egg keeps seconds. The pair {3000, 1000} has to give
    // the same 1 to 3 s as {1000, 3000}, so the smaller number need not come first.
    const struct {
        SkeletalBoss::Pair eggTime;
        float lowest, highest;
    } cases[] = {{{1500, 1500}, 1.5f, 1.5f}, {{1000, 3000}, 1.f, 3.f}, {{3000, 1000}, 1.f, 3.f}, {{0, 0}, 0.f, 0.f}};
    for (const auto& c : cases) {
        BossArgs args;
        args.eggTime = c.eggTime;
        NpcBoss1* b = boss(320, 700, args);
        // The time is drawn anew for an egg, so twenty of them are tried against the limits.
        for (int k = 0; k < 20; ++k) b->layEgg();
        for (NpcBoss1Egg* e : onWorld<NpcBoss1Egg>()) {
            // The small slack covers the rounding when milliseconds become float seconds.
            EXPECT_GE(e->hatchTime, c.lowest - 1e-5f);
            EXPECT_LE(e->hatchTime, c.highest + 1e-5f);
            e->removeFromParentAndCleanup(true);
        }
    }
}

TEST_F(Boss1, EggGrowsWithTheSquareOfItsAge) {
    // The numbers after the kind are hit points, damage, speed and the growth time in seconds.
    NpcBoss1Egg* e = egg(320, 600, NpcBoss1Egg::Walker, 40, 50, 30, 2.f);
    EXPECT_EQ(e->getScale(), 0.5f);
    EXPECT_EQ(e->skeleton->getPosition(), engine::Vec2(0, -16));
    EXPECT_EQ(e->skeleton->getCurrentAnimation(0), "daiji");
    EXPECT_EQ(e->score, 1u);
    EXPECT_EQ(e->coinCount, 1u);
    EXPECT_EQ(e->bloodColor, engine::Color3B(49, 67, 26));
    // Four rounds end at about 1.6 s, before the egg hatches at 2 s. The scale goes from 0.5 to 1:
    // at 0.4 s it is 0.5 + 0.5 * 0.04 = 0.52, at 1.6 s it is 0.5 + 0.5 * 0.64 = 0.82.
    for (int k = 0; k < 4; ++k) {
        frames(10, 0.04f);  // 0.4 s more
        // Read from the egg itself, so the expected scale does not depend on how the frames add
        // up.
        const float t = e->stateTimer;
        EXPECT_NEAR(e->getScale(), 0.5f + 0.5f * (t / 2.f) * (t / 2.f), 1e-5f) << "at " << t;
        EXPECT_EQ(e->getPosition(), engine::Vec2(320, 600)) << "it does not move";
    }
    // A hit flashes it red for 0.2 s.
    e->getHits(5, 1);
    EXPECT_EQ(e->skeleton->getColor(), engine::Color3B(255, 0, 0));
    // 0.18 s, still red; the next two frames reach 0.22 s. The egg is then about 1.82 s old, so it
    // has not hatched yet.
    frames(9, 0.02f);
    EXPECT_EQ(e->skeleton->getColor(), engine::Color3B(255, 0, 0));
    frames(2, 0.02f);
    EXPECT_EQ(e->skeleton->getColor(), engine::Color3B(255, 255, 255));
    // The hit box: 0..70 up, 36 either side.
    const struct {
        float dx, dy;
        bool hit;
    } points[] = {{0, 0, true}, {-36, 70, true}, {36, 0, true}, {0, 70.5f, false}, {36.5f, 10, false}, {0, -1, false}};
    // The points are offsets from the egg's position at (320, 600). The edges belong to the box:
    // 36 to the side and 70 up still hit, half a pixel more misses.
    for (const auto& p : points) EXPECT_EQ(e->checkBullethit(engine::Vec2(320 + p.dx, 600 + p.dy)), p.hit);
}

// EggTime "0;0": the egg is full grown and hatches at its first step, also
// in a frame that brings no time (a time or logic scale of 0); its scale is
// never NaN.
TEST_F(Boss1, AnEggWithoutGrowthTimeHatchesAtOnceInAnyFrame) {
    const struct {
        const char* what;
        float timeScale, logicScale, dt;
    } cases[] = {{"a plain frame", 1, 1, 1.f / 60.f},
                 {"time scale 0", 0, 1, 1.f / 60.f},
                 {"logic scale 0", 1, 0, 1.f / 60.f},
                 {"a frame of no time", 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Walkers from earlier cases stay on the world, so the hatching shows as one more than
        // before.
        const size_t walkersBefore = exactlyOnWorld<NpcWalker>().size();
        // With a growth time of 0 the growth formula would divide age by 0, and in a frame without
        // time that is 0 / 0, which is NaN.
        NpcBoss1Egg* e = egg(300, 650, NpcBoss1Egg::Walker, 40, 50, 30, 0.f);
        LogicTimer::setTimeScale(c.timeScale);
        LogicTimer::setLogicScale(c.logicScale);
        frame(c.dt);
        EXPECT_FALSE(std::isnan(e->getScale()));
        EXPECT_EQ(e->getScale(), 1.f);
        EXPECT_EQ(e->stepFunc, &NPC::emptyStep) << "hatched";
        EXPECT_EQ(exactlyOnWorld<NpcWalker>().size(), walkersBefore + 1);
        // The scales are static and would slow or stop the cases and tests that follow. The checks
        // above are EXPECTs, so a failed one still reaches these lines.
        LogicTimer::setTimeScale(1);
        LogicTimer::setLogicScale(1);
    }
}

TEST_F(Boss1, EggsHatchTheirKindWithTheValuesOfTheirLaying) {
    const struct {
        int kind;
        bool hurt;
        // Of the hatchling, not the egg. The egg is made with 40 hit points and speed 30: a walker
        // takes both as they are, a runner gets half the hit points (20) and twice the speed (60).
        // The damage of 50 is the same for both.
        float hp, speed;
    } cases[] = {
        {NpcBoss1Egg::Walker, false, 40, 30},
        {NpcBoss1Egg::Walker, true, 40, 30},  // hurt, it hatches with full values
        {NpcBoss1Egg::Runner, false, 20, 60},
        {NpcBoss1Egg::Runner, true, 20, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.hurt ? " hurt" : ""));
        BattleRunningData::data.droppedCoins = 0;
        NpcBoss1Egg* e = egg(300, 650, c.kind, 40, 50, 30, 0.5f);
        // Set by hand, because this egg was not laid by a boss. Four different numbers show that
        // the hatchling takes them over in order.
        e->weaponFactors = {0.1f, 0.2f, 0.3f, 0.4f};
        frame();
        // 25 is less than the egg's 40 hit points, so it survives. What it lost must not show in
        // the hatchling.
        if (c.hurt) e->getHits(25, 1);
        EXPECT_FALSE(e->isKilled);
        const size_t walkersBefore = exactlyOnWorld<NpcWalker>().size(), runnersBefore = exactlyOnWorld<NpcRunner>().size();
        const int soundsBefore = effects("sfx_zombieD_small");
        engine::NodeHandle<NpcBoss1Egg> alive(e);
        framesUntil([&] { return e->stepFunc == &NPC::emptyStep; }, 100, 0.04f);
        EXPECT_EQ(e->getScale(), 1.f);
        EXPECT_FALSE(e->isActive) << "out of the living list";
        NPC* hatchling = nullptr;
        if (c.kind == NpcBoss1Egg::Walker) {
            // An ASSERT, because back() on an empty vector is undefined.
            ASSERT_EQ(exactlyOnWorld<NpcWalker>().size(), walkersBefore + 1);
            auto* w = exactlyOnWorld<NpcWalker>().back();
            EXPECT_EQ(w->style, NpcWalker::allStyles[20]);
            EXPECT_EQ(w->NPC::hp, c.hp);
            EXPECT_EQ(w->moveSpeed, c.speed);
            EXPECT_EQ(w->NPC::damage, 50.f);
            hatchling = w;
        } else {
            ASSERT_EQ(exactlyOnWorld<NpcRunner>().size(), runnersBefore + 1);
            auto* r = exactlyOnWorld<NpcRunner>().back();
            EXPECT_EQ(r->style, NpcRunner::allStyles[5]);
            EXPECT_EQ(r->NPC::hp, c.hp);
            EXPECT_EQ(r->moveSpeed, c.speed);
            EXPECT_EQ(r->NPC::damage, 50.f);
            hatchling = r;
        }
        EXPECT_EQ(hatchling->getPositionX(), 300.f);
        EXPECT_NEAR(hatchling->getPositionY(), 662.f, 1.f) << "12 px above the egg (it may have walked a step)";
        // The egg can still be read here: it has hatched, but stays on the world until its break
        // ends.
        EXPECT_EQ(hatchling->getLocalZOrder(), e->getLocalZOrder() - 1);
        EXPECT_FALSE(hatchling->countsAsEnemy);
        EXPECT_EQ(hatchling->weaponFactors, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
        frames(3);
        EXPECT_EQ(effects("sfx_zombieD_small"), soundsBefore + 1) << "the break plays the small sound";
        EXPECT_EQ(BattleRunningData::data.getDropCoin(), 1);
        EXPECT_TRUE(breaking(e));
        EXPECT_TRUE(NPC::killed_id.empty()) << "a hatching is no kill";
        // Taken away so it does not walk on through the long waits below.
        hatchling->removeFromParentAndCleanup(true);
        frames(30, 0.04f);  // 1.2 s after the break
        EXPECT_FALSE(alive.get());
        frames(120);  // the unlocked sound for the next case
    }
}

TEST_F(Boss1, AShotEggBreaksAndNeverHatches) {
    const struct {
        int kind, recordedAs;
    } cases[] = {{NpcBoss1Egg::Walker, 92011}, {NpcBoss1Egg::Runner, 31030}};
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        NPC::killed_id.clear();
        BattleRunningData::data.droppedCoins = 0;
        const int left = BattleRunningData::data.totalEnemies;
        frames(120);  // the death sound may play
        const int soundsBefore = effects("sfx_zombieD_small");
        NpcBoss1Egg* e = egg(300, 650, c.kind, 40, 50, 30, 1.f);
        engine::NodeHandle<NpcBoss1Egg> alive(e);
        // One step of growth, so the egg is hit while growing and well before its hatch time of 1
        // s.
        frame();
        // Counts the egg as well. It is still there a second later, so an equal number means that
        // no hatchling was added.
        const size_t before = onWorld<NPC>().size();
        e->getHits(100, 1);
        EXPECT_EQ(NPC::killed_id, std::vector<int>{c.recordedAs});
        EXPECT_EQ(BattleRunningData::data.getDropCoin(), 1);
        EXPECT_EQ(BattleRunningData::data.totalEnemies, left) << "not an enemy of the wave";
        EXPECT_EQ(onWorld<NPCCoinDroper>().empty(), false);
        // This also passes the egg's hatch time of 1 s, without which the check for a hatchling
        // would prove nothing.
        frames(25, 0.04f);  // 1.0 s
        EXPECT_TRUE(alive.get()) << "still showing its break";
        EXPECT_EQ(effects("sfx_zombieD_small"), soundsBefore + 1) << "the small sound, on its worker";
        EXPECT_EQ(onWorld<NPC>().size(), before) << "nothing hatched";
        frames(5, 0.04f);  // 1.2 s
        EXPECT_FALSE(alive.get());
        frames(50, 0.04f);
        EXPECT_TRUE(exactlyOnWorld<NpcWalker>().empty());
        EXPECT_TRUE(exactlyOnWorld<NpcRunner>().empty());
        // The next case checks that a coin droper appears, so none may be left from this one.
        for (NPCCoinDroper* d : onWorld<NPCCoinDroper>()) d->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss1, AnEggOrHatchlingThatCannotBeMadeIsSkippedWithALogLine) {
    // The kinds are 0 and 1, so 2 is the first number out of range.
    EXPECT_EQ(NpcBoss1Egg::create(40, 50, 30, 2, 1.f), nullptr);
    EXPECT_TRUE(log.said("egg kind 2"));

    // No runner looks loaded: the runner egg breaks without a hatchling.
    NpcRunner::allStyles.clear();
    log.clear();
    NpcBoss1Egg* e = egg(300, 650, NpcBoss1Egg::Runner, 40, 50, 30, 0.1f);
    engine::NodeHandle<NpcBoss1Egg> alive(e);
    // 0.2 s, past the egg's growth time of 0.1 s.
    frames(12);
    EXPECT_TRUE(log.said("hatches nothing"));
    EXPECT_TRUE(exactlyOnWorld<NpcRunner>().empty());
    EXPECT_FALSE(e->isActive);
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 1) << "it still breaks";
    frames(80);
    EXPECT_FALSE(alive.get());

    // A boss that is off the field lays nothing.
    NpcBoss1* b = boss(320, 700);
    // The world's reference goes with removeFromParent. This one keeps the boss alive for the call
    // to layEgg and is given back at the end.
    b->retain();
    b->removeFromParent();
    log.clear();
    b->layEgg();
    EXPECT_TRUE(log.said("lays no egg"));
    b->release();
}

TEST_F(Boss1, TheBossItselfNeverLowersThePlayersHitPoints) {
    BossArgs args;
    args.speed = 120;
    // Speed 0 keeps hatchlings away from the player, so a loss of hit points could come from the
    // boss alone.
    args.childSpeed = 0;  // hatchlings stand where they hatch
    args.actionTime0 = args.actionTime1 = args.actionTime2 = {300, 600};
    args.eggTime = {200, 400};
    NpcBoss1* b = boss(320, 1140, args);
    for (int k = 0; k < 30 * 60; ++k) {
        frame();
        // Every 2 s, fifteen times over the 30 s, so the boss is also hurt while it fights.
        if (k % 120 == 0) b->getHitsByAI(1, -1);
    }
    EXPECT_EQ(BattleRunningData::data.hp, 100.f);
    // Guards the check above: a boss that had done nothing for 30 s would pass it too.
    EXPECT_FALSE(exactlyOnWorld<NpcWalker>().empty() && exactlyOnWorld<NpcRunner>().empty()) << "it laid and hatched";
}

// A boss whose skeleton files are missing fights as the runtime's
// placeholder; in strict mode the missing files are errors.
TEST_F(Boss1, MissingSkeletonFilesGiveThePlaceholder) {
    holdline_test::TempDir empty{"holdline-no-spines"};
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        // Strict mode has to log an error and lenient mode must not, so the expected result is the
        // flag itself.
        EXPECT_EQ(reloadSearching({empty.string()}, strict), strict);
        EXPECT_TRUE(log.said("BOSS_1"));
        if (!strict) {
            ASSERT_NE(NpcBoss1::_skeletonData, nullptr);
            EXPECT_TRUE(NpcBoss1::_skeletonData->isPlaceholder());
        }
        ASSERT_NO_FATAL_FAILURE(fightsAndDies(strict));
        // Eggs left from one round would satisfy the next round's check that an egg was laid.
        clearWorld();
    }
    engine::SpriteFrameCache::getInstance()->setStrict(true);
}

// Skeleton files that are there but broken, laid over the package: the
// boss fights and dies on whatever the runtime makes of them (its
// placeholder, or nothing in strict mode), and a skeleton that lacks the
// boss's animations warns once per name, not once per frame.
TEST_F(Boss1, BrokenSkeletonFilesStillGiveABossThatFightsAndDies) {
    const std::string json = holdline_test::readFile(buildDir / "assets" / "Textures" / "Spines" / "BOSS_1.json");
    ASSERT_FALSE(json.empty());
    struct Case {
        const char* name;
        const char* file;  // under Textures/Spines
        std::string bytes;
        bool placeholder;  // in lenient mode; otherwise the boss's own bones
    };
    // Half of the JSON no longer parses. The "no animations" case stays valid: the text is cut at
    // the animations and closed with an empty object, so the bones before it remain and the real
    // skeleton loads.
    const std::vector<Case> cases = {
        {"skeleton cut short", "BOSS_1.json", json.substr(0, json.size() / 2), true},
        {"skeleton nested deep", "BOSS_1.json", holdline_test::deeplyNested("{\"bones\":", false), true},
        {"skeleton of another shape", "BOSS_1.json", "[1,2,3]", true},
        {"atlas of noise", "BOSS_1.atlas", std::string("\x89PNG\0\xff\xfe size: 2147483647,-1\n", 24), true},
        {"atlas region past INT_MAX",
         "BOSS_1.atlas",
         "BOSS_1.png\nsize: 256,256\nBOSS_1\n  xy: 2147483647, 2147483647\n  size: 2147483647, 2147483647\n",
         true},
        {"no animations", "BOSS_1.json", json.substr(0, json.find("\"animations\"")) + "\"animations\":{}}", false},
    };
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    for (const Case& c : cases) {
        for (bool strict : {false, true}) {
            if (!c.placeholder && strict) continue;  // nothing broken for strict mode to refuse
            SCOPED_TRACE(std::string(c.name) + (strict ? ", strict" : ", lenient"));
            // A new directory for each round, so a broken file from one case is not found by the
            // next. It has to exist until the reload below is done.
            holdline_test::TempDir over{"holdline-bad-spines"};
            ASSERT_TRUE(over.write(std::filesystem::path("Textures") / "Spines" / c.file, c.bytes));
            // The first path that has a file wins. The broken file thus hides the package's own,
            // while its untouched partner, atlas or JSON, still comes from the package.
            std::vector<std::string> layered{over.string()};
            layered.insert(layered.end(), paths.begin(), paths.end());
            EXPECT_EQ(reloadSearching(layered, strict), strict);
            if (!strict) {
                ASSERT_NE(NpcBoss1::_skeletonData, nullptr);
                EXPECT_EQ(NpcBoss1::_skeletonData->isPlaceholder(), c.placeholder);
            }

            // Drops what the load said, so the lines counted below come from the fight.
            log.clear();
            ASSERT_NO_FATAL_FAILURE(fightsAndDies(strict));
            std::vector<std::string> warned;
            for (const std::string& line : log.lines)
                if (line.find("BOSS_1") != std::string::npos) warned.push_back(line);
            std::vector<std::string> once = warned;
            // unique removes equal neighbours only, hence the sort. If one animation were warned
            // about twice, warned would hold two lines and once a single one, and the sizes would
            // differ.
            std::sort(once.begin(), once.end());
            once.erase(std::unique(once.begin(), once.end()), once.end());
            EXPECT_EQ(warned.size(), once.size()) << "each missing animation is named once";
            if (!strict) {
                // Strict mode is left out because the boss then has no skeleton to look up an
                // animation in.
                EXPECT_TRUE(log.said("BOSS_1.json has no animation \"siwang\""));
            }
            clearWorld();
        }
    }
    // Needed here: the last case runs in lenient mode alone and leaves the flag false.
    engine::SpriteFrameCache::getInstance()->setStrict(true);
}

}  // namespace
