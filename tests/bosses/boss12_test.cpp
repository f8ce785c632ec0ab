// Boss 12 on the built package: the burial and the surfacing, the attack
// with its two orbs, the stun by damage and the sinking, the hits that do
// nothing while it is not hittable, its orbs and its death.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CentreBossFixture.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::CentreBossFixture;
using Pair = SkeletalBoss::Pair;

// The default action times are far longer than a test runs, so a boss built from these stays in
// its wait unless a test shortens them or starts the attack itself.
struct Args {
    float hp = 10000, damage = 14;
    Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    float childHp = 30;
    NpcBoss12::Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
    float dizzyDamage = 500, dizzyTime = 0.5f;
};

// Member functions of a derived class need an explicit cast to the base's StepFunc type. These
// constants let the tests tell the boss's state by comparing them with stepFunc.
const NPC::StepFunc kBuried = static_cast<NPC::StepFunc>(&NpcBoss12::motionStep);
const NPC::StepFunc kWait = static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep);
const NPC::StepFunc kAttack = static_cast<NPC::StepFunc>(&NpcBoss12::attackStep);
const NPC::StepFunc kStun = static_cast<NPC::StepFunc>(&NpcBoss12::downStep);
const NPC::StepFunc kSink = static_cast<NPC::StepFunc>(&NpcBoss12::healStep);

class Boss12 : public CentreBossFixture {
protected:
    // Builds a boss from the arguments and puts it at the given spawn point. It is still buried
    // when this returns; use surfacedBoss for one that can be hit.
    NpcBoss12* boss(float x, float y, const Args& a = Args()) {
        return place(NpcBoss12::create(a.hp, a.damage, &a.actionTime0, &a.actionTime1, &a.actionTime2, a.childHp,
                                       &a.childWeapon, a.dizzyDamage, a.dizzyTime),
                     x, y);
    }
    // A boss that has surfaced and stands in its wait, the shake over.
    NpcBoss12* surfacedBoss(const Args& a = Args()) {
        NpcBoss12* b = boss(320, 1140, a);
        // The burial ends on about frame 61, so 70 frames leave a small margin and a boss that
        // fails to surface cannot hang the test.
        framesUntil([b] { return b->hittable; }, 70);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_EQ(b->stepFunc, kWait);
        frames(10);
        return b;
    }
    // Whether every kind of hit leaves the boss as it is.
    void expectHitsDoNothing(NpcBoss12* b) {
        const float hp = b->hp;
        // The combo is noted as well as the health, since a hit that does nothing must not
        // lengthen the combo either.
        const int combo = BattleRunningData::data.getCombo();
        EXPECT_EQ(hit(b, 50), 0);
        EXPECT_EQ(hit(b, 50, 3, true), 0) << "a blast";
        EXPECT_EQ(hit(b, 50, 2), 0) << "the fury laser";
        EXPECT_EQ(b->hp, hp);
        EXPECT_EQ(BattleRunningData::data.getCombo(), combo);
        // The point 50 above the origin lies inside the box of a surfaced boss, so a miss here
        // comes from its not being hittable and not from poor aim.
        EXPECT_FALSE(bulletHits(b, b->getPositionX(), b->getPositionY() + 50));
    }
    // Frames until the step changes from `from`, at most limit; the state's
    // time when it changed (its timer before the frame plus the frame).
    float timeIn(NpcBoss12* b, NPC::StepFunc from, int limit = 400) {
        // Stays -1 if the boss is not in `from` to begin with, which then fails the callers' lower
        // bounds.
        float t = -1;
        for (int n = 0; n < limit && b->stepFunc == from; ++n) {
            // Taken before the frame because the timer starts again with each new state; read
            // afterwards it would give the time in the next one.
            t = b->stateTimer + 1.f / 60;
            frame();
        }
        return t;
    }
};

