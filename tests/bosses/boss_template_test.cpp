// The skeletal boss template, on boss 1 and, for the states boss 1 never
// enters, on a boss class of the test's own over the package's boss-2
// skeleton: init values, health phase, action table, wander, the states'
// timing and tracks, hurt flash, bar and the death sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/NodeHandle.h"
#include "engine/Random.h"

namespace {

using boss_test::BossFixture;
using Pair = SkeletalBoss::Pair;

// A boss that enters every template state, shown by the boss-2 skeleton.
class TestBoss : public SkeletalBoss {
public:
    // One set of pointers for this class alone, so the boss-2 skeleton never replaces the one boss
    // 1 uses. They are null until classSkeleton().load() fills them in SetUp, and create() reads
    // them, so no TestBoss may be made before that.
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static BossSkeleton classSkeleton() { return {_atlas, _attachmentLoader, _skeletonData, _stateData}; }

    static TestBoss* create(float hp, const Pair& times0, const Pair& times1, const Pair& times2) {
        auto* b = new TestBoss;
        // Built once, on the first create(), and shared by all later bosses. That works because it
        // holds only constants.
        static const Values values = [] {
            Values v;
            v.enemyId = 99990;
            v.attackAnimation = "chuchang1";
            return v;  // no move animation: nothing queued at init
        }();
        // Built anew on each call, unlike the values above: the skeleton is loaded and released
        // around each test, so pointers kept from an earlier test would dangle.
        const ClassData data{_skeletonData, _stateData, NpcBoss1::_frame_hp_back.get(), NpcBoss1::_frame_hp_bar.get(), 7};
        // A first value of 0 zeroes no slot of the action table, so all ten stay 1 and the action
        // after a wait is known in advance.
        const Pair attackType{0, 0};
        return engine::finishCreate(b, b->initBoss(values, data, hp, 10, 0, &times0, &times1, &times2, &attackType));
    }

    // One entry per strike, so the size shows how often an attack struck and the value shows when.
    std::vector<float> strikes;  // stateTimer at each strike

protected:
    void strike() override { strikes.push_back(stateTimer); }
};
engine::SkeletonAtlas* TestBoss::_atlas = nullptr;
engine::SkeletonAttachmentLoader* TestBoss::_attachmentLoader = nullptr;
engine::SkeletonData* TestBoss::_skeletonData = nullptr;
engine::SkeletonStateData* TestBoss::_stateData = nullptr;

class BossTemplate : public BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before anything is loaded on top of it.
        if (IsSkipped() || HasFatalFailure()) return;
        TestBoss::classSkeleton().load("Textures/Spines/boss_2.atlas", "Textures/Spines/boss_2.json", 1.f);
        ASSERT_NE(TestBoss::_skeletonData, nullptr);
    }
    // The base fixture is torn down first, while the skeleton data its bosses were made with still
    // exists. This also runs after a skipped SetUp, when release() finds the four pointers still
    // null.
    void TearDown() override {
        BossFixture::TearDown();
        TestBoss::classSkeleton().release();
    }
    // The times are in milliseconds, one pair for each health phase 0, 1 and 2. Both ends of each
    // default pair are equal, so the random draw has one outcome and the phase can be read from
    // the delay: 1, 2 or 3 s.
    TestBoss* testBoss(float hp = 300, Pair t0 = {1000, 1000}, Pair t1 = {2000, 2000}, Pair t2 = {3000, 3000}) {
        TestBoss* b = TestBoss::create(hp, t0, t1, t2);
        b->setPosition(320, 700);
        world->addChild(b, NPC::depthOrder(700));
        NPC::publishHitViews();
        return b;
    }
    // The horizontal scale is the shown share of the starting hit points: 1 is full, 0 is empty,
    // and after a heal it can pass 1.
    static float barScale(SkeletalBoss* b) { return b->hpBar->getBar()->getScaleX(); }
};

