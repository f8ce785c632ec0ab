// The shield bearer: when it raises its shield, what a held shield does to
// hits, the shield frames both ways, the drawn times, the last shield line,
// its arrival and its two bursts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TitanFixture.h"
#include "support/TitanWorld.h"

namespace {

using engine::Vec2;
// A power of two, so a time made of whole 1/64 seconds is reached without rounding: 500 ms is
// exactly 32 steps. The test of the drawn times relies on this to name the very step at which a
// state ends.
constexpr float kExact = 1.f / 64;  // sums of it are exact

// The predicates read the state from the step function that is currently set. The states follow
// one another as moveStep, defenseStep (raising), defenseStep2 (holding), defenseStep3 (lowering)
// and moveStep again. The casts are needed because stepFunc points to a member of NPC, while the
// steps are named through NpcDefenser.
class Shields : public enemy_test::TitanFixture {
protected:
    static bool raising(NpcDefenser* d) { return d->stepFunc == static_cast<NPC::StepFunc>(&NpcDefenser::defenseStep); }
    static bool holding(NpcDefenser* d) { return d->stepFunc == static_cast<NPC::StepFunc>(&NpcDefenser::defenseStep2); }
    static bool lowering(NpcDefenser* d) { return d->stepFunc == static_cast<NPC::StepFunc>(&NpcDefenser::defenseStep3); }
    static bool walkingOn(NpcDefenser* d) { return d->stepFunc == static_cast<NPC::StepFunc>(&NpcDefenser::moveStep); }
};

// From 605 the first step reaches 595, already below 600, but brings no frame change, so the
// raising waits for step 2. From 625 the change at step 2 comes at 605, still too high, and the
// next one at step 4 comes at 585. From 700 it passes the line at step 11 and raises at step 12.
TEST_F(Shields, TheFirstShieldComesAtTheFirstFrameChangeBelowTheLine) {
    // 10 px a step at 60 steps a second; a frame change every second step.
    const struct {
        float start;
        int steps;  // to the raising
    } cases[] = {{610, 2}, {615, 2}, {605, 2}, {625, 4}, {700, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        NpcDefenser* d = defenser(320, c.start, 0, 600, {});
        ASSERT_NE(d, nullptr);
        int steps = 0;
        // The limit of 100 ends the loop if the shield is never raised; the comparison of the
        // steps then fails instead of the test hanging.
        while (!raising(d) && steps < 100) {
            frame();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_LT(d->getPositionY(), 600);
        frames(3);
        EXPECT_EQ(d->getPositionY(), c.start - 10.f * static_cast<float>(c.steps)) << "it stands while it shields";
        d->removeFromParent();
    }
}

TEST_F(Shields, AHeldShieldTurnsEveryHitAsideButSpendsTheBullet) {
    // The braces hold the shield line, the two bounds of the walking time and the two bounds of
    // the holding time, in milliseconds. Five seconds of holding leave room for all the hits
    // below, and at speed 0 it stays at 590, already under its line.
    NpcDefenser* d = defenser(320, 590, 0, 0, {600, 1000, 1000, 5000, 5000});
    ASSERT_NE(d, nullptr);
    frames(2);
    ASSERT_TRUE(raising(d));
    // Raising: it can be hurt.
    EXPECT_EQ(d->getHits(10, 1), 10);
    EXPECT_EQ(d->NPC::hp, 90.f);
    EXPECT_EQ(d->bodySprite->getColor(), engine::Color3B(255, 0, 0));
    framesUntil([d] { return holding(d); }, 100);
    ASSERT_TRUE(holding(d));
    ASSERT_TRUE(d->invulnerable);
    EXPECT_TRUE(d->shieldSprite->isVisible());
    frame();
    // Taken after the hit during the raising, so that a difference could come only from the hits
    // on the held shield.
    const int combo = run.combo;
    EXPECT_EQ(d->getHits(50, 1), 0);
    d->hitKind = 3;
    EXPECT_EQ(d->getHitsByAI(50, -1), 0);
    EXPECT_EQ(d->getHits(1000, 1), 0) << "not even a killing hit";
    EXPECT_EQ(d->NPC::hp, 90.f);
    EXPECT_EQ(run.combo, combo);
    EXPECT_EQ(d->bodySprite->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_TRUE(d->isActive);
    {
        NPC::RegistryLock lock;
        EXPECT_TRUE(d->shieldView.invulnerable);
        // The point is 10 px above the feet, inside the box. Being invulnerable does not take the
        // enemy out of the hit test, it only brings the damage to 0, and so the bullet is used up.
        EXPECT_TRUE(d->checkBullethit(Vec2(320, 600))) << "the bullet meets the shield";
    }
}

TEST_F(Shields, LoweringShowsTheShieldFramesBackwardsAndCanBeHurt) {
    const struct {
        int style;
        int frames;
    } cases[] = {{0, 9}, {1, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        NpcDefenser* d = defenser(320, 590, c.style, 0, {600, 1000, 1000, 100, 100});
        ASSERT_NE(d, nullptr);
        const std::string stem = "boss_defense_" + std::to_string(c.style) + "_defense_";
        std::vector<std::string> up, down;
        for (int i = 0; i < 400 && !walkingOn(d); ++i) {
            const std::string before = frameOf(d->bodySprite);
            // Read before the step, because the step that shows a new frame may also change the
            // state. The frame is booked under the state in which the step began.
            const bool wasLowering = lowering(d);
            frame();
            const std::string now = frameOf(d->bodySprite);
            if (now == before) continue;
            (wasLowering ? down : up).push_back(now);
        }
        ASSERT_TRUE(walkingOn(d));
        ASSERT_GE(up.size(), static_cast<size_t>(c.frames));
        // The list also holds walking frames shown before the raising, so just its last 9 or 21
        // entries are compared.
        const std::vector<std::string> raised(up.end() - c.frames, up.end());
        for (int k = 0; k < c.frames; ++k) {
            EXPECT_EQ(raised[static_cast<size_t>(k)], stem + std::to_string(k) + ".png");
            if (k + 1 < c.frames) {
                // With 9 frames the raising ends on frame 8, so lowering starts at 9 - 2 - 0 = 7
                // and reaches 0 at k = 7. That makes one entry fewer than in the raising, hence
                // the condition above.
                EXPECT_EQ(down[static_cast<size_t>(k)], stem + std::to_string(c.frames - 2 - k) + ".png");
            }
        }
        // The last raised frame stays through the hold, so lowering shows the
        // others from the top down.
        EXPECT_EQ(down.size(), static_cast<size_t>(c.frames - 1));
        d->removeFromParent();
    }
    // With both holding bounds at 0 the hold gives way to the lowering almost at once. The two
    // hits then take hp from 100 to 70 and to -30.
    NpcDefenser* d = defenser(320, 590, 0, 0, {600, 1000, 1000, 0, 0});
    framesUntil([d] { return lowering(d); }, 100);
    ASSERT_TRUE(lowering(d));
    EXPECT_FALSE(d->invulnerable);
    EXPECT_FALSE(d->shieldSprite->isVisible());
    EXPECT_EQ(d->getHits(30, 1), 30);
    EXPECT_EQ(d->NPC::hp, 70.f);
    EXPECT_EQ(d->getHits(100, 1), 100);
    EXPECT_FALSE(d->isActive) << "killed while lowering";
}

TEST_F(Shields, PairsWithEqualBoundsGiveExactlyThatTime) {
    const struct {
        int walk, hold;
    } cases[] = {{1000, 500}, {250, 2000}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walk << " / " << c.hold);
        // The line at 2000 is far above 590 and the speed is 0, so the height never delays a
        // shield and the drawn times alone decide.
        NpcDefenser* d = defenser(320, 590, 0, 0, {2000, c.walk, c.walk, c.hold, c.hold});
        ASSERT_NE(d, nullptr);
        framesUntil([d] { return holding(d); }, 100);
        ASSERT_TRUE(holding(d));
        EXPECT_EQ(d->stateDuration, static_cast<float>(c.hold) / 1000.f);
        // The hold ends at the first step past its time (steps of 1/64 s).
        const int holdSteps = framesUntil([d] { return !holding(d); }, 1000, kExact);
        // A hold of 500 ms takes 500 * 64 / 1000 = 32 steps to reach its time and one more to pass
        // it, so 33; a hold of 0 takes 1. The division leaves no remainder for any time in the
        // table.
        EXPECT_EQ(holdSteps, c.hold * 64 / 1000 + 1);
        framesUntil([d] { return walkingOn(d); }, 100);
        ASSERT_TRUE(walkingOn(d));
        EXPECT_EQ(d->stateDuration, static_cast<float>(c.walk) / 1000.f);
        const int walkSteps = framesUntil([d] { return !walkingOn(d); }, 1000, kExact);
        EXPECT_EQ(walkSteps, c.walk * 64 / 1000 + 1);
        EXPECT_TRUE(raising(d));
        d->removeFromParent();
    }
    // Unequal bounds draw within them.
    float low = 10, high = 0;
    // The upper bound itself is not drawn. If the draws are even, the chance that 50 of them all
    // miss the lowest quarter is 0.75 to the power of 50, less than one in a million, so the
    // checks for spread hardly ever fail by chance.
    for (int i = 0; i < 50; ++i) {
        NpcDefenser* d = defenser(320, 590, 0, 0, {2000, 1000, 1000, 200, 400});
        framesUntil([d] { return holding(d); }, 100);
        low = std::min(low, d->stateDuration);
        high = std::max(high, d->stateDuration);
        d->removeFromParent();
    }
    EXPECT_GE(low, 0.2f);
    EXPECT_LT(high, 0.4f);
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.35f);
}

TEST_F(Shields, BelowOneHundredSixtyItShieldsNoMoreAndPastMinusOneHundredSixtyItArrivesInThatStep) {
    // Every walk ends at once, so above 160 each walk step raises the shield.
    NpcDefenser* d = defenser(320, 400, 0, 600, {1000, 0, 0, 0, 0}, 100, 40);
    ASSERT_NE(d, nullptr);
    const engine::RefPtr<NpcDefenser> keep(d);  // read after it has left
    int shieldsAbove = 0, shieldsBelow = 0;
    bool wasRaising = false;
    const int left = run.enemiesLeft;
    for (int i = 0; i < 2000 && d->getParent(); ++i) {
        // The height before the step. At 10 px a step the move from -160 to -170 must already
        // remove it, so the height read before its last step cannot lie under -160.
        const float y = d->getPositionY();
        frame();
        if (!d->getParent()) {
            EXPECT_GE(y, -160.f) << "it went in the step that took it past -160";
            break;
        }
        // Counts the change into raising, not the frames spent in it, so a raising that lasts
        // several frames adds one.
        if (raising(d) && !wasRaising) (d->getPositionY() >= 160 ? shieldsAbove : shieldsBelow) += 1;
        wasRaising = raising(d);
        if (d->getPositionY() < 160) {
            EXPECT_FALSE(raising(d) || holding(d)) << "at " << d->getPositionY();
        }
    }
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_GT(shieldsAbove, 3);
    EXPECT_EQ(shieldsBelow, 0);
    EXPECT_EQ(run.hp, 60.f);
    EXPECT_EQ(run.enemiesLeft, left - 1);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(Shields, ALineAtMinusTwoHundredStillArrives) {
    // This line lies below -160, where it arrives, so it leaves before a shield can come up. The
    // arrival must therefore work without any shield before it, and still cost the damage of 40.
    NpcDefenser* d = defenser(320, 0, 0, 600, {-200, 0, 0, 0, 0}, 100, 40);
    ASSERT_NE(d, nullptr);
    engine::RefPtr<NpcDefenser> keep(d);
    framesUntil([d] { return d->getParent() == nullptr; }, 2000);
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(run.hp, 60.f);
    EXPECT_FALSE(d->isActive);
}

TEST_F(Shields, StyleOneBurstsInItsOwnBoomSixteenUpAndStyleZeroInTheCommonBurstEightyUp) {
    const struct {
        int style;
        float up;
        const char* burst;
    } cases[] = {{0, 80, "dead_size_0_"}, {1, 16, "boom_1_"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        NpcDefenser* d = defenser(320, 700, c.style, 0, {});
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->coinCount, 20u);
        const int coins = run.droppedCoins;
        d->getHits(1000, 1);
        // The body's z order reaching 0 is taken as the sign that the burst has begun. Place and
        // coins are checked at that moment, the burst's picture one frame later.
        framesUntil([d] { return d->bodySprite->getLocalZOrder() == 0; }, 300);
        ASSERT_EQ(d->bodySprite->getLocalZOrder(), 0);
        EXPECT_EQ(d->bodySprite->getPosition(), Vec2(d->style->bodyX, d->style->bodyY + c.up));
        EXPECT_EQ(run.droppedCoins, coins + 20);
        frame();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the name begins with the burst's.
        EXPECT_EQ(frameOf(d->bodySprite).rfind(c.burst, 0), 0u) << frameOf(d->bodySprite);
        EXPECT_FALSE(d->shieldSprite->isVisible());
        frames(80);
        world->removeAllChildren();
    }
}

TEST_F(Shields, TheBoxIsTheLooksAndReachesTheWorkersThroughTheView) {
    const struct {
        int style;
        float halfWidth, height;
    } cases[] = {{0, 25, 92}, {1, 46, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        NpcDefenser* d = defenser(300, 800, c.style, 0, {});
        ASSERT_NE(d, nullptr);
        NPC::RegistryLock lock;
        EXPECT_EQ(d->shieldView.hitHalfWidth, c.halfWidth);
        EXPECT_EQ(d->shieldView.hitHeight, c.height);
        EXPECT_FALSE(d->shieldView.invulnerable);
        // The edges belong to the box. For style 0 at (300, 800) the corner (325, 892) is a hit,
        // while a height of 893 or an x of 326 misses.
        EXPECT_TRUE(d->checkBullethit(Vec2(300 + c.halfWidth, 800 + c.height)));
        EXPECT_TRUE(d->checkBullethit(Vec2(300 - c.halfWidth, 800)));
        EXPECT_FALSE(d->checkBullethit(Vec2(300, 800 + c.height + 1)));
        EXPECT_FALSE(d->checkBullethit(Vec2(301 + c.halfWidth, 800)));
    }
    // Made but not yet published: no hit.
    NpcDefenser* fresh = NpcDefenser::create(0, 100, 40, 0, 600, 1000, 1000, 500, 500);
    ASSERT_NE(fresh, nullptr);
    NPC::RegistryLock lock;
    // Style 0 standing at the origin would cover this point, so the miss does not come from
    // distance.
    EXPECT_FALSE(fresh->checkBullethit(Vec2(0, 10)));
}

}  // namespace