TEST_F(Boss12, BuriedOneSecondWhereverSpawnedThenSurfacesInTheMiddleWithAShake) {
    // Three of the spawns lie outside the rectangle the boss surfaces in and the last lies inside
    // it, so the spawn point can be seen to have no influence.
    const struct {
        float x, y;
    } spawns[] = {{320, 1140}, {40, 1140}, {600, 200}, {320, 600}};
    // Points are cut to whole numbers. Two different ones among four surfacings are enough, so a
    // chance repeat does not fail the test.
    std::set<std::pair<int, int>> surfaced;
    for (const auto& s : spawns) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        NpcBoss12* b = boss(s.x, s.y);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(b->hittable);
        EXPECT_EQ(b->skeleton->getParent(), b->clipper);
        // The region starts at the boss's own y and reaches 320 to each side, so what the skeleton
        // has below that line is cut off.
        EXPECT_EQ(b->clipper->getClippingRegion().origin, engine::Vec2(-320, 0));
        EXPECT_EQ(b->clipper->getClippingRegion().size, engine::Size(640, 320));
        EXPECT_EQ(b->hole->getPosition(), engine::Vec2(0, -70));
        EXPECT_EQ(b->hole->getLocalZOrder(), 2);
        EXPECT_EQ(b->hpBar->getPosition(), engine::Vec2(0, 128));
        const float t = timeIn(b, kBuried);
        EXPECT_GT(t, 1.f);
        // The change comes on the first frame past one second. Rounding may make that frame 60 or
        // 61, and 61/60 = 1.017 is below the bound of 1.025, while frame 62 at 1.033 would fail.
        // The other time windows below work the same way.
        EXPECT_LT(t, 1.f + 1.5f / 60);
        EXPECT_EQ(b->stepFunc, kWait);
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(b->hittable);
        EXPECT_TRUE(shaking());
        const engine::Vec2 at = b->getPosition();
        EXPECT_GE(at.x, 160.f);
        EXPECT_LE(at.x, 480.f);
        EXPECT_GE(at.y, 480.f);
        EXPECT_LE(at.y, 720.f);
        surfaced.insert({static_cast<int>(at.x), static_cast<int>(at.y)});
        // The box reaches 40 to the side and 100 up, edges included. Each of the two misses below
        // goes one unit past a single edge, so each tests that edge alone.
        EXPECT_TRUE(bulletHits(b, at.x + 40, at.y + 100));
        EXPECT_FALSE(bulletHits(b, at.x + 41, at.y + 50));
        EXPECT_FALSE(bulletHits(b, at.x, at.y + 101));
        world->removeAllChildren();
    }
    EXPECT_GT(surfaced.size(), 1u) << "a random point each time";
}

TEST_F(Boss12, NothingHurtsItWhileItIsBuried) {
    NpcBoss12* b = boss(320, 1140);
    // Fifty frames end before the burial does. At 150 damage a frame they add up to 7500, far over
    // the 500 that stuns, so a buried boss that counted hits would show it in damageTaken.
    for (int n = 0; n < 50; ++n) {
        expectHitsDoNothing(b);
        frame();
    }
    EXPECT_EQ(b->damageTaken, 0.f);
}