TEST_F(BossTemplate, InitGivesBossOneItsValues) {
    BossArgs args;
    args.hp = 900;
    args.damage = 45;
    args.speed = 60;
    NpcBoss1* b = boss(320, 1140, args);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->hitRadius, 70);
    EXPECT_EQ(b->enemyId, 92010);
    EXPECT_EQ(b->coinCount, 30u);
    EXPECT_EQ(b->score, static_cast<unsigned>(boss_test::kBossPoint));
    EXPECT_EQ(b->hp, 900.f);
    EXPECT_EQ(b->maxHp, 900.f);
    EXPECT_EQ(b->attackDamage, 45.f);
    EXPECT_EQ(b->moveSpeed, 60.f);
    EXPECT_EQ(b->velocity, engine::Vec2(0, -60));
    EXPECT_TRUE(b->countsAsEnemy);
    ASSERT_NE(b->skeleton, nullptr);
    EXPECT_EQ(b->skeleton->getParent(), b);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yidong");
    ASSERT_NE(b->hpBar, nullptr);
    EXPECT_EQ(b->hpBar->getParent(), b);
    EXPECT_EQ(b->hpBar->getPosition(), engine::Vec2(0, 160));
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_EQ(barScale(b), 1.f);

    // The hit box stands on the position: 0..192 up, 70 either side, bounds in.
    const struct {
        float dx, dy;
        bool hit;
    } points[] = {{0, 0, true},     {-70, 0, true},  {70, 192, true},  {0, 192, true}, {0, -0.5f, false},
                  {0, 192.5f, false}, {70.5f, 10, false}, {-70.5f, 10, false}};
    for (const auto& p : points)
        EXPECT_EQ(b->checkBullethit(engine::Vec2(320 + p.dx, 1140 + p.dy)), p.hit) << p.dx << ", " << p.dy;
}

// Phase 2 is half or less, phase 1 is above half up to the maximum, phase 0 is above the maximum.
// Half is tested ahead of the maximum: 0 of 0 satisfies "half or less" and gives 2, while 10 of 0
// is above both and gives 0.
TEST_F(BossTemplate, HealthPhaseByHitPointsLeft) {
    NpcBoss1* b = boss(320, 700);
    const struct {
        float maxHp, hp;
        int phase;
    } cases[] = {
        {1000, 500, 2},   // exactly half
        {1000, 501, 1},   // half and one
        {1000, 1000, 1},  // untouched
        {1000, 1001, 0},  // healed above the start
        {1000, 0, 2},     {1000, -30, 2},  {0, 0, 2},  {0, 10, 0},  {-50, 10, 0},
        {1e30f, 1e-30f, 2},  // far beyond any int
    };
    for (const auto& c : cases) {
        b->maxHp = c.maxHp;
        b->hp = c.hp;
        EXPECT_EQ(b->hpPhase(), c.phase) << c.hp << " of " << c.maxHp;
    }
}

// The count is held to the table's 0 to 10 slots: -3 zeroes none and 12 zeroes all ten without
// writing past the end. The second value, 99 here, must have no effect on the table.
TEST_F(BossTemplate, TheFirstAttackTypeValueZeroesThatManySlots) {
    const struct {
        int attackType, zeros;
    } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {7, 7}, {10, 10}, {12, 10}};
    for (const auto& c : cases) {
        BossArgs args;
        args.attackType = {c.attackType, 99};
        NpcBoss1* b = boss(320, 700, args);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(b->actionTable[i], static_cast<int>(i) < c.zeros ? 0 : 1) << "AttackType " << c.attackType;
    }
}

// Only a velocity pointing further out is turned. If position alone decided, a boss still outside
// after one step would be flipped outward again by the next and could hang at the edge. A step of
// 0 s checks the turn without moving the boss.
TEST_F(BossTemplate, ReflectsOnlyWhenMovingAwayFromTheBox) {
    const struct {
        float x, y, vx, vy, wantVx, wantVy;
    } cases[] = {
        {150, 700, -10, 0, 10, 0},   {150, 700, 10, 0, 10, 0},    // left of the box
        {490, 700, 10, 0, -10, 0},   {490, 700, -10, 0, -10, 0},  // right of it
        {320, 470, 0, -10, 0, 10},   {320, 470, 0, 10, 0, 10},    // below
        {320, 910, 0, 10, 0, -10},   {320, 910, 0, -10, 0, -10},  // above
        {320, 700, 10, -10, 10, -10},                             // inside
    };
    for (const auto& c : cases) {
        NpcBoss1* b = boss(c.x, c.y);
        b->velocity = engine::Vec2(c.vx, c.vy);
        b->motionStep(0.f);
        EXPECT_EQ(b->velocity, engine::Vec2(c.wantVx, c.wantVy)) << "at " << c.x << ", " << c.y;
    }

    // A boss entering from the top moving down goes below 480 before it turns.
    BossArgs args;
    args.speed = 200;
    NpcBoss1* entering = boss(320, 1140, args);
    // At 200 px/s the first heading change would come after 300 / 200 = 1.5 s, but the way from
    // 1140 down to 480 takes 660 / 200 = 3.3 s, so a random turn would spoil the check.
    entering->turnInterval = 1e9f;  // no heading change on the way
    for (int n = 0; n < 1000 && entering->getPositionY() >= 480; ++n) {
        ASSERT_LT(entering->velocity.y, 0) << "turned at y " << entering->getPositionY();
        frame();
    }
    EXPECT_LT(entering->getPositionY(), 480);
    EXPECT_GT(entering->velocity.y, 0) << "turned back in the step that took it below 480";
}

