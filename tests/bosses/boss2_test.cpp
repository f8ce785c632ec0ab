// Boss 2 on the built package: the drop onto the centre, the landing, the
// one- and two-orb throws, the orbs, the hits with their combo and the two
// heals, a blast in the fall, and the death that keeps the bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CentreBossFixture.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::CentreBossFixture;

using Pair = SkeletalBoss::Pair;

// The times are milliseconds (700 gives a wait of 0.7 s further down), so 100000 keeps the boss
// waiting for 100 s and it starts nothing by itself unless a test shortens them.
struct Args {
    float hp = 1000, damage = 15, speed = 30;
    Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    Pair attackType{5, 0};
    float orbHp = 60;
};

class Boss2 : public CentreBossFixture {
protected:
    // create gets pointers into a; through the overload below, a is a temporary that is gone once
    // that call has returned.
    NpcBoss2* boss(float x, float y, const Args& a) {
        return place(NpcBoss2::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                      &a.attackType, a.orbHp),
                     x, y);
    }
    NpcBoss2* boss(float x = 320, float y = 1140) { return boss(x, y, Args()); }
    // A boss that has landed, standing in its wait.
    NpcBoss2* landedBoss(const Args& a = Args()) {
        // The drop takes 44 frames, so 60 is ample. The landing is expected and not asserted
        // because ASSERT macros need a function that returns void, so a test goes on even when it
        // fails here.
        NpcBoss2* b = boss(320, 1140, a);
        framesUntil([b] { return b->landed; }, 60);
        EXPECT_TRUE(b->landed);
        frames(15);  // the shake is over
        return b;
    }
    // The bar shows the hit points as its x scale: 980 of 1000 gives 0.98.
    static float barScale(SkeletalBoss* b) { return b->hpBar->getBar()->getScaleX(); }
};

TEST_F(Boss2, FallsOntoTheCentreWhereverItIsSpawnedAndLandsWithOneShake) {
    const struct {
        float x, y;
    } spawns[] = {{320, 1140}, {90, 1140}, {600, 300}};
    for (const auto& s : spawns) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        NpcBoss2* b = boss(s.x, s.y);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->landed);
        EXPECT_FALSE(b->hpBar->isVisible());
        // The node stands at the landing point from the start; only its skeleton is raised by 640
        // and comes down.
        EXPECT_EQ(b->skeleton->getPositionY(), 640.f);
        int n = 0;
        while (!b->landed && n < 60) {
            frame();
            ++n;
            EXPECT_EQ(b->getPosition(), engine::Vec2(320, 640));
            // The landing frame puts the skeleton at 0 and not on the curve, which would give 640
            // - 645.3 = -5.3, so the checks of the fall end here.
            if (b->landed) break;
            const float t = b->stateTimer;
            EXPECT_FLOAT_EQ(b->skeleton->getPositionY(), 640 - 1200 * t * t);
            EXPECT_FALSE(shaking());
            EXPECT_FALSE(b->hpBar->isVisible());
            // The same point is a hit after the landing, so a miss here comes from the fall and
            // not from the place.
            EXPECT_FALSE(bulletHits(b, 320, 700)) << "bullets pass the falling boss";
        }
        ASSERT_TRUE(b->landed);
        // 43 frames are 0.7167 s and 616 down; 44 are 0.7333 s and 645, the first beyond 640.
        EXPECT_EQ(n, 44) << "the first frame past sqrt(640 / 1200) = 0.7303 s";
        EXPECT_TRUE(shaking()) << "the landing shakes the world";
        EXPECT_EQ(b->skeleton->getPositionY(), 0.f);
        EXPECT_TRUE(b->hpBar->isVisible());
        EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep));
        EXPECT_TRUE(bulletHits(b, 320, 700));
        // The box reaches 90 to the side of (320, 640) and 250 above it; one unit more misses.
        EXPECT_TRUE(bulletHits(b, 410, 890)) << "the box's corner";
        EXPECT_FALSE(bulletHits(b, 411, 700));
        EXPECT_FALSE(bulletHits(b, 320, 891));
        const std::vector<std::string> played = playedOver(b->skeleton, 90);
        // With fewer than two entries, size() - 2 would wrap around, so this check has to stop the
        // test.
        ASSERT_GE(played.size(), 2u);
        EXPECT_EQ(played[played.size() - 2], "chuchang3");
        EXPECT_EQ(played.back(), "daiji");
        EXPECT_FALSE(shaking()) << "one shake only";
        world->removeAllChildren();
    }
}