TEST_F(Boss12, AnAttackDropsTheLeftOrbThenTheRightStopsBeingHittableAndBuriesItself) {
    Args a;
    a.actionTime1 = {300, 300};
    NpcBoss12* b = surfacedBoss(a);
    const engine::Vec2 at = b->getPosition();
    framesUntil([b] { return b->stepFunc == kAttack; }, 60);
    ASSERT_EQ(b->stepFunc, kAttack);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "gongji");
    std::vector<std::pair<float, float>> orbs;  // time, x
    float t = 0, unhittableAt = -1;
    while (b->stepFunc == kAttack && t < 3) {
        // Counted anew before each frame, so a growth means that an orb was dropped in this very
        // frame, and the newest is the last in the list.
        const size_t before = onWorld<NpcBoss12Child>().size();
        const bool wasHittable = b->hittable;
        t = b->stateTimer + 1.f / 60;
        frame();
        if (onWorld<NpcBoss12Child>().size() > before) {
            NpcBoss12Child* orb = onWorld<NpcBoss12Child>().back();
            orbs.push_back({t, orb->getPositionX()});
            // An orb may already have fallen for one frame when it is seen: 560 a second is about
            // 9.3 a frame, just within the 10 allowed.
            EXPECT_NEAR(orb->getPositionY(), at.y, 10);
            EXPECT_EQ(orb->hp, 30.f);
            EXPECT_EQ(orb->damage, 14.f);
            EXPECT_EQ(orb->fallSpeed, 560.f);
            // The extra parentheses keep the macro from splitting the braced list at its commas.
            EXPECT_EQ(orb->weaponFactors, (NpcBoss12::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
            EXPECT_EQ(orb->enemyId, 92121);
        }
        // Records the frame in which the boss stops being hittable, which comes about 0.2 s before
        // the attack itself ends.
        if (wasHittable && !b->hittable) unhittableAt = t;
        if (b->stepFunc == kAttack && b->hittable) {
            EXPECT_TRUE(bulletHits(b, at.x, at.y + 50));
        }
    }
    ASSERT_EQ(orbs.size(), 2u);
    EXPECT_GT(orbs[0].first, 0.45f);
    EXPECT_LT(orbs[0].first, 0.45f + 1.5f / 60);
    EXPECT_EQ(orbs[0].second, at.x - 56);
    EXPECT_GT(orbs[1].first, 1.1f);
    EXPECT_LT(orbs[1].first, 1.1f + 1.5f / 60);
    EXPECT_EQ(orbs[1].second, at.x + 56);
    EXPECT_GT(unhittableAt, 1.44f);
    EXPECT_LT(unhittableAt, 1.44f + 1.5f / 60);
    EXPECT_GT(t, 1.66f);
    EXPECT_LT(t, 1.66f + 1.5f / 60);
    EXPECT_EQ(b->stepFunc, kBuried);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(shaking());
    expectHitsDoNothing(b);
}

TEST_F(Boss12, MoreThanDizzyDamageSinceSurfacingStunsItForDizzyTimeThenItSinks) {
    // The limit itself does not stun: the damage must be more than dizzyDamage, 500 by default.
    const struct {
        float damage;
        bool stuns;
    } cases[] = {{500, false}, {501, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        NpcBoss12* b = surfacedBoss();
        // The two hits add up to the case's damage, for example 401 + 100 = 501, so the second
        // case stuns only if the blast is counted too.
        hit(b, c.damage - 100);
        hit(b, 100, 3, true);  // blasts count too
        EXPECT_EQ(b->damageTaken, c.damage);
        // The hits only add to damageTaken; the stun is entered in the boss's next step, so a
        // frame has to pass before the check.
        frame();
        EXPECT_EQ(b->stepFunc == kStun, c.stuns);
        if (!c.stuns) {
            world->removeAllChildren();
            continue;
        }
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yun");
        const float stunned = timeIn(b, kStun);
        EXPECT_GT(stunned, 0.5f);
        EXPECT_LT(stunned, 0.5f + 1.5f / 60);
        EXPECT_EQ(b->stepFunc, kSink);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yun2");
        float t = 0, unhittableAt = -1;
        while (b->stepFunc == kSink && t < 3) {
            const bool wasHittable = b->hittable;
            // While sinking it can still be hit until about 1.24 s, so the bullet test runs on
            // each frame up to then.
            if (wasHittable) {
                EXPECT_TRUE(bulletHits(b, b->getPositionX(), b->getPositionY() + 50));
            }
            t = b->stateTimer + 1.f / 60;
            frame();
            if (wasHittable && !b->hittable) unhittableAt = t;
        }
        EXPECT_GT(unhittableAt, 1.24f);
        EXPECT_LT(unhittableAt, 1.24f + 1.5f / 60);
        EXPECT_GT(t, 1.46f);
        EXPECT_LT(t, 1.46f + 1.5f / 60);
        EXPECT_EQ(b->stepFunc, kBuried);
        EXPECT_FALSE(b->isVisible());
        EXPECT_TRUE(onWorld<NpcBoss12Child>().empty());
        // The next surfacing counts afresh.
        framesUntil([b] { return b->hittable; }, 70);
        EXPECT_EQ(b->damageTaken, 0.f);
        world->removeAllChildren();
    }
}

TEST_F(Boss12, TheAttackWinsOverAStunInTheSameFrameAndTheStunComesBeforeTheFirstOrb) {
    Args a;
    a.actionTime1 = {500, 500};
    NpcBoss12* b = surfacedBoss(a);
    // Stops when the next frame would carry the timer past actionDelay, so that the hit below and
    // the start of the attack fall into the same frame.
    framesUntil([b] { return b->stateTimer + 1.f / 60 > b->actionDelay; }, 60);
    hit(b, 600);
    frame();
    EXPECT_EQ(b->stepFunc, kAttack);
    // The 600 damage is still counted after the attack has begun, so the attack's first step turns
    // into the stun, long before the left orb is due at 0.45 s.
    frame();
    EXPECT_EQ(b->stepFunc, kStun);
    EXPECT_TRUE(onWorld<NpcBoss12Child>().empty());
}

TEST_F(Boss12, AStunAfterPointFourFiveLeavesOnlyTheLeftOrb) {
    NpcBoss12* b = surfacedBoss();
    b->activeAttack();
    framesUntil([this] { return !onWorld<NpcBoss12Child>().empty(); }, 60);
    ASSERT_EQ(onWorld<NpcBoss12Child>().size(), 1u);
    // Ten more frames bring the attack to about 0.63 s, well after the left orb and well before
    // the right one at 1.1 s.
    frames(10);
    hit(b, 501);
    frame();
    EXPECT_EQ(b->stepFunc, kStun);
    // The stun of 0.5 s and the sinking of 1.46 s take about 120 frames. Looking on each of them
    // catches a right orb even if it would be gone by the end.
    for (int n = 0; n < 150 && b->stepFunc != kBuried; ++n) {
        frame();
        for (NpcBoss12Child* orb : onWorld<NpcBoss12Child>())
            EXPECT_EQ(orb->getPositionX(), b->getPositionX() - 56) << "only the left one";
    }
    EXPECT_EQ(b->stepFunc, kBuried);
}

TEST_F(Boss12, ItsOrbsFallPastBeltsGiveOnePointShotAndCostTheDamageBelow) {
    NpcBoss12Child* orb = place(NpcBoss12Child::create(30, 14, 560), 300, 800);
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->lightSprite->getPositionY(), 24.f);
    // The orb's box reaches 88 to each side and from its origin to 48 above it, edges included.
    // The four points try two opposite corners and one unit past the top and the right edge.
    EXPECT_TRUE(bulletHits(orb, 388, 848));
    EXPECT_TRUE(bulletHits(orb, 212, 800));
    EXPECT_FALSE(bulletHits(orb, 300, 849));
    EXPECT_FALSE(bulletHits(orb, 389, 820));
    {
        NPC::RegistryLock lock;
        EXPECT_FALSE(orb->forceMove(0, 2000)) << "no belt carries it";
    }
    const int score = BattleRunningData::data.getScore();
    hit(orb, 30);
    EXPECT_EQ(BattleRunningData::data.getScore(), score + 1);
    EXPECT_EQ(NPC::killed_id.back(), 92121);
    // Starts this low so that the orb ends its fall within a few frames.
    NpcBoss12Child* low = place(NpcBoss12Child::create(30, 14, 560), 300, -95);
    framesUntil([low] { return !low->isActive; }, 10);
    // The orb's damage of 14 taken from a full 100.
    EXPECT_EQ(BattleRunningData::data.hp, 86.f);
    EXPECT_TRUE(shaking());
    // An orb turns inactive first and leaves the world a little later, so the check for an empty
    // world has to wait.
    frames(20);
    EXPECT_TRUE(onWorld<NpcBoss12Child>().empty());
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 0);
}

