// The shadow copier and its clones: lanes, the split and its conditions,
// clone slots, the bar on the world, the ends of the clones with their
// owner, the counter, and lines and copy numbers left open.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "TitanFixture.h"

namespace {

using engine::Vec2;
constexpr float kExact = 1.f / 64;  // sums of it are exact

// Reads the copier's phase from its current step function: attackStep while the split frames play,
// moveStep while it walks on. The clones are made by the time it walks on, so most tests wait with
// untilWalkingOn() and then look at the clone slots.
class Copiers : public enemy_test::TitanFixture {
protected:
    // The cast brings the derived class's member pointer to the base type that stepFunc has, as
    // the two cannot be compared with each other otherwise.
    static bool splitting(NpcStander* c) { return c->stepFunc == static_cast<NPC::StepFunc>(&NpcStander::attackStep); }
    static bool walkingOn(NpcStander* c) { return c->stepFunc == static_cast<NPC::StepFunc>(&NpcStander::moveStep); }
    // Frames until the split frames are over and the copier walks on.
    int untilWalkingOn(NpcStander* c, float dt = 1.f / 60) {
        return framesUntil([c] { return walkingOn(c); }, 400, dt);
    }
    std::vector<StandSider*> livingClones(NpcStander* c) const {
        std::vector<StandSider*> found;
        // The copier is one of the figures itself, so there is one slot fewer: 3 figures have
        // slots 0 and 1. A killed clone leaves its slot empty and is skipped, so an index in the
        // result is not a slot number.
        for (int s = 0; s + 1 < c->copyNumber; ++s)
            if (StandSider* clone = c->cloneAt(s)) found.push_back(clone);
        return found;
    }
};

TEST_F(Copiers, LanesSpreadAroundTheMiddleAtMostOneHundredFortyApart) {
    // Lanes are centred on 320. Two lie 70 to either side; five at 140 apart would need 560 px, so
    // they close up to 120 and fill 80 to 560. Zero and negative numbers become a single figure.
    const struct {
        int copies;
        std::vector<float> lanes;
    } cases[] = {{1, {320}},
                 {2, {250, 390}},
                 {3, {180, 320, 460}},
                 {4, {110, 250, 390, 530}},
                 {5, {80, 200, 320, 440, 560}},
                 {0, {320}},
                 {-4, {320}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        NpcStander* s = copier(320, 1000, c.copies);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->lanes, c.lanes);
        // The copy number is corrected along with the lanes, so lanes, figures and slots (one
        // fewer) stay in step.
        EXPECT_EQ(s->copyNumber, static_cast<int>(c.lanes.size()));
        EXPECT_EQ(s->cloneAlive.size(), c.lanes.size() - 1);
        // Until the first split the copier heads for the middle, whatever its lanes are.
        EXPECT_EQ(s->targetX, 320.f);
        s->removeFromParent();
    }
}

TEST_F(Copiers, TheFirstSplitSendsClonesOfAShareOfTheHitPointsToTheShuffledLanes) {
    NpcStander* s = copier(300, 890, 3, 0, 900, 2000, 2000, 600);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->coinCount, 20u);
    frames(2);
    ASSERT_TRUE(splitting(s)) << "at the first frame change below the line";
    // The clones come at the end of the split frames, not at their beginning.
    EXPECT_EQ(count<StandSider>(), 0u);
    const int left = run.enemiesLeft;
    untilWalkingOn(s);
    ASSERT_EQ(count<StandSider>(), 2u);
    // Lanes are dealt out in shuffled order, so they are gathered in a set. Three different values
    // also prove that no two figures share a lane.
    std::set<float> targets{s->targetX};
    for (StandSider* clone : livingClones(s)) {
        // The copier's 600 hit points divided by 3 figures.
        EXPECT_EQ(clone->NPC::hp, 200.f);
        EXPECT_EQ(clone->getPosition(), Vec2(300, 890)) << "made at the copier's place";
        EXPECT_EQ(clone->style, s->style);
        EXPECT_EQ(clone->coinCount, 1u);
        EXPECT_FALSE(clone->countsAsEnemy);
        EXPECT_EQ(clone->enemyId, 41047);
        EXPECT_EQ(clone->weaponFactors, (std::array<float, 4>{1, 1, 1, 1}));
        EXPECT_EQ(clone->hpBar, nullptr);
        targets.insert(clone->targetX);
    }
    EXPECT_EQ(targets, (std::set<float>{180, 320, 460}));
    // Clones are registered and can be hit, though the enemy counter leaves them out.
    EXPECT_EQ(registered(), 3u);
    frames(120);
    for (StandSider* clone : livingClones(s)) {
        EXPECT_NEAR(clone->getPositionX(), clone->targetX, 1.f) << "slid to its lane";
        EXPECT_EQ(clone->getPositionY(), s->getPositionY());
    }
    EXPECT_NEAR(s->getPositionX(), s->targetX, 1.f);
    EXPECT_EQ(run.enemiesLeft, left);
}

