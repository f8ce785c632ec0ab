// The automatic gunners on stepped frames: the first search after 998 ms,
// the fire interval, the 4-degree window, the 30-degree band, the y band
// and its drawn ceiling, friends, wandering, the summoned kinds' damage,
// bullets and 10 battle seconds, leaving, an empty registry, an endless
// interval, and a seeded battle that repeats exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GunnerFixture.h"
#include "battle/BattleRunningData.h"
#include "engine/Random.h"
#include "weapons/BulletAI.h"
#include "weapons/SniperBulletAI.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Drives automatic gunners through simulated frames of this many seconds. A gunner's worker
// searches for an enemy and publishes hasTarget and aimAngle; the frame step turns the gun towards
// that aim and fires when it is close enough and the interval has passed. Some tests let the
// worker do this by itself, others run a search on the test's thread or write the aim by hand
// while the worker is still in its first wait. Gunners that are closed or taken off the bridge are
// followed until they are freed, which depends on both the tree and the worker letting go.
constexpr float kFrame = 1.f / 60.f;

class Gunners : public GunnerFixture {
protected:
    // One search of g's worker, run here with the lock held as the worker
    // does; whether it found a target, and the aim.
    static bool searchOnce(AutoMachineGun* g, int index = 0) {
        // Held across both calls, so the registry cannot change between choosing an enemy and
        // confirming it.
        NPC::RegistryLock lock;
        if (!g->aiSearchfirst(index)) return false;
        g->confirmShoot(index);
        return g->hasTarget.load();
    }
    // A gunner that stands still at (128, 103), its pivot published.
    BridgeGunner* still() {
        BridgeGunner* g = place<BridgeGunner>(128, 103);
        g->setForce(0.1f, 10);
        for (int i = 0; i < 15; ++i) {  // past the pop-in, which scales the pivot
            // Set again before each frame, so a speed picked during one frame does not move the
            // gunner in the next. The 15 frames last 0.25 s, well inside the worker's first wait
            // of 998 ms, so it does not disturb what a test does next.
            g->wanderSpeed = 0;
            frame();
        }
        return g;
    }
};

TEST_F(Gunners, TheTargetMustLieMoreThan30DegreesAboveTheHorizontalAndTheAimIsMeasuredFromStraightUp) {
    BridgeGunner* g = still();
    const Vec2 pivot = g->pivot();
    ASSERT_NEAR(pivot.x, 128, 1);
    ASSERT_FLOAT_EQ(pivot.y, 144) << "41 px above the bridge position";
    struct Case {
        float degreesAbove;  // from the horizontal, on the side's direction
        int side;            // +1 right, -1 left
        bool chosen;
        float aim;
    };
    // The aim is 90 minus the height angle, signed by the side: 35 degrees up on the left gives
    // -55, and 60 on the right gives 30.
    const Case cases[] = {
        {25, 1, false, 0}, {25, -1, false, 0}, {35, 1, true, 55}, {35, -1, true, -55}, {90, 1, true, 0}, {60, 1, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degreesAbove) + " degrees, side " + std::to_string(c.side));
        const float r = c.degreesAbove * 3.14159265f / 180;
        // At 400 px even the 25-degree enemy stands at about y 313, inside the height band, so
        // only the angle can rule it out.
        TestEnemy* e = target(pivot.x + c.side * 400 * std::cos(r), pivot.y + 400 * std::sin(r));
        for (int i = 0; i < 20; ++i) {
            // Clears the answer of the search before, so a stale true cannot count as a find.
            g->hasTarget = false;
            EXPECT_EQ(searchOnce(g), c.chosen);
            if (c.chosen) {
                EXPECT_NEAR(g->aimAngle.load(), c.aim, 0.01f);
            }
        }
        // Leaves the next case with one enemy only; otherwise a search could pick this one.
        e->removeFromParentAndCleanup(true);
    }
}