TEST_F(BossTemplate, HeadingChangesFirstAfter300PxThenWithinThreeSeconds) {
    BossArgs args;
    args.speed = 60;  // first change 5 s after creation
    NpcBoss1* b = boss(320, 700, args);
    EXPECT_FLOAT_EQ(b->turnInterval, 5.f);
    // The timer is also small just after creation, so the changed interval is what proves a turn
    // took place. At 60 px/s the first one is due after 300 / 60 = 5 s, which is 500 steps of the
    // 600 allowed.
    const int n = framesUntil([&] { return b->turnTimer < 0.5f && b->turnInterval != 5.f; }, 600, 0.01f);
    EXPECT_NEAR(n * 0.01f, 5.f, 0.015f);
    for (int k = 0; k < 20; ++k) {
        EXPECT_GE(b->turnInterval, 0.f);
        EXPECT_LE(b->turnInterval, 3.f);
        const float before = b->turnInterval;
        framesUntil([&] { return b->turnTimer < 0.011f; }, 400, 0.01f);
        EXPECT_LE(before, 3.01f);
    }
}

TEST_F(BossTemplate, HeadingZeroPointsUpNinetyRight) {
    // Seeds whose first heading draw is 0 and 90 degrees.
    auto seedFor = [](int degrees) {
        // Tries seeds from 1 up until the first draw is the wanted heading. Seeding with the
        // result again makes reSpeed() draw that same heading, which holds only while its first
        // draw is randomInt(0, 359).
        for (uint32_t s = 1;; ++s) {
            engine::Random::seed(s);
            if (engine::Random::randomInt(0, 359) == degrees) return s;
        }
    };
    NpcBoss1* b = boss(320, 700);
    b->moveSpeed = 50;
    const struct {
        int degrees;
        float vx, vy;
    } cases[] = {{0, 0, 50}, {90, 50, 0}, {180, 0, -50}, {270, -50, 0}};
    // Headings run clockwise from straight up, so velocity is speed times (sin, cos): 90 degrees
    // at 50 px/s gives (50, 0). The tolerance takes up the rounding of sine and cosine.
    for (const auto& c : cases) {
        engine::Random::seed(seedFor(c.degrees));
        b->reSpeed();
        EXPECT_NEAR(b->velocity.x, c.vx, 1e-3) << c.degrees;
        EXPECT_NEAR(b->velocity.y, c.vy, 1e-3) << c.degrees;
    }
}

TEST_F(BossTemplate, WithoutSpeedItStandsNeverTurnsAndStillActs) {
    BossArgs args;
    args.speed = 0;
    args.actionTime0 = args.actionTime1 = args.actionTime2 = {500, 500};
    NpcBoss1* b = boss(320, 700, args);
    // The first turn is due after 300 px of travel, and 300 / 0 in floating point is infinity,
    // which the turn timer can never reach.
    const float turnsAt = b->turnInterval;
    EXPECT_TRUE(std::isinf(turnsAt)) << "the first turn never comes";
    frames(150);  // 2.5 s: wander, attack, an egg, wander again
    EXPECT_EQ(b->getPosition(), engine::Vec2(320, 700));
    EXPECT_EQ(b->velocity, engine::Vec2(0, 0));
    EXPECT_FALSE(onWorld<NpcBoss1Egg>().empty()) << "it acted on its action timer";
}

