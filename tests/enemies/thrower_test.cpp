// The thrower and its items: the drawn stop line, the throw frame, the
// strafe's turns and times, and what an item costs or scores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TitanFixture.h"
#include "engine/Random.h"

namespace {

using engine::Vec2;

// Puts throwers and their items through their whole life in stepped frames and checks positions,
// pictures and battle data after each stretch. A thrower walks down to a drawn stop line, then
// alternates between throwing and strafing, and stepFunc holds the member function for its present
// state, which the three predicates read. Some tests wait for the walk to end, while others call
// activeAttack or activeMove to enter a state directly. Items are separate children of the world,
// so they are found by walking its children, and they outlive the thrower that made them.
class Throwers : public enemy_test::TitanFixture {
protected:
    static bool walking(NpcThrower* t) { return t->stepFunc == static_cast<NPC::StepFunc>(&NpcThrower::motionStep); }
    static bool throwing(NpcThrower* t) { return t->stepFunc == static_cast<NPC::StepFunc>(&NpcThrower::attackStep); }
    static bool strafing(NpcThrower* t) { return t->stepFunc == static_cast<NPC::StepFunc>(&NpcThrower::moveStep); }
};

TEST_F(Throwers, TheStopLineIsAMultipleOfTenFrom540To800WhateverTheWaveSays) {
    // 27 slots cover (800 - 540) / 10 + 1 possible lines. An even draw puts about 22 of the 600
    // throwers in each slot, so an empty one points to a value that is not drawn.
    std::vector<int> seen(27, 0);
    for (int i = 0; i < 600; ++i) {
        // The fifth argument runs from -5000 to 17163, far outside the band on both sides, to show
        // that it has no say in the line.
        NpcThrower* t = NpcThrower::create(i % 4, 100, 7, 30, i * 37 - 5000, 1000, 1000, 20, 100);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->stopLine % 10, 0) << t->stopLine;
        ASSERT_GE(t->stopLine, 540);
        ASSERT_LE(t->stopLine, 800);
        ++seen[static_cast<size_t>((t->stopLine - 540) / 10)];
    }
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << "line " << 540 + 10 * k;
    frame();
}

TEST_F(Throwers, BelowItsLineItStopsAndEitherThrowsOrStrafesNeverGoingDownAgain) {
    int throws = 0, strafes = 0;
    for (int i = 0; i < 40; ++i) {
        NpcThrower* t = thrower(320, 900, 0, 600, {});
        ASSERT_NE(t, nullptr);
        const int line = t->stopLine;
        // At 600 a second the thrower falls 10 a frame, so even the lowest line, 540, is some 36
        // frames away from 900.
        framesUntil([t] { return !walking(t); }, 200);
        ASSERT_FALSE(walking(t));
        EXPECT_LT(t->getPositionY(), static_cast<float>(line));
        EXPECT_GE(t->getPositionY(), static_cast<float>(line) - 20) << "at the first frame change below it";
        (throwing(t) ? throws : strafes) += 1;
        const float y = t->getPositionY();
        // 200 frames take in throwing as well as strafing, so the height is shown to hold through
        // both.
        frames(200);
        EXPECT_EQ(t->getPositionY(), y);
        t->removeFromParent();
    }
    // More than five of each in 40 stops shows that both outcomes occur without tying the test to
    // exact odds.
    EXPECT_GT(throws, 5);
    EXPECT_GT(strafes, 5);
}