TEST_F(Gunners, HeightsOutsideTheBandOrAboveTheDrawnCeilingAndFriendsAreNeverChosen) {
    BridgeGunner* g = still();
    struct Case {
        float y;
        bool friendly;
        double leastShare, mostShare;  // of searches that choose it
    };
    // Each search checks the one enemy 2 to 10 times, each time against a
    // new ceiling from 900 to 1100.
    const Case cases[] = {
        {150, false, 0, 0},    {159, false, 0, 0},   {160, false, 1, 1},       {899, false, 1, 1},
        {1000, false, 0.75, 1}, {1100, false, 0.001, 0.2}, {1101, false, 0, 0}, {600, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + (c.friendly ? " friendly" : ""));
        TestEnemy* e = target(g->pivot().x + 40, c.y);
        e->friendly = c.friendly;
        // At 40 px to the side an enemy at y 160 is only 16 px above the pivot, about 22 degrees,
        // and the angle rule would reject it before its height mattered.
        if (c.y < g->pivot().y + 70) e->setPositionX(g->pivot().x);  // straight above: inside the band's angle
        // Friendliness and position were changed after the enemy was placed, so its view is
        // published again for the searches to read.
        NPC::publishHitViews();
        int chosen = 0;
        // Enough for the rare case: at y 1100 only the topmost ceiling lets the enemy through, and
        // a least share of 0.001 asks for a single find, since 1 in 400 is already 0.0025. At y
        // 1000 about half the ceilings pass, so even two checks find it in about 3 of 4 searches.
        const int searches = 400;
        for (int i = 0; i < searches; ++i) chosen += searchOnce(g) ? 1 : 0;
        const double share = static_cast<double>(chosen) / searches;
        EXPECT_GE(share, c.leastShare);
        EXPECT_LE(share, c.mostShare);
        e->removeFromParentAndCleanup(true);
    }
}

TEST_F(Gunners, NoShotBefore998MsThenAtMostOneEveryIntervalAndNeverFourDegreesOffTheAim) {
    BridgeGunner* g = place<BridgeGunner>(128, 103);
    // 60 / 120 makes an interval of 0.5 s.
    g->setForce(60.f / 120, 10);  // "Speed" 120
    target(300, 700);
    std::vector<float> shotTimes;
    for (int f = 0; f < 60 * 6; ++f) {
        // Rotation and aim are read before the frame, because the frame itself can turn the gun
        // and the worker can publish a new aim.
        const float rotation = g->gunSprite->getRotation();
        const float aim = g->aimAngle.load();
        const int before = g->shots;
        frame();
        if (g->shots == before) continue;
        shotTimes.push_back(LogicTimer::getCurrentS());
        EXPECT_LT(std::fabs(aim - rotation), AutoMachineGun::kFireWithin) << "at " << LogicTimer::getCurrentS();
    }
    ASSERT_GE(shotTimes.size(), 4u) << "it fires at a target in its band";
    EXPECT_GE(shotTimes[0], 0.998f);
    for (size_t i = 1; i < shotTimes.size(); ++i) EXPECT_GT(shotTimes[i] - shotTimes[i - 1], 0.5f - 1e-4f);
    EXPECT_GT(g->aimAngle.load(), 0) << "the enemy is to the right";
    EXPECT_FALSE(inBatch<BulletAI>().empty());
}

TEST_F(Gunners, TheGunFiresOnlyWithinFourDegreesOfTheAim) {
    // The limit itself is outside the window: 4 degrees off holds fire, 3.9 fires, the same on
    // both sides.
    const std::pair<float, bool> cases[] = {{4, false}, {-4, false}, {3.9f, true}, {-3.9f, true}, {0, true}};
    for (const auto& [offset, fires] : cases) {
        SCOPED_TRACE(offset);
        BridgeGunner* g = still();
        g->gunSprite->setRotation(10);
        g->aimAngle = 10 + offset;
        g->hasTarget = true;  // the worker is still in its first wait
        frame();
        EXPECT_EQ(g->shots, fires ? 1 : 0);
        g->closeAI();
    }
}

TEST_F(Gunners, WithoutAnEnemyTheWorkerSearchesEvery64MsAndTheGunPointsUpLeft) {
    BridgeGunner* g = place<BridgeGunner>(128, 103);
    g->setForce(0.1f, 10);
    // Three seconds leave 2002 ms after the first wait, which holds 31 steps of 64 ms; the count
    // below may differ from that by one.
    const int frames3s = 180;
    for (int f = 0; f < frames3s; ++f) {
        frame();
        EXPECT_FALSE(g->hasTarget.load());
    }
    // Searches at 998 + 64 k ms, up to 3 s.
    EXPECT_NEAR(static_cast<int>(g->searches.load()), (3000 - 998) / 64, 1);
    EXPECT_FLOAT_EQ(g->aimAngle.load(), AutoMachineGun::kIdleAim);
    EXPECT_LT(g->gunSprite->getRotation(), -50) << "turned most of the way to the idle pose";
    EXPECT_EQ(g->shots, 0);
}