TEST_F(BossTemplate, WaitDrawsItsDelayFromThePhaseAndPicksTheNextAction) {
    TestBoss* b = testBoss(300);
    const struct {
        float hp, delay;
    } cases[] = {{400, 1}, {300, 2}, {200, 2}, {150, 3}};
    // The maximum is 300, so 400 is phase 0 and waits 1 s, 300 and 200 are phase 1 and wait 2 s,
    // and 150, exactly half, is phase 2 and waits 3 s.
    for (const auto& c : cases) {
        b->hp = c.hp;
        b->activeWait();
        EXPECT_FLOAT_EQ(b->actionDelay, c.delay) << "hp " << c.hp;
    }
    // Every slot is 1 (AttackType 0): the next action is the second attack.
    b->hp = 400;
    // Back above the maximum for the shortest delay, 1 s, which fits well inside the 200 steps of
    // 0.01 s below.
    b->activeWait();
    const int n = framesUntil([&] { return b->stepFunc != static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep); },
                              200, 0.01f);
    EXPECT_NEAR(n * 0.01f, 1.f, 0.015f);
    EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::attackStep2));
}

TEST_F(BossTemplate, SecondAttackStrikesPastSixTenthsAndWaitsFromOneSecond) {
    TestBoss* b = testBoss();
    b->activeAttack2();
    EXPECT_FALSE(b->actionDone);
    const float dt = 0.04f;
    float at = 0;
    // The limit of 2 s ends the loop if the state is never left, and the checks below then fail
    // instead of the test hanging.
    while (b->stepFunc == static_cast<NPC::StepFunc>(&SkeletalBoss::attackStep2) && at < 2) {
        frame(dt);
        at += dt;
    }
    // The timer stays past 0.6 s for about ten more frames before the state ends, yet the attack
    // may strike only once.
    ASSERT_EQ(b->strikes.size(), 1u);
    EXPECT_GT(b->strikes[0], 0.6f);
    EXPECT_LT(b->strikes[0], 0.6f + dt + 1e-4f) << "the first frame past 0.6 s";
    EXPECT_GT(at, 1.f);
    EXPECT_LT(at, 1.f + dt + 1e-4f);
    EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep));
}

TEST_F(BossTemplate, HealAddsAThirdUncappedAndTheNextHitShowsIt) {
    TestBoss* b = testBoss(300);
    b->activeHeal();
    // Fifteen steps of 0.04 s bring the timer to 0.6 s, and the heal needs more than that. The
    // sixteenth step adds 300 / 3 = 100 and goes to the wait state in the same frame.
    frames(15, 0.04f);  // 0.6 s, within rounding
    EXPECT_EQ(b->hp, 300.f);
    frames(1, 0.04f);  // past 0.6 s
    EXPECT_FLOAT_EQ(b->hp, 400.f) << "above the start: no cap";
    EXPECT_EQ(barScale(b), 1.f) << "the heal does not redraw the bar";
    EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep));
    EXPECT_EQ(b->hpPhase(), 0);
    b->getHits(30, 1);
    // The hit redraws the bar from the healed value: 400 - 30 = 370 of 300, so the bar is drawn
    // longer than full.
    EXPECT_FLOAT_EQ(barScale(b), 370.f / 300.f);
}

TEST_F(BossTemplate, StunLastsTwoToThreeSeconds) {
    TestBoss* b = testBoss();
    // The delay is random, so several draws are checked, each against both its range and the time
    // the state really lasts.
    for (int k = 0; k < 10; ++k) {
        b->activeDown();
        EXPECT_GE(b->actionDelay, 2.f);
        EXPECT_LE(b->actionDelay, 3.f);
        const float delay = b->actionDelay;
        const int n = framesUntil(
            [&] { return b->stepFunc != static_cast<NPC::StepFunc>(&SkeletalBoss::downStep); }, 400, 0.01f);
        EXPECT_NEAR(n * 0.01f, delay, 0.015f);
        EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep));
    }
}