TEST_F(Throwers, EachAttackThrowsOneItemOnTheFrameChangeThatReachesTheThrowFrame) {
    // Each row gives a look, the length of its attack in pictures and the frameIndex at which the
    // item appears.
    const struct {
        int style;
        int frames, throwFrame;
    } cases[] = {{0, 18, 13}, {1, 27, 23}, {2, 24, 21}, {3, 12, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        NpcThrower* t = thrower(320, 600, c.style, 0, {});
        ASSERT_NE(t, nullptr);
        t->activeAttack();
        const std::string stem = "boss_attack_" + std::to_string(c.style) + "_attack_";
        std::vector<std::string> shown;
        // -1 means no item yet, so that only the first sighting is recorded.
        int itemsAt = -1;
        for (int i = 0; i < 200 && throwing(t); ++i) {
            const std::string before = frameOf(t->bodySprite);
            frame();
            // Only changes of picture are counted, not steps. The first change shows picture 0, so
            // after 13 changes style 0 shows picture 12 while frameIndex is already 13, its throw
            // frame.
            if (frameOf(t->bodySprite) != before) shown.push_back(frameOf(t->bodySprite));
            if (count<ThrowerItem>() > 0 && itemsAt < 0) {
                itemsAt = static_cast<int>(shown.size());
                EXPECT_EQ(t->frameIndex, c.throwFrame);
                for (engine::Node* child : world->getChildren())
                    if (dynamic_cast<ThrowerItem*>(child) && !NPC::_need_reorder) {
                        EXPECT_EQ(child->getLocalZOrder(), 1150) << "over the enemies until the draw order pulse";
                    }
            }
        }
        // The loop ends on the frame that leaves the throwing state. That frame's picture change
        // has been recorded by then, so the count below includes the last picture.
        ASSERT_TRUE(strafing(t));
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(shown.front(), stem + "0.png");
        EXPECT_EQ(shown.back(), stem + std::to_string(c.frames - 1) + ".png");
        EXPECT_EQ(itemsAt, c.throwFrame) << "after its frame " << c.throwFrame;
        EXPECT_EQ(count<ThrowerItem>(), 1u) << "one item an attack";
        // The index is back at 0 because the strafe runs through its own list of pictures from the
        // start.
        EXPECT_EQ(t->frameIndex, 0);
        ThrowerItem* item = nullptr;
        for (engine::Node* child : world->getChildren())
            if (auto* found = dynamic_cast<ThrowerItem*>(child)) item = found;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemStyle, ThrowerItem::allStyles[static_cast<size_t>(c.style)]);
        EXPECT_EQ(item->NPC::hp, 20.f);
        EXPECT_EQ(item->damage, 7.f);
        EXPECT_EQ(item->fallSpeed, 100.f);
        EXPECT_FALSE(item->countsAsEnemy);
        EXPECT_EQ(item->weaponFactors, (std::array<float, 4>{1, 1, 1, 1}));
        EXPECT_EQ(item->itemSprite->getPosition(), Vec2(0, 50));
        EXPECT_EQ(item->shadowSprite->getPosition(), Vec2(0, 0));
        // Thrower and item both go, otherwise the next row would find an item before its own
        // throw.
        world->removeAllChildren();
    }
}