TEST_F(Gunners, WanderingNeverEndsAFrameMoreThanOneFramesMoveOutsideTheBounds) {
    BridgeGunner* g = place<BridgeGunner>(512, 103);
    // The bounds lie 36 px either side of the starting x of 512.
    EXPECT_FLOAT_EQ(g->leftBound, 476);
    EXPECT_FLOAT_EQ(g->rightBound, 548);
    float least = 1e9f, most = -1e9f;
    for (int f = 0; f < 60 * 30; ++f) {
        frame();
        const float x = g->getPositionX();
        least = std::min(least, x);
        most = std::max(most, x);
        // The gunner may step past a bound before it turns back, so one frame's move is allowed
        // beyond it.
        ASSERT_GE(x, g->leftBound - AutoMachineGun::kWander * kFrame - 1e-3f);
        ASSERT_LE(x, g->rightBound + AutoMachineGun::kWander * kFrame + 1e-3f);
    }
    // The bounds are 72 px apart, and the rest covers the small overshoot at each end.
    EXPECT_LT(most - least, 74.f);
    EXPECT_GT(most - least, 20.f) << "it does wander";
}

TEST_F(Gunners, TheSummonedKindsDamageFromTheBestPowersAndTheirBullets) {
    struct Case {
        bool super;
        float power;
        float damage;
    };
    // Normal gunners take a fifteenth of the power but at least 6, so 90 gives exactly 6 and 300
    // gives 20. Super gunners take a fifth but at least 150, so 750 gives 150 and 1500 gives 300.
    const Case cases[] = {{false, 0, 6}, {false, 90, 6}, {false, 300, 20}, {true, 0, 150}, {true, 750, 150}, {true, 1500, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.super ? "super " : "normal ") + std::to_string(c.power));
        // Only the power that matters to this kind is set; a gunner reading the other one would
        // stay at its lowest damage and fail the cases above it.
        BattleRunningData::_most_power_m = c.super ? 0 : c.power;
        BattleRunningData::_most_power_r = c.super ? c.power : 0;
        AutoMachineGun* g = c.super ? static_cast<AutoMachineGun*>(place<SuperGunner>(128, 103))
                                    : static_cast<AutoMachineGun*>(place<NormalGunner>(128, 103));
        EXPECT_FLOAT_EQ(g->summonDamage, c.damage);
        EXPECT_FLOAT_EQ(g->fireInterval, c.super ? 0.25f : 0.15f);
        EXPECT_EQ(g->fireSound, "sfx_fire_npc");
        frame();
        // Gun and aim are set equal and a target is claimed, so the next frame fires without
        // waiting for a search.
        g->gunSprite->setRotation(20);
        g->aimAngle = 20;
        g->hasTarget = true;
        frame();
        ASSERT_EQ(g->shots, 1);
        Bullet* b = nullptr;
        if (c.super) {
            ASSERT_EQ(inBatch<SniperBulletAI>().size(), 1u);
            b = inBatch<SniperBulletAI>()[0];
        } else {
            ASSERT_EQ(inBatch<BulletAI>().size(), 1u);
            b = inBatch<BulletAI>()[0];
        }
        EXPECT_FLOAT_EQ(b->damage, c.damage);
        EXPECT_EQ(b->weaponId, -1);
        EXPECT_NEAR(b->velocity.length(), c.super ? 1600 : 1200, 0.5f);
        // Arguments are x then y, which measures from straight up as the gun's rotation does. At
        // 20 degrees and speed 1200 the velocity is about (410, 1128).
        EXPECT_NEAR(std::atan2(b->velocity.x, b->velocity.y) * 180 / 3.14159265f, g->gunSprite->getRotation(), 0.01f);
        EXPECT_EQ(b->getLocalZOrder(), GUN::kBulletZ);
        b->removeFromParentAndCleanup(true);
        g->closeAI();
        // Half a second outlasts the 0.4 s a closed gunner takes to go, so the next case starts on
        // an empty bridge.
        frames(30);
    }
}

TEST_F(Gunners, SummonedGunnersLeaveAfterTenBattleSecondsLongerInRealTimeUnderSlowMotion) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        LogicTimer::setTimeScale(scale);
        NormalGunner* g = place<NormalGunner>(128, 103);
        // Keeps the gunner alive after it leaves the bridge, so its parent can still be read.
        engine::RefPtr<NormalGunner> held(g);
        int closedAt = -1, goneAt = -1;
        // At half speed ten battle seconds take 20 s of frames, so the limit of 25 s leaves room
        // for the departure too.
        for (int f = 1; f < 60 * 25 && goneAt < 0; ++f) {
            frame();
            if (closedAt < 0 && !g->running.load()) closedAt = f;
            if (!g->getParent()) goneAt = f;
        }
        // Closed in the frame whose life passes 10 battle seconds, gone 0.4 s later.
        EXPECT_NEAR(closedAt * kFrame * scale, 10, 2 * kFrame);
        // Not multiplied by the scale: the 0.4 s departure takes equally long under slow motion.
        EXPECT_NEAR((goneAt - closedAt) * kFrame, 0.4f, 2 * kFrame);
        LogicTimer::setTimeScale(1);
    }
}