TEST_F(BossTemplate, EachStateSetsOrQueuesTrackZeroAsItsTableSays) {
    const struct {
        void (SkeletalBoss::*enter)();
        const char* playing;  // right after entry, behind a looping "daiji"
        size_t queued;
    } cases[] = {
        {&SkeletalBoss::activeAttack, "chuchang1", 0},  // the test boss has no move animation to queue
        {&SkeletalBoss::activeWait, "daiji", 1},
        {&SkeletalBoss::activeAttack2, "gongji_1", 2},
        {&SkeletalBoss::activeHeal, "huixue1", 3},
        {&SkeletalBoss::activeDown, "daiji", 1},
    };
    for (const auto& c : cases) {
        TestBoss* b = testBoss();
        // Something must already be playing to tell the two cases apart: a state that sets its
        // animation replaces "daiji" at once, while one that only queues leaves it current and
        // adds to the count.
        b->skeleton->setAnimation(0, "daiji", true);
        (b->*c.enter)();
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), c.playing);
        EXPECT_EQ(b->skeleton->getQueuedCount(0), c.queued) << c.playing;
    }
    NpcBoss1* one = boss(320, 700);
    one->activeAttack();
    EXPECT_EQ(one->skeleton->getCurrentAnimation(0), "xiadan");
    EXPECT_EQ(one->skeleton->getQueuedCount(0), 1u) << "\"yidong\" looping behind it";
}

TEST_F(BossTemplate, HitsFlashTheBossAndMoveTheBar) {
    NpcBoss1* b = boss(320, 700);
    b->getHits(250, 1);
    EXPECT_FLOAT_EQ(barScale(b), 0.75f);
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 0, 0));
    // The flash is bracketed rather than timed exactly: still red at 0.09 s, white again by 0.126
    // s.
    frames(5, 0.018f);  // 0.09 s
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 0, 0));
    frames(2, 0.018f);
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 255, 255));
    b->hitKind = 3;
    b->getHitsByAI(100, -1);  // rockets: factor 1
    EXPECT_FLOAT_EQ(barScale(b), 0.65f);

    // A boss made with no hit points shows an empty bar.
    BossArgs none;
    // With a maximum of 0 the share cannot be had by plain division, since -1 / 0 is minus
    // infinity, so the bar has to show 0 for this case.
    none.hp = 0;
    NpcBoss1* empty = boss(200, 700, none);
    empty->getHitsByAI(1, -1);
    EXPECT_EQ(barScale(empty), 0.f);
}

TEST_F(BossTemplate, KillingHitCoinsAtTwoPointTwoGoneAtTwoPointSixSilently) {
    NpcBoss1* b = boss(320, 700);
    frame();
    const int coinsBefore = BattleRunningData::data.getDropCoin();
    b->getHits(1500, 1);  // overkill: the bar shows empty and hides
    EXPECT_EQ(barScale(b), 0.f);
    EXPECT_FALSE(b->hpBar->isVisible());
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 0, 0));
    // The kill is recorded by the hit itself, not when the body disappears 2.6 s later.
    EXPECT_EQ(NPC::killed_id, std::vector<int>{92010});
    const float hpAfterKill = b->hp;
    // The boss is destroyed during this test, so its end is read through the handle, which then
    // gives null. The plain pointer must not be used after that.
    engine::NodeHandle<NpcBoss1> alive(b);

    const float dt = 0.02f;
    float t = 0;
    auto until = [&](float end) {
        // Stopping half a step early keeps rounding in t from adding or dropping a frame:
        // until(0.18f) runs exactly nine frames of 0.02 s. Each event is then checked two or so
        // frames before and after it is due.
        while (t + dt / 2 < end) {
            frame(dt);
            t += dt;
        }
    };
    until(0.18f);
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 0, 0));
    until(0.24f);
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
    b->getHits(500, 2);  // a later hit on the dying boss changes nothing
    EXPECT_EQ(b->hp, hpAfterKill);
    EXPECT_EQ(NPC::killed_id.size(), 1u);
    until(2.16f);
    EXPECT_TRUE(onWorld<NPCCoinDroper>().empty());
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), coinsBefore);
    until(2.24f);
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), coinsBefore + 30);
    EXPECT_EQ(onWorld<NPCCoinDroper>().size(), 1u) << "coins 2.2 s after the hit";
    until(2.56f);
    EXPECT_TRUE(alive.get());
    until(2.64f);
    EXPECT_FALSE(alive.get()) << "gone 2.6 s after the hit";
    for (const char* sound : {"sfx_boss_dead", "sfx_zombieD_small", "sfx_zombieD_normal", "sfx_zombieD_big"})
        EXPECT_EQ(effects(sound), 0) << "a boss dies without a sound: " << sound;
    // The boss's death costs the player no hit points.
    EXPECT_EQ(BattleRunningData::data.hp, 100.f);
}

}  // namespace
