// The final boss and its children: the action table, the logic clock, the
// move bounds, the entry, the drops, the defence and the deaths.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "SpecialFixture.h"
#include "app/LogicTimer.h"
#include "engine/Random.h"

namespace {

using engine::Vec2;

// Runs the boss and its children frame by frame, and reads the boss's current step function to
// tell which phase it is in.
class FinalBoss : public enemy_test::SpecialFixture {
protected:
    // A boss step has a different member pointer type from the one stored in stepFunc, so it is
    // cast to the base type before the two are compared.
    static bool in(NpcBatMan* b, void (NpcBatMan::*step)(float)) { return b->stepFunc == static_cast<NPC::StepFunc>(step); }
    // The children on the world.
    std::vector<BatmanItem*> children() const {
        std::vector<BatmanItem*> found;
        for (engine::Node* n : world->getChildren())
            if (auto* c = dynamic_cast<BatmanItem*>(n)) found.push_back(c);
        return found;
    }
    // Frames until the boss's attack reaches its ninth frame; the frame count.
    int untilNinthFrame(NpcBatMan* b) {
        // The index alone would not do, because the boss must also be in its attack step. The
        // limit of 100 frames keeps a boss that never gets there from hanging the test.
        return framesUntil([b] { return b->frameIndex == 9 && in(b, &NpcBatMan::attackStep); }, 100);
    }
};

// Attacks (1) fill the table first, then defences (2), and the slots left over are moves (0). With
// {8, 4} the eight attacks leave two slots, so two of the four defences are dropped; with {10, 5}
// no defence fits. A negative count acts as zero: {-3, 2} starts with its two defences.
TEST_F(FinalBoss, AttackAndDefenceCountsFillTheTenSlotTable) {
    const struct {
        NpcBatMan::Pair counts;
        std::array<int, 10> table;
    } cases[] = {
        {{0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{3, 2}, {1, 1, 1, 2, 2, 0, 0, 0, 0, 0}},
        {{10, 5}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{8, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
        {{-3, 2}, {2, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 40}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.counts[0]) + ";" + std::to_string(c.counts[1]));
        Boss b;
        b.attackDefence = c.counts;
        NpcBatMan* boss = batman(320, 600, b);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->actionTable, c.table);
    }
}

// Tries a null action time and a null attack and defence pair. The registry count shows that a
// refused boss leaves nothing behind.
TEST_F(FinalBoss, CreateRefusesMissingPairs) {
    NpcBatMan::Pair p{1, 2};
    EXPECT_EQ(NpcBatMan::create(100, 10, 5, nullptr, &p, &p, 1, 1, 1), nullptr);
    EXPECT_EQ(NpcBatMan::create(100, 10, 5, &p, &p, nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(registered(), 0u);
}

// Thirty bosses enter from 1140, so the range of the random end height shows. With counts {0, 0}
// the table holds moves alone, and moves of 100 to 200 ms over 120 frames (2 s) give about ten or
// more picks from it.
TEST_F(FinalBoss, OnlyMovesWithNoAttacksOrDefencesAndTheEntryEndsBelowADrawFrom800To900) {
    float lowest = 2000, highest = 0;
    for (int i = 0; i < 30; ++i) {
        Boss b;
        b.speed = 300;
        b.actionTime = {100, 200};
        NpcBatMan* boss = batman(320, 1140, b);
        ASSERT_NE(boss, nullptr);
        float lastY = boss->getPositionY();
        framesUntil(
            [&] {
                // Updated while the entry still runs, so lastY ends as the last height seen in the
                // entry and not as a height of the first move.
                if (in(boss, &NpcBatMan::motionStep)) lastY = boss->getPositionY();
                return !in(boss, &NpcBatMan::motionStep);
            },
            300);
        ASSERT_TRUE(in(boss, &NpcBatMan::moveStep));
        lowest = std::min(lowest, lastY);
        highest = std::max(highest, lastY);
        for (int k = 0; k < 120; ++k) {
            frame();
            ASSERT_TRUE(in(boss, &NpcBatMan::moveStep)) << "a table of moves only";
        }
        boss->removeFromParent();
    }
    EXPECT_LT(highest, 900.f);
    // A frame tick takes two display frames, which at 300 px/s is 10 px, so the lowest end allowed
    // is 790.
    EXPECT_GE(lowest, 800.f - 300 * 2.f / 60) << "at most one frame tick below the draw";
    // Thirty even draws between 800 and 900 will almost surely include one below 860; a fixed end
    // height near the top would fail here.
    EXPECT_LT(lowest, 860.f);
}

// At a time scale of 0.2 anything on the slowed clock would cover 12 px instead of 60. The boss
// must still go from 1140 to 1080 in one second, and the child from 1000 to 880.
TEST_F(FinalBoss, ItsStepsAndItsChildrenIgnoreSlowMotion) {
    Boss b;
    b.speed = 60;
    NpcBatMan* boss = batman(320, 1140, b);
    BatmanItem* c = child(200, 1000, 120);
    ASSERT_TRUE(boss && c);
    LogicTimer::setTimeScale(0.2f);
    int ticks = 0;
    for (int i = 0; i < 60; ++i) {
        frame();
        // The timer is back at 0 on a frame tick, so counting the zeros counts the ticks.
        ticks += boss->frameTimer == 0;
    }
    EXPECT_NEAR(boss->getPositionY(), 1140 - 60, 0.01);
    EXPECT_NEAR(c->getPositionY(), 1000 - 120, 0.01);
    EXPECT_EQ(ticks, 30) << "a frame every second display frame";
}

// A bound turns the velocity only when the boss is heading further out. At y 230 a downward
// velocity flips while an upward one is kept, which is the last case. The velocities are 30 by 40,
// so their length equals the speed of 50.
TEST_F(FinalBoss, MoveBoundsReflectOnFrameTicksOnlyAndBothAxesCanFlipOnOneTick) {
    const struct {
        Vec2 at, velocity;
        bool flipsX, flipsY;
    } cases[] = {
        {{150, 230}, {-30, -40}, true, true},
        {{150, 480}, {-30, 40}, true, false},
        {{490, 480}, {30, -40}, true, false},
        {{320, 730}, {30, 40}, false, true},
        {{320, 230}, {30, 40}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Boss b;
        b.speed = 50;
        NpcBatMan* boss = batman(c.at.x, c.at.y, b);
        ASSERT_NE(boss, nullptr);
        boss->activeMove();
        boss->velocity = c.velocity;
        // One step of 0.02 s is shorter than a frame tick; the second brings the sum to 0.04 s and
        // the tick comes.
        frame(0.02f);  // no tick: no bound is looked at
        EXPECT_EQ(boss->velocity, c.velocity);
        // A tick may also draw a new direction (about once in 97); only the
        // signs the bounds force are certain.
        frame(0.02f);
        if (c.flipsX) {
            EXPECT_NE(boss->velocity.x > 0, c.velocity.x > 0) << "vx away from the bound";
        }
        if (c.flipsY) {
            EXPECT_NE(boss->velocity.y > 0, c.velocity.y > 0) << "vy away from the bound";
        }
        // The speed has to survive a bounce and a newly drawn direction alike, so this is checked
        // whatever the tick did.
        EXPECT_NEAR(boss->velocity.length(), 50.f, 0.01f);
        boss->removeFromParent();
    }
}

// Children are due every 0.2 s, or 12 display frames. At 60 px/s a child falls 1 px a frame, so
// one seen in the frame it appears is between 1149 and 1150.
TEST_F(FinalBoss, AnAttackDropsItsChildrenFromTheTopEdgeEveryFifthOfASecondAfterItsNinthFrame) {
    Boss b;
    b.childNumber = 4;
    b.childSpeed = 60;
    NpcBatMan* boss = batman(320, 600, b);
    ASSERT_NE(boss, nullptr);
    frame();
    // Started by hand, because the default table holds no attacks. For the same reason no later
    // attack can add children to the count.
    boss->activeAttack();
    untilNinthFrame(boss);
    EXPECT_TRUE(children().empty());
    EXPECT_EQ(boss->childrenToDrop, 4);
    std::vector<int> dropFrames;
    size_t seen = 0;
    // Four drops need about 48 frames, so 240 leave ample time for a fifth to show. A child falls
    // at most 240 px meanwhile and stays on the field, so the count cannot shrink.
    for (int i = 0; i < 240; ++i) {
        frame();
        const std::vector<BatmanItem*> now = children();
        if (now.size() > seen) {
            ASSERT_EQ(now.size(), seen + 1) << "one at a time";
            BatmanItem* c = now.back();
            EXPECT_GE(c->getPositionX(), 140.f);
            EXPECT_LE(c->getPositionX(), 500.f);
            EXPECT_LE(c->getPositionY(), 1150.f);
            EXPECT_GE(c->getPositionY(), 1150.f - 60 / 60.f - 0.01f);
            EXPECT_EQ(c->NPC::hp, 20.f);
            EXPECT_EQ(c->NPC::damage, 9.f);
            EXPECT_FALSE(c->countsAsEnemy);
            dropFrames.push_back(i);
            seen = now.size();
        }
    }
    ASSERT_EQ(dropFrames.size(), 4u) << "exactly the child number";
    EXPECT_LE(dropFrames[0], 12) << "the first schedule tick after the ninth frame";
    for (size_t k = 1; k < dropFrames.size(); ++k) EXPECT_NEAR(dropFrames[k] - dropFrames[k - 1], 12, 1);
}

// The second attack starts with two of five children dropped. Its ninth frame sets the number owed
// back to 5 instead of adding to what was left.
TEST_F(FinalBoss, ASecondAttackRestartsTheCount) {
    Boss b;
    b.childNumber = 5;
    NpcBatMan* boss = batman(320, 600, b);
    ASSERT_NE(boss, nullptr);
    frame();
    boss->activeAttack();
    untilNinthFrame(boss);
    framesUntil([this] { return children().size() == 2; }, 100);
    ASSERT_EQ(children().size(), 2u);
    boss->activeAttack();
    untilNinthFrame(boss);
    // Counted at the ninth frame of the second attack, so any child dropped while that attack was
    // building up is not mistaken for one of its five.
    const size_t before = children().size();
    EXPECT_EQ(boss->childrenToDrop, 5);
    frames(240);
    EXPECT_EQ(children().size(), before + 5);
}

// The defence runs in three steps: raise, hold, lower. Only the hold makes the boss invulnerable.
// Of 1000 hit points the first hit leaves 990, those during the hold change nothing, and the one
// while lowering leaves 980, which is the bar's 0.98.
TEST_F(FinalBoss, WhileTheDefenceIsHeldHitsDoNothingWhileRaisingOrLoweringTheyLand) {
    Boss b;
    b.holdTime = {400, 400};
    NpcBatMan* boss = batman(320, 600, b);
    ASSERT_NE(boss, nullptr);
    frame();
    boss->activeDefense();
    frame();
    EXPECT_FALSE(boss->invulnerable);
    EXPECT_EQ(boss->getHits(10, 1), 10) << "raising";
    EXPECT_EQ(boss->NPC::hp, 990.f);
    framesUntil([boss] { return boss->invulnerable; }, 100);
    ASSERT_TRUE(in(boss, &NpcBatMan::defenseStep2));
    // Combo and bar are noted after the first hit has landed, so a blocked hit that touched either
    // would show as a difference.
    const int combo = BattleRunningData::data.getCombo();
    const float bar = boss->hpBar->getBar()->getScaleX();
    EXPECT_EQ(boss->getHits(10, 1), 0);
    EXPECT_EQ(boss->getHitsByAI(10, -1), 0);
    EXPECT_EQ(boss->NPC::hp, 990.f);
    EXPECT_EQ(BattleRunningData::data.getCombo(), combo);
    EXPECT_EQ(boss->hpBar->getBar()->getScaleX(), bar);
    EXPECT_EQ(boss->bodySprite->getColor(), engine::Color3B(255, 255, 255)) << "no flash";
    // Both ends of the hold pair are 400 ms, so the draw has one outcome: 0.4 s at 60 frames a
    // second is 24 frames.
    const int held = framesUntil([boss] { return !boss->invulnerable; }, 100);
    EXPECT_NEAR(held, 24, 1) << "0.4 s";
    ASSERT_TRUE(in(boss, &NpcBatMan::defenseStep3));
    EXPECT_EQ(boss->getHits(10, 1), 10) << "lowering";
    EXPECT_NEAR(boss->hpBar->getBar()->getScaleX(), 0.98f, 1e-4);
    framesUntil([boss] { return !in(boss, &NpcBatMan::defenseStep3); }, 100);
    EXPECT_TRUE(in(boss, &NpcBatMan::moveStep));
}

// The box hangs below the body sprite's position b: from b - 128 up to b - 32, and 36 px to either
// side, edges included. As b stays within 176 and 208, the bottom edge is at least 48 px above the
// boss's own position, which is why {0, 0} misses.
TEST_F(FinalBoss, TheHitBoxFollowsTheHoveringBody) {
    NpcBatMan* boss = batman(320, 300);
    ASSERT_NE(boss, nullptr);
    frame();
    // The bullet test reads the published view, not the live sprite, so a view must be published
    // after the body moves and before a hit is checked.
    NPC::publishHitViews();
    const float b = boss->bodySprite->getPositionY();
    EXPECT_NEAR(b, 192, 16.01);
    const struct {
        Vec2 d;
        bool hit;
    } cases[] = {{{0, b - 128}, true}, {{0, b - 32}, true},    {{36, b - 80}, true},  {{-36, b - 80}, true},
                 {{0, b - 129}, false}, {{0, b - 31}, false}, {{37, b - 80}, false}, {{0, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y));
        EXPECT_EQ(boss->checkBullethit(Vec2(320, 300) + c.d), c.hit);
    }
    // Half a hover later the box has moved with the body.
    frames(24);
    NPC::publishHitViews();
    EXPECT_NE(boss->bodySprite->getPositionY(), b);
    EXPECT_EQ(boss->bodyViewY, boss->bodySprite->getPositionY());
}

// The boss, child and carrier are made with speed 0, so a changed height could only come from the
// belt's -5. The range given to forceMove takes in any position, so a refusal cannot be due to the
// place.
TEST_F(FinalBoss, BeltsNeverCarryTheBossItsChildrenOrTheCarrier) {
    NpcBatMan* boss = batman(320, 600);
    BatmanItem* c = child(200, 600, 0);
    NpcItemUfo* u = ufo(400, 1000, 100, 0);
    NpcTrain* t = train();
    ASSERT_TRUE(boss && c && u && t);
    std::atomic<float> belt{-5.f};
    for (NPC* n : std::initializer_list<NPC*>{boss, c, u, t}) {
        EXPECT_FALSE(n->forceMove(-1e9f, 1e9f));
        if (n != t) n->setOtherDis(&belt);
    }
    frame();
    EXPECT_EQ(boss->getPositionY(), 600.f);
    EXPECT_EQ(c->getPositionY(), 600.f);
    EXPECT_EQ(u->getPositionY(), 1000.f);
}

TEST_F(FinalBoss, AKillingHitDropsThirtyCoinsAfterATenthAndTheBossGoesAfterItsDyingFrames) {
    NpcBatMan* boss = batman(320, 600);
    ASSERT_NE(boss, nullptr);
    // Holds a reference so that the boss can still be asked for its parent after the world has let
    // it go.
    engine::RefPtr<NpcBatMan> keep(boss);
    frame();
    EXPECT_GT(boss->getHits(1000, 1), 0);
    // The kill and the score are booked inside the hit itself, before another frame runs; the
    // coins follow 0.1 s, or 6 frames, later.
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{41049}));
    EXPECT_EQ(BattleRunningData::data.getScore(), 49);
    const int coinsAt = framesUntil([] { return BattleRunningData::data.getDropCoin() > 0; }, 100);
    EXPECT_NEAR(coinsAt, 6, 1);
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 30);
    const int goneAt = framesUntil([boss] { return boss->getParent() == nullptr; }, 400);
    EXPECT_NEAR(goneAt / 60.f, 2.28f, 2.5f / 60);
    EXPECT_TRUE(children().empty()) << "a dead boss drops no more";
    EXPECT_EQ(effects("sfx_boss_dead"), 0);
    EXPECT_EQ(effects("sfx_zombieD_normal"), 0);
}

// Ten pixels above the threshold the speed is still 60. Below it each step multiplies the last
// speed, so the fall compounds: 60, 61.8, 63.654 and so on.
TEST_F(FinalBoss, AChildBelowTwoFortyFallsFasterByThreePercentAStep) {
    BatmanItem* c = child(320, 250, 60);
    ASSERT_NE(c, nullptr);
    frame();
    EXPECT_EQ(c->fallSpeed, 60.f) << "above 240";
    float speed = c->fallSpeed;
    // Stops on the step that crosses 240. The checks after it compare each speed with the one
    // before, so it does not matter whether the crossing step already sped up.
    while (c->getPositionY() >= 240) {
        frame();
        speed = c->fallSpeed;
    }
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_FLOAT_EQ(c->fallSpeed, speed * 1.03f);
        speed = c->fallSpeed;
    }
}

// At 600 px/s one frame takes the child from -95 to -105, past the bottom. It costs 9 of 100 hit
// points and leaves the registry in that same frame; ten more frames show that the cost is not
// taken again.
TEST_F(FinalBoss, AChildPastTheBottomCostsItsDamageOnceWithNoCoinOrRecord) {
    BatmanItem* c = child(320, -95, 600, 20, 9);
    ASSERT_NE(c, nullptr);
    engine::RefPtr<BatmanItem> keep(c);
    frame();
    EXPECT_EQ(BattleRunningData::data.hp, 91.f);
    EXPECT_EQ(registered(), 0u);
    EXPECT_EQ(BattleRunningData::data.getEnemyNumbers(), 1000) << "never counted";
    frames(10);
    EXPECT_EQ(BattleRunningData::data.hp, 91.f);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 0);
    EXPECT_TRUE(NPC::killed_id.empty());
}