TEST_F(Gunners, CloseStopsFiringAtOnceTheGunnerGoesAfterPoint4SecondsAndIsFreedAfterItsWorker) {
    BridgeGunner* g = place<BridgeGunner>(128, 103);
    g->setForce(0.05f, 10);
    target(128, 700);
    ASSERT_LT(framesUntil([g] { return g->shots > 2; }, 240), 240);
    g->closeAI();
    const int shots = g->shots;
    int frameNo = 0;
    // Watches the static count and not the gunner, which may be freed in any of these frames; its
    // shots are read only after the count shows it still exists.
    while (BridgeGunner::alive > 0 && frameNo < 60) {
        frame();
        ++frameNo;
        if (BridgeGunner::alive > 0) {
            EXPECT_EQ(g->shots, shots) << "no shot after closing";
        }
    }
    EXPECT_EQ(BridgeGunner::alive, 0);
    EXPECT_NEAR(frameNo * kFrame, 0.4f, 2 * kFrame);
    EXPECT_EQ(BridgeGunner::destroyedWithWorker, 0);
}

TEST_F(Gunners, AGunnerLeftWithoutCloseIsFreedByItsWorkersLastReleaseOnTheMainThread) {
    BridgeGunner* g = place<BridgeGunner>(128, 103);
    // 80 frames are 1.33 s.
    frames(80);  // past the first wait: searching
    g->removeFromParentAndCleanup(true);  // the scene goes without closing it
    EXPECT_EQ(BridgeGunner::alive, 1) << "the worker still holds it";
    // About 167 ms, more than two search steps of 64 ms, which gives the worker time to notice and
    // let go.
    frames(10);
    EXPECT_EQ(BridgeGunner::alive, 0);
    EXPECT_EQ(BridgeGunner::destroyedOffMain, 0);
}

TEST_F(Gunners, ABridgeGunnerWithSpeedZeroFiresOnceAndNeverAgain) {
    BridgeGunner* g = place<BridgeGunner>(128, 103);
    const float speed = 0;  // "Speed" 0
    // Float division by zero gives infinity. The first shot is still due, but adding the interval
    // then moves the next one to infinity.
    g->setForce(60.f / speed, 10);
    target(128, 700);
    frames(60 * 5);
    EXPECT_EQ(g->shots, 1);
    EXPECT_TRUE(std::isinf(g->nextFireTime));
    EXPECT_FALSE(std::isnan(g->gunSprite->getRotation()));
}

TEST_F(Gunners, ASeededSteppedBattleWithGunnersRepeatsExactly) {
    auto play = [this] {
        // The random sequence and the battle clock both restart here; if either carried on from
        // the first run, the second could not match it.
        engine::Random::seed(77);
        LogicTimer::clearTimer();
        place<BridgeGunner>(128, 103)->setForce(0.2f, 30);
        place<BridgeGunner>(512, 103)->setForce(0.3f, 40);
        place<NormalGunner>(128, 103);
        place<SuperGunner>(512, 103);
        for (int i = 0; i < 12; ++i) walkingEnemy(400, 500, 1000);
        std::vector<float> trace;
        for (int f = 0; f < 60 * 6; ++f) {
            frame();
            // Twelve samples over 6 s. The summoned gunners live 10 s, so all four are still on
            // the bridge at each of them.
            if (f % 30 == 0) {
                for (engine::Node* n : bridge->getChildren()) {
                    auto* g = static_cast<AutoMachineGun*>(n);
                    trace.push_back(g->getPositionX());
                    trace.push_back(g->aimAngle.load());
                    trace.push_back(static_cast<float>(g->shots));
                }
                trace.push_back(static_cast<float>(TestEnemy::alive.load()));
            }
        }
        for (engine::Node* n : bridge->getChildren()) static_cast<AutoMachineGun*>(n)->closeAI();
        // Gathered first and removed afterwards, because removal changes the child list that is
        // being walked.
        std::vector<TestEnemy*> left;
        for (engine::Node* n : world->getChildren())
            if (auto* e = dynamic_cast<TestEnemy*>(n)) left.push_back(e);
        for (TestEnemy* e : left) e->removeFromParentAndCleanup(true);
        // Lets the closed gunners finish their 0.4 s departure, so the second run does not find
        // them on the bridge.
        frames(40);
        settleWorkers();
        return trace;
    };
    const std::vector<float> first = play();
    const std::vector<float> second = play();
    ASSERT_EQ(first.size(), second.size());
    // Compared without tolerance: the smallest drift in a position or aim counts as a difference.
    EXPECT_EQ(first, second);
}

}  // namespace