TEST_F(Copiers, AKilledClonesSlotIsRefilledOnlyAtTheNextSplitAndALivingCloneIsOnlyMoved) {
    NpcStander* s = copier(320, 890, 3, 0, 900, 2000, 2000, 600);
    ASSERT_NE(s, nullptr);
    untilWalkingOn(s);
    StandSider* first = s->cloneAt(0);
    StandSider* second = s->cloneAt(1);
    ASSERT_TRUE(first && second);
    // The handle does not keep the clone alive and turns false once it is gone, where a plain
    // pointer would dangle.
    const engine::NodeHandle<StandSider> firstHandle(first);
    const int left = run.enemiesLeft;
    const int score = run.score;
    second->getHits(50, 1);
    // The whole hit is returned, not just the 200 hit points the clone had left.
    EXPECT_EQ(first->getHits(1000, 1), 1000);
    EXPECT_FALSE(s->cloneAlive[0]);
    EXPECT_EQ(run.score, score + 47) << "a clone scores as its copier";
    EXPECT_EQ(NPC::killed_id.back(), 41047);
    EXPECT_EQ(run.enemiesLeft, left) << "clones never change the count";
    // Leaves 600 - 150 = 450, so the next split deals out 450 / 3 = 150.
    s->getHits(150, 1);  // the copier at 450
    // Until the next split (after its 2 s walk) the slot stays empty.
    while (walkingOn(s)) {
        frame();
        EXPECT_EQ(s->cloneAt(0), nullptr);
    }
    ASSERT_TRUE(splitting(s));
    untilWalkingOn(s);
    StandSider* fresh = s->cloneAt(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(firstHandle) << "the killed clone is gone";
    EXPECT_EQ(fresh->NPC::hp, 150.f) << "a share of the copier's hit points now";
    EXPECT_EQ(fresh->getPosition(), s->getPosition());
    EXPECT_EQ(s->cloneAt(1), second) << "the living clone is kept";
    // Its own 200 less the hit of 50; a split does not heal it.
    EXPECT_EQ(second->NPC::hp, 150.f) << "with its own hit points";
    EXPECT_EQ(run.enemiesLeft, left);
}

TEST_F(Copiers, TheBarStandsOnTheWorldFollowsTheCopiersHeightAndShowsItAlone) {
    NpcStander* s = copier(200, 1000, 3, 60, 900, 2000, 2000, 600);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->hpBar, nullptr);
    EXPECT_EQ(s->hpBar->getParent(), world);
    EXPECT_EQ(s->hpBar->getLocalZOrder(), 3);
    // Before the first frame the bar waits at a fixed place, not yet above the copier at height
    // 1000.
    EXPECT_EQ(s->hpBar->getPosition(), Vec2(320, 1280));
    for (int i = 0; i < 200; ++i) {
        frame();
        // Only the height follows. The bar stays at 320 across, though the copier started at 200
        // and moves between lanes.
        EXPECT_EQ(s->hpBar->getPosition(), Vec2(320, s->getPositionY() + 118)) << "step " << i;
    }
    // The 200 frames carried the copier past its line at 900 and through a split, without which
    // the next check would have no clone to hit.
    ASSERT_FALSE(livingClones(s).empty());
    livingClones(s)[0]->getHits(50, 1);
    EXPECT_EQ(s->hpBar->getBar()->getScaleX(), 1.f) << "clones' hits do not show";
    s->getHits(60, 1);
    EXPECT_NEAR(s->hpBar->getBar()->getScaleX(), 0.9f, 1e-6f);
    // It leaves with the copier.
    s->removeFromParent();
    // The bar is the world's child, not the copier's, so it does not go with its owner by itself
    // and has to be taken off separately.
    for (engine::Node* child : world->getChildren()) EXPECT_EQ(dynamic_cast<NpcHPView*>(child), nullptr);

    // Without a world node, no bar; it fights all the same.
    NpcStander* bare = place(NpcStander::create(0, 600, 0, 40, 900, 2000, 2000, 3), 320, 800);
    ASSERT_NE(bare, nullptr);
    const engine::RefPtr<NpcStander> keep(bare);  // read after it has left
    bare->viewHP(nullptr);
    EXPECT_EQ(bare->hpBar, nullptr);
    EXPECT_EQ(bare->getHits(60, 1), 60);
    // At 800 it is already below its line of 900, so it splits straight away.
    frames(60);
    EXPECT_EQ(livingClones(bare).size(), 2u);
    bare->getHits(1000, 1);
    frames(120);
    EXPECT_EQ(count<NpcStander>(), 0u);
    EXPECT_TRUE(livingClones(bare).empty());
}