TEST_F(Boss12, ItDiesWithCoinsAShakeAndItsRemovalAtTwoPointTwoWithoutAFade) {
    NpcBoss12* b = surfacedBoss();
    // The boss is destroyed during this test. The handle tells whether it still exists, which the
    // plain pointer b cannot.
    engine::NodeHandle<NpcBoss12> alive(b);
    hit(b, 20000);
    EXPECT_EQ(NPC::killed_id, std::vector<int>{92120});
    EXPECT_EQ(BattleRunningData::data.getScore(), boss_test::kBoss12Point);
    const float dt = 0.02f;
    float t = 0;
    bool shookBefore = false;
    // Half a step of slack keeps rounding in t from adding or losing a frame: the loop runs 108
    // steps and stops at 2.16.
    while (t + dt / 2 < 2.16f) {
        frame(dt);
        t += dt;
        if (t > 0.4f) shookBefore = shookBefore || shaking();
    }
    EXPECT_FALSE(shookBefore);
    // Must hold before b is used again in the checks below.
    ASSERT_TRUE(alive.get());
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
    EXPECT_EQ(b->skeleton->getOpacity(), 255) << "no fade";
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 0);
    // Three steps lead to 2.18, 2.20 and 2.22, so the removal at 2.2 is passed even if rounding
    // delays it by a frame.
    frame(dt);
    frame(dt);
    frame(dt);
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 30);
    EXPECT_TRUE(shaking());
    EXPECT_FALSE(alive.get()) << "gone with the coins";
    EXPECT_EQ(onWorld<NPCCoinDroper>().size(), 1u);
}

}  // namespace