TEST_F(Boss2, OneOrbAtPointFourSecondsOnTheThrowSideTwoAtPointSix) {
    Args a;
    // Values unlike the defaults and unlike each other show that the orb takes its damage and hit
    // points from the boss's arguments.
    a.damage = 17;
    a.orbHp = 55;
    NpcBoss2* b = landedBoss(a);
    bool seen[2] = {false, false};
    // The side can differ from throw to throw, so the throws go on until both have come up, twelve
    // at most.
    for (int throwNo = 0; throwNo < 12 && !(seen[0] && seen[1]); ++throwNo) {
        b->activeAttack();
        const int side = b->throwSide;
        ASSERT_TRUE(side == -1 || side == 1);
        seen[side == -1 ? 0 : 1] = true;
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), side == -1 ? "gongji_l_1" : "gongji_r_1");
        // Orbs left from the throw before must go while the new one is not yet due, or the wait
        // below would end at once on an old orb.
        removeAll<NpcBoss2Child>();
        framesUntil([this] { return !onWorld<NpcBoss2Child>().empty(); }, 60);
        // The timer moves by 1/60 s, so the first frame past 0.4 s is at most one frame late; the
        // other half frame is for rounding.
        EXPECT_GT(b->stateTimer, 0.4f);
        EXPECT_LT(b->stateTimer, 0.4f + 1.5f / 60);
        const std::vector<NpcBoss2Child*> orbs = onWorld<NpcBoss2Child>();
        ASSERT_EQ(orbs.size(), 1u);
        EXPECT_EQ(orbs[0]->getPositionX(), 320 - side * 140.f) << "side -1 throws it to the right";
        EXPECT_NEAR(orbs[0]->getPositionY(), 640, 10);
        EXPECT_EQ(orbs[0]->hp, 55.f);
        EXPECT_EQ(orbs[0]->damage, 17.f);
        EXPECT_EQ(orbs[0]->enemyId, 92021);
        EXPECT_EQ(orbs[0]->score, 1u);
        EXPECT_EQ(orbs[0]->coinCount, 0u);
        EXPECT_FALSE(orbs[0]->countsAsEnemy);
        // Forty frames from 0.4 s reach about 1.07 s, past the end of the throw, so a second orb
        // would have shown by now.
        frames(40);
        EXPECT_EQ(onWorld<NpcBoss2Child>().size(), 1u) << "one orb a throw";
        EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep)) << "waits after 1 s";
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    removeAll<NpcBoss2Child>();
    b->activeAttack2();
    framesUntil([this] { return !onWorld<NpcBoss2Child>().empty(); }, 60);
    EXPECT_GT(b->stateTimer, 0.6f);
    EXPECT_LT(b->stateTimer, 0.6f + 1.5f / 60);
    const std::vector<NpcBoss2Child*> orbs = onWorld<NpcBoss2Child>();
    ASSERT_EQ(orbs.size(), 2u);
    // Both places are 140 from the centre line, and the right one comes first in the list.
    EXPECT_EQ(orbs[0]->getPositionX(), 460.f);
    EXPECT_EQ(orbs[1]->getPositionX(), 180.f);
}

TEST_F(Boss2, TheWaitsSlotPicksTheThrow) {
    const struct {
        int attackType;
        NPC::StepFunc expected;
    } cases[] = {{10, static_cast<NPC::StepFunc>(&NpcBoss2::attackStep)},
                 {0, static_cast<NPC::StepFunc>(&SkeletalBoss::attackStep2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attackType);
        Args a;
        a.attackType = {c.attackType, 0};
        // 500 ms are 30 frames: longer than the 15 that landedBoss lets pass after the landing, so
        // the wait is still on, and well inside the limit of 60. All three are set so that the
        // health phase does not matter.
        a.actionTime0 = a.actionTime1 = a.actionTime2 = {500, 500};
        NpcBoss2* b = landedBoss(a);
        framesUntil([b] { return b->stepFunc != static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep); }, 60);
        EXPECT_EQ(b->stepFunc, c.expected);
        EXPECT_EQ(b->getPosition(), engine::Vec2(320, 640)) << "it never moves";
        world->removeAllChildren();
    }
}