TEST_F(Copiers, ASplitNeedsMoreThanASecondMoreThanTheDrawnTimeAndAHeightOfOneHundredEighty) {
    // The wait is the drawn time but at least one second, and it must be exceeded: 64 steps of
    // 1/64 s are exactly 1 s, so the split comes at step 65; for 1500 ms, 96 steps are not enough
    // and 97 are. Height then decides. At 200 px/s 65 steps cost 203 px, which takes a copier from
    // 300 below 180, and 3 s at 128 px/s cost 384 of the 400.
    const struct {
        float walk;  // ms, both bounds
        float start, speed;
        int steps;  // of 1/64 s from walking on to the next split; 0: none
    } cases[] = {{0, 900, 0, 65}, {500, 900, 0, 65}, {1000, 900, 0, 65}, {1500, 900, 0, 97},
                 {0, 320, 64, 65}, {0, 300, 200, 0}, {3000, 400, 128, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walk << " ms from " << c.start << " at " << c.speed);
        // A line of 2000 lies above every start height, so the first split begins at once and the
        // count runs to the second.
        NpcStander* s = copier(320, c.start, 3, c.speed, 2000, c.walk, c.walk);
        ASSERT_NE(s, nullptr);
        // Uses the exact step from here on, so that no rounding remainder shifts the step at which
        // the wait is over.
        untilWalkingOn(s, kExact);
        ASSERT_TRUE(walkingOn(s));
        const float y0 = s->getPositionY();
        int steps = 0;
        while (walkingOn(s) && s->getParent() && steps < 1000) {
            frame(kExact);
            ++steps;
        }
        if (c.steps) {
            EXPECT_TRUE(splitting(s));
            EXPECT_EQ(steps, c.steps);
            EXPECT_GE(s->getPositionY(), 180);
        } else {
            EXPECT_FALSE(splitting(s)) << "from " << y0;
        }
        world->removeAllChildren();
    }
}

TEST_F(Copiers, TheCopiersDeathEndsEveryCloneWithoutScoreOrRecordEachWithItsCoin) {
    NpcStander* s = copier(320, 890, 5, 0, 900, 2000, 2000, 800);
    ASSERT_NE(s, nullptr);
    untilWalkingOn(s);
    ASSERT_EQ(livingClones(s).size(), 4u);
    const int left = run.enemiesLeft;
    const int score = run.score;
    const int coins = run.droppedCoins;
    EXPECT_EQ(s->getHits(1000, 1), 1000);
    EXPECT_EQ(run.score, score + 47);
    // One record for five figures: clones that end with their copier are neither recorded nor
    // scored, unlike a clone shot on its own.
    EXPECT_EQ(NPC::killed_id, std::vector<int>{41047});
    EXPECT_EQ(run.enemiesLeft, left - 1);
    EXPECT_EQ(registered(), 0u);
    EXPECT_TRUE(livingClones(s).empty());
    frames(150);
    // The copier's 20 coins and one for each of the four clones.
    EXPECT_EQ(run.droppedCoins, coins + 20 + 4);
    EXPECT_EQ(run.score, score + 47);
    EXPECT_EQ(count<StandSider>(), 0u);
    EXPECT_EQ(count<NpcStander>(), 0u);
    for (engine::Node* child : world->getChildren()) EXPECT_EQ(dynamic_cast<NpcHPView*>(child), nullptr);
}