// The kill, its weapon, the coin and the points are there as soon as the hit returns, while the
// sound is looked for a frame later. The splat is recognised by its z of -1.
TEST_F(FinalBoss, AChildShotDownCountsAKillDropsACoinAndLeavesASplatForFiveSeconds) {
    BatmanItem* c = child(320, 600, 0, 20, 9);
    ASSERT_NE(c, nullptr);
    frame();
    NPC::_ableToPlayEffect = true;
    EXPECT_EQ(c->getHits(25, 3), 25);
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{51055}));
    EXPECT_EQ(NPC::attached_weapon, (std::vector<int>{3}));
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 1);
    EXPECT_EQ(BattleRunningData::data.getScore(), 55);
    frame();
    EXPECT_EQ(effects("sfx_zombieD_normal"), 1);
    auto splats = [this] {
        size_t n = 0;
        for (engine::Node* child : world->getChildren()) n += child->getLocalZOrder() == -1;
        return n;
    };
    EXPECT_EQ(splats(), 1u);
    const int goneAt = framesUntil([&] { return splats() == 0; }, 600);
    EXPECT_NEAR(goneAt / 60.f, 5.1f, 2.5f / 60);
}

// Both children die before the next frame, so their two death sounds compete for one permission
// and a single one is played.
TEST_F(FinalBoss, ADeathSoundOverTheLimitIsLeftOut) {
    BatmanItem* a = child(300, 600, 0);
    BatmanItem* b = child(340, 600, 0);
    ASSERT_TRUE(a && b);
    frame();
    NPC::_ableToPlayEffect = true;
    a->getHits(100, 1);
    b->getHits(100, 1);
    frame();
    EXPECT_EQ(effects("sfx_zombieD_normal"), 1);
}

}  // namespace