TEST_F(Boss2, APlayersHitRaisesTheComboTwiceAGunnersOnce) {
    NpcBoss2* b = landedBoss();
    // The combo lives in the shared battle data, so it is set to a known start before the hits are
    // counted.
    BattleRunningData::data.combo = 0;
    hit(b, 10);
    EXPECT_EQ(BattleRunningData::data.getCombo(), 2);
    hit(b, 10, 0, true);
    EXPECT_EQ(BattleRunningData::data.getCombo(), 3);
    EXPECT_EQ(b->hp, 980.f);
    EXPECT_FLOAT_EQ(barScale(b), 0.98f);
}

TEST_F(Boss2, HealsOnceBelowHalfAndOnceBelowATenthByAThirdWithoutCapOrBar) {
    NpcBoss2* b = landedBoss();
    const auto healing = [b] { return b->stepFunc == static_cast<NPC::StepFunc>(&SkeletalBoss::healStep); };
    // From above half straight below a tenth: only the first heal.
    hit(b, 950);
    // 50 of 1000 is below both limits, yet one hit moves the stage by one only.
    EXPECT_EQ(b->healStage, 1);
    EXPECT_TRUE(healing());
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "huixue1");
    // 35 frames are 0.583 s and 37 are 0.617 s. The checks stay on either side of 0.6 s, so
    // rounding at frame 36 cannot change the result.
    frames(35);
    EXPECT_EQ(b->hp, 50.f);
    frames(2);  // past 0.6 s
    EXPECT_FLOAT_EQ(b->hp, 50 + 1000.f / 3);
    EXPECT_FALSE(healing());
    EXPECT_FLOAT_EQ(barScale(b), 0.05f) << "the heal does not move the bar";
    // Still below half, but the first heal is done: none until below a tenth.
    hit(b, 100);
    EXPECT_FALSE(healing());
    EXPECT_FLOAT_EQ(barScale(b), (50 + 1000.f / 3 - 100) / 1000);
    // 283.3 - 200 = 83.3, now below the 100 of the second heal.
    hit(b, 200);
    EXPECT_EQ(b->healStage, 2);
    EXPECT_TRUE(healing());
    frames(37);
    EXPECT_FALSE(healing());
    hit(b, 200);
    EXPECT_EQ(b->healStage, 2) << "two heals at most";
    EXPECT_FALSE(healing());
}

TEST_F(Boss2, AnOverhealGivesPhaseZeroAndTheFirstWaits) {
    Args a;
    // Only this pair differs, so a delay of 0.7 s can come from no other phase.
    a.actionTime0 = {700, 700};
    a.actionTime1 = {100000, 100000};
    a.actionTime2 = {100000, 100000};
    NpcBoss2* b = landedBoss(a);
    hit(b, 600);
    ASSERT_EQ(b->healStage, 1);
    b->hp = 900;  // whatever the hit points are when the heal lands, a third of the most is added
    frames(37);
    EXPECT_FLOAT_EQ(b->hp, 900 + 1000.f / 3);
    // 1233.3 is above the full 1000, which is what puts the boss in phase 0.
    EXPECT_EQ(b->hpPhase(), 0);
    EXPECT_FLOAT_EQ(b->actionDelay, 0.7f);
}