TEST_F(Throwers, AStrafeTurnsBackAtTheBandsEdges) {
    const struct {
        float start, speed;
        bool turnsLeft;  // the edge it meets
    } cases[] = {{500, 600, false}, {140, -600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // A random turn before the edge would spoil the measurement, so the seed is fixed and the
        // draws repeat on each run.
        engine::Random::seed(7);
        // The huge strafe pair keeps an attack from starting within the 40 frames.
        NpcThrower* t = thrower(c.start, 600, 0, c.speed, {100000, 100000});
        ASSERT_NE(t, nullptr);
        t->activeMove();
        // Holds the furthest point reached, a minimum for the left edge and a maximum for the
        // right, because the thrower is on its way back when the loop ends.
        float far = c.start;
        for (int i = 0; i < 40; ++i) {
            frame();
            far = c.turnsLeft ? std::min(far, t->getPositionX()) : std::max(far, t->getPositionX());
        }
        // It overshoots by at most one frame change's travel (two steps).
        if (c.turnsLeft) {
            EXPECT_LT(far, 120);
            EXPECT_GE(far, 120 - 2 * 10 - 1e-3f);
        } else {
            EXPECT_GT(far, 520);
            // From 500 at 10 a step, 520 is reached at a frame change but is not yet beyond the
            // edge, so the thrower may run on to 540. The small extra term allows for float
            // rounding.
            EXPECT_LE(far, 520 + 2 * 10 + 1e-3f);
        }
        t->removeFromParent();
    }
}

TEST_F(Throwers, ARandomTurnComesOnceInAboutAHundredAndOneFrameChanges) {
    // At this speed the thrower hardly leaves 320, so the band's edges cause no turns and each
    // change of moveSpeed counted below is a random one.
    NpcThrower* t = thrower(320, 600, 0, 0.001f, {100000000, 100000000});
    ASSERT_NE(t, nullptr);
    t->activeMove();
    int turns = 0;
    const int changes = 5000;
    for (int i = 0; i < changes; ++i) {
        const float before = t->moveSpeed;
        // 33 ms is past the 32 ms frame time, so each call is exactly one frame change and one
        // chance to turn.
        frame(0.033f);
        turns += t->moveSpeed != before;
    }
    // 5000 / 101 is about 50.
    EXPECT_GT(turns, 25);
    // The spread of such a count is about 7, so the lower bound lies some 3.5 spreads under the
    // mean and this one about 5 over it.
    EXPECT_LT(turns, 85);
}

TEST_F(Throwers, AStrafePairOfZeroGivesOneStrafingStepBetweenAttacks) {
    NpcThrower* t = thrower(320, 600, 3, 60, {0, 0});
    ASSERT_NE(t, nullptr);
    t->activeAttack();
    int strafeSteps = 0, attacks = 0;
    // The attack started by hand above is already running, so it must not be counted as one that
    // followed a strafe.
    bool wasThrowing = true;
    for (int i = 0; i < 300; ++i) {
        frame();
        if (strafing(t)) ++strafeSteps;
        if (throwing(t) && !wasThrowing) {
            ++attacks;
            // The zero duration has run out by the first strafing step, so the state is seen after
            // one frame only and the next frame is throwing again.
            EXPECT_EQ(strafeSteps, 1) << "attack " << attacks;
            strafeSteps = 0;
        }
        wasThrowing = throwing(t);
    }
    EXPECT_GE(attacks, 3);
    EXPECT_EQ(t->stateDuration, 0.f);
}

TEST_F(Throwers, AnItemShotDownScoresItsRowAndCostsNothingOneReachingTheBottomCostsItsDamageOnce) {
    const struct {
        int style;
        bool shot;
    } cases[] = {{0, true}, {3, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << (c.shot ? " shot" : " falling"));
        // Each row needs its own score, hit points and kill list, as the expected values are
        // totals and not differences.
        holdline_test::freshBattleDataGatesShut();
        ThrowerItem* item = place(ThrowerItem::create(c.style, 20, 7, 300), 320, 400);
        ASSERT_NE(item, nullptr);
        const int left = run.enemiesLeft;
        if (c.shot) {
            frame();
            item->getHits(5, 1);
            EXPECT_EQ(item->itemSprite->getColor(), engine::Color3B(255, 0, 0));
            // Seven frames are about 117 ms, just past the 0.1 s for which the tint lasts.
            frames(7);
            EXPECT_EQ(item->itemSprite->getColor(), engine::Color3B(255, 255, 255)) << "white 0.1 s later";
            // The whole 20 is returned although the earlier hit of 5 left the item only 15, so the
            // result is the hit dealt and not the hit points removed.
            EXPECT_EQ(item->getHits(20, 1), 20);
            EXPECT_EQ(run.score, 51 + c.style);
            EXPECT_EQ(NPC::killed_id, std::vector<int>{51051 + c.style});
        } else {
            // At 5 a frame the item needs about 68 frames from 400 to below 64.
            framesUntil([item] { return !item->isActive; }, 200);
            EXPECT_LT(item->getPositionY(), 64);
            EXPECT_EQ(run.score, 0);
            EXPECT_TRUE(NPC::killed_id.empty());
        }
        EXPECT_FALSE(item->isActive);
        EXPECT_EQ(run.hp, c.shot ? 100.f : 93.f);
        // The item leaves the registry as soon as it is spent, while its node stays in the world
        // for the explosion.
        EXPECT_EQ(registered(), 0u);
        const float at = item->getPositionY();
        frame();
        EXPECT_EQ(item->getPositionY(), at) << "it explodes in place";
        EXPECT_EQ(frameOf(item->itemSprite), "item_die_0.png");
        frames(60);
        EXPECT_EQ(count<ThrowerItem>(), 0u);
        EXPECT_EQ(run.hp, c.shot ? 100.f : 93.f) << "once";
        EXPECT_EQ(run.enemiesLeft, left) << "items are never counted";
        EXPECT_EQ(run.droppedCoins, 0);
    }
}

TEST_F(Throwers, TheThrowerDropsTenCoinsAndItsFallingItemsFallOn) {
    NpcThrower* t = thrower(320, 600, 0, 0, {1000, 1000, 20, 300});
    ASSERT_NE(t, nullptr);
    t->activeAttack();
    // Stops at the first item, so exactly one is in the air when its thrower dies.
    framesUntil([this] { return count<ThrowerItem>() > 0; }, 200);
    ASSERT_EQ(count<ThrowerItem>(), 1u);
    const int left = run.enemiesLeft;
    EXPECT_EQ(t->getHits(1000, 1), 1000);
    EXPECT_EQ(run.enemiesLeft, left - 1);
    EXPECT_EQ(run.score, 41);
    frames(30);
    EXPECT_EQ(count<ThrowerItem>(), 1u);
    // The item needs little more than 100 frames to fall from about 600, so by now it has struck
    // and the thrower's coins have dropped as well.
    frames(200);
    EXPECT_EQ(run.droppedCoins, 10);
    EXPECT_EQ(run.hp, 93.f) << "the item struck";
    EXPECT_EQ(run.enemiesLeft, left - 1);
}

TEST_F(Throwers, TheBoxesAreTheThrowersFiftyByNinetyTwoAndTheItemsRaisedObject) {
    NpcThrower* t = thrower(300, 700, 0, 0, {});
    ThrowerItem* item = place(ThrowerItem::create(0, 20, 7, 0), 100, 300);
    ASSERT_TRUE(t && item);
    // Both speeds are 0, so this frame moves nothing and the offsets below can be measured from
    // the places given above.
    frame();
    const struct {
        Vec2 offset;
        // Offsets start at the feet and the edges count as hits. The thrower's box spans 25 to
        // each side and 0 to 92 up, the item's the same width but only 25 to 75 up, so height 24
        // or 76 hits the thrower alone.
        bool throwerHit, itemHit;
    } cases[] = {{{25, 92}, true, false}, {{0, 93}, false, false}, {{26, 50}, false, false},
                 {{25, 25}, true, true},  {{-25, 75}, true, true}, {{0, 24}, true, false},
                 {{0, 76}, true, false}};
    NPC::RegistryLock lock;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(t->checkBullethit(Vec2(300, 700) + c.offset), c.throwerHit);
        EXPECT_EQ(item->checkBullethit(Vec2(100, 300) + c.offset), c.itemHit);
    }
}

TEST_F(Throwers, WithoutAParentAThrowerThrowsNothing) {
    NpcThrower* t = NpcThrower::create(3, 100, 7, 0, 0, 1000, 1000, 20, 100);
    ASSERT_NE(t, nullptr);
    // With no parent to hold the node, this reference keeps it alive through the steps below.
    engine::RefPtr<NpcThrower> keep(t);
    t->activeAttack();
    // The step is called by hand because the thrower is in no world. Each 33 ms call is a frame
    // change, so 60 calls go well past the twelve pictures of style 3.
    for (int i = 0; i < 60; ++i) t->attackStep(0.033f);
    EXPECT_TRUE(strafing(t));
    // The one registered is the thrower itself.
    EXPECT_EQ(registered(), 1u) << "no item made";
}

}  // namespace