TEST_F(Copiers, AnArrivalBelowMinusOneHundredEndsEveryCloneAndTakesTheDamageOnce) {
    const struct {
        float start;
        // The line is the height below which the first split begins. At -200 it lies below the
        // arrival height of -100.
        int line;
    } cases[] = {{400, 900}, {0, -200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case takes 40 hit points and drops coins, and the checks use absolute values such
        // as 100 - 40 = 60, so both start from new data.
        holdline_test::freshBattleDataGatesShut();
        NpcStander* s = copier(320, c.start, 3, 300, c.line, 0, 0, 600, 0, 40);
        ASSERT_NE(s, nullptr);
        // Two clones from a split before the line is passed.
        if (c.line > 0) {
            untilWalkingOn(s);
            ASSERT_EQ(livingClones(s).size(), 2u);
        }
        const int left = run.enemiesLeft;
        framesUntil([s] { return !s->isActive; }, 3000);
        ASSERT_FALSE(s->isActive);
        EXPECT_LT(s->getPositionY(), -100);
        EXPECT_EQ(run.hp, 60.f);
        EXPECT_EQ(run.enemiesLeft, left - 1);
        EXPECT_EQ(run.score, 0);
        EXPECT_TRUE(NPC::killed_id.empty());
        EXPECT_EQ(registered(), 0u);
        EXPECT_EQ(s->hpBar, nullptr);
        frames(150);
        EXPECT_EQ(count<NpcStander>(), 0u);
        EXPECT_EQ(count<StandSider>(), 0u);
        // The copier's own 20 coins are not dropped on arrival. Two are expected for the line at
        // -200 as well, so there too a pair of clones must have been made and ended.
        EXPECT_EQ(run.droppedCoins, 2) << "each ended clone drops its coin";
        // Read again after the clones are gone, as their end must not cost hit points of its own.
        EXPECT_EQ(run.hp, 60.f);
        world->removeAllChildren();
    }
}

TEST_F(Copiers, WithOneFigureItSplitsIntoNothingAndSlidesToTheMiddle) {
    for (int copies : {1, 0}) {
        SCOPED_TRACE(copies);
        NpcStander* s = copier(150, 890, copies, 0, 900, 2000, 2000);
        ASSERT_NE(s, nullptr);
        frames(2);
        ASSERT_TRUE(splitting(s));
        std::vector<std::string> shown;
        // The picture's name is compared before and after each frame, so one that stays up for
        // several frames is listed once.
        while (splitting(s)) {
            const std::string before = frameOf(s->bodySprite);
            frame();
            if (frameOf(s->bodySprite) != before) shown.push_back(frameOf(s->bodySprite));
        }
        ASSERT_EQ(shown.size(), 24u);
        EXPECT_EQ(shown.back(), "boss_shadow_0_shadow_23.png");
        EXPECT_EQ(count<StandSider>(), 0u);
        // The only lane is the middle one, so the shuffle has nothing to choose and the copier
        // slides from 150 to 320.
        EXPECT_EQ(s->targetX, 320.f);
        frames(120);
        EXPECT_NEAR(s->getPositionX(), 320.f, 1.f);
        s->removeFromParent();
    }
}

TEST_F(Copiers, TheCopiersBoxIsFiftyByNinetyTwoAndAClonesTheTitans) {
    NpcStander* s = copier(300, 890, 2, 0, 900, 2000, 2000);
    ASSERT_NE(s, nullptr);
    untilWalkingOn(s);
    StandSider* clone = s->cloneAt(0);
    ASSERT_NE(clone, nullptr);
    // The clone was made at the copier's place; giving both the same lane keeps them from sliding
    // apart before the boxes are measured.
    clone->targetX = 300;
    s->targetX = 300;
    frame();
    // The edges count as hits. The copier's box reaches 25 to either side and 92 up, the clone's
    // 36 to either side and 118 up.
    const struct {
        Vec2 offset;
        bool copierHit, cloneHit;
    } cases[] = {{{25, 92}, true, true},    {{0, 93}, false, true},   {{26, 10}, false, true},
                 {{36, 118}, false, true},  {{0, 119}, false, false}, {{37, 10}, false, false}};
    const Vec2 at = s->getPosition();
    NPC::RegistryLock lock;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(s->checkBullethit(at + c.offset), c.copierHit);
        // A clone's box is measured from its viewPosition(), the copier's above from its node
        // position.
        EXPECT_EQ(clone->checkBullethit(clone->viewPosition() + c.offset), c.cloneHit);
    }
}

TEST_F(Copiers, AnAbsurdCopyNumberIsHeldAtOneHundredFigures) {
    // Emptied first so that the single line expected below can only come from this creation.
    log.clear();
    // The largest int. Without the cap, lanes and slots would be laid out for two billion figures.
    NpcStander* s = copier(320, 1000, 2147483647);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->copyNumber, 100);
    EXPECT_EQ(s->lanes.size(), 100u);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