TEST_F(Boss2, ABlastInTheFallCountsButTheHealWaitsForTheFirstHitAfterTheLanding) {
    NpcBoss2* b = boss();
    frames(10);
    // hit reaches the boss although bulletHits finds nothing in the fall.
    hit(b, 600, 3, true);  // a blast crosses half health in the fall
    EXPECT_EQ(b->hp, 400.f);
    EXPECT_EQ(b->healStage, 0);
    EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&NpcBoss2::motionStep)) << "it keeps falling";
    framesUntil([b] { return b->landed; }, 60);
    ASSERT_TRUE(b->landed);
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_TRUE(bulletHits(b, 320, 700));
    EXPECT_EQ(b->healStage, 0);
    // The health limit is looked at when a hit arrives: one point, from 400 to 399, starts the
    // heal that the landing itself did not.
    hit(b, 1);
    EXPECT_EQ(b->healStage, 1);
    EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::healStep));
}

TEST_F(Boss2, AShotOrbGivesOnePointAndNoCoinOneAtTheBottomCostsTheDamageAndShakes) {
    NpcBoss2Child* shot = place(NpcBoss2Child::create(20, 15, 560), 200, 900);
    ASSERT_NE(shot, nullptr);
    // The orb's box is 100 to either side and from 48 to 128 above its position.
    EXPECT_TRUE(bulletHits(shot, 200, 948));
    EXPECT_TRUE(bulletHits(shot, 300, 1028));
    EXPECT_FALSE(bulletHits(shot, 200, 947));
    EXPECT_FALSE(bulletHits(shot, 301, 1000));
    const int score = BattleRunningData::data.getScore(), coins = BattleRunningData::data.getDropCoin();
    hit(shot, 25);
    EXPECT_EQ(BattleRunningData::data.getScore(), score + 1);
    EXPECT_EQ(NPC::killed_id.back(), 92021);
    // The handle gives null once the orb is destroyed, where the plain pointer would dangle. The
    // break of 0.2 s is 12 frames, so 15 outlast it.
    engine::NodeHandle<NpcBoss2Child> shotAlive(shot);
    frames(15);
    EXPECT_FALSE(shotAlive.get()) << "gone after its 0.2 s break";
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), coins);
    EXPECT_TRUE(onWorld<NPCCoinDroper>().empty());

    // From 245, a first step of 560 / 60 = 9.3 ends at 235.7, so the speed grows from the first
    // frame on.
    NpcBoss2Child* falling = place(NpcBoss2Child::create(20, 15, 560), 200, 245);
    engine::NodeHandle<NpcBoss2Child> fallingAlive(falling);
    float lastSpeed = falling->fallSpeed;
    int n = 0;
    while (falling->isActive && n < 60) {
        const float y = falling->getPositionY();
        frame();
        ++n;
        if (!falling->isActive) break;
        // The orb moves with the old speed first, and only then is the speed raised by 3 %.
        EXPECT_FLOAT_EQ(falling->getPositionY(), y - lastSpeed / 60);
        EXPECT_FLOAT_EQ(falling->fallSpeed, lastSpeed * 1.03f) << "faster below 240";
        lastSpeed = falling->fallSpeed;
        // The order follows the new position, so a lower orb gets a larger one: 235.7 gives 901.
        EXPECT_EQ(falling->getLocalZOrder(), static_cast<int>(1137 - falling->getPositionY()));
        EXPECT_EQ(BattleRunningData::data.hp, 100.f);
    }
    EXPECT_LT(falling->getPositionY(), -100.f);
    EXPECT_EQ(BattleRunningData::data.hp, 85.f);
    EXPECT_TRUE(shaking());
    // The orb is off the register at once, while its node stays for another 0.1 s, or 6 frames:
    // there after 4, gone after 8.
    EXPECT_EQ(registered(), 0u);
    frames(4);
    EXPECT_TRUE(fallingAlive.get());
    frames(4);
    EXPECT_FALSE(fallingAlive.get()) << "gone 0.1 s after its hit";
}

TEST_F(Boss2, ItDiesWithItsBarShown) {
    NpcBoss2* b = landedBoss();
    engine::NodeHandle<NpcBoss2> alive(b);
    // This also passes both heal limits in one blow, but the death comes and no heal.
    hit(b, 5000);
    EXPECT_EQ(NPC::killed_id, std::vector<int>{92020});
    EXPECT_EQ(BattleRunningData::data.getScore(), boss_test::kBoss2Point);
    frames(30);
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
    frames(150);
    EXPECT_FALSE(alive.get());
}

}  // namespace
