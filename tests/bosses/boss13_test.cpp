// Boss 13's own, on the built package (what it shares with boss 9 is in
// boss9_test.cpp): three volleys of three swaying knives, the split into
// three, the boss 9 each of the three leaves behind, and the lethal split.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BossPictures.h"
#include "NinjaBossFixture.h"
#include "battle/BattleRunningData.h"

namespace {

using boss_test::NinjaBossFixture;
using Pair = SkeletalBoss::Pair;
constexpr float kDt = 1.f / 60;
constexpr float kOffGrid = 0.005f;  // a first step that keeps the clock off the volley times

class Boss13 : public NinjaBossFixture {
protected:
    // The boss 13s on the world other than b.
    std::vector<NpcBoss13*> othersThan(const NpcBoss13* b) const {
        // Keeps the order of the world's list, so the copies come in the order they were added.
        std::vector<NpcBoss13*> found;
        for (NpcBoss13* n : exactlyOnWorld<NpcBoss13>())
            if (n != b) found.push_back(n);
        return found;
    }
    std::vector<NpcBoss9*> boss9s() const { return exactlyOnWorld<NpcBoss9>(); }
};

TEST_F(Boss13, AThrowIsThreeVolleysOfThreeSwayingKnivesPointTwoSecondsApart) {
    Args a;
    // With these values activeAttack chooses the throw.
    a.attackType = {10, 0};
    NpcBoss13* b = make<NpcBoss13>(250, 700, a);
    ASSERT_NE(b, nullptr);
    b->activeAttack();
    EXPECT_FLOAT_EQ(b->skeleton->getTimeScale(), 3.666667f);
    // 0.2 s is exactly twelve frames, so rounding could put a volley on either side of it. Shifted
    // by 0.005, frame twelve falls at 0.205, clearly past the time.
    frame(kOffGrid);
    std::vector<float> volleyAt;
    size_t seen = 0;
    for (int i = 0; i < 120 && throwing(b); ++i) {
        const float before = b->stateTimer;
        frame();
        const std::vector<NpcBoss13Knife*> knives = exactlyOnWorld<NpcBoss13Knife>();
        // Also fails if a knife leaves the world during the throw, which would upset the indexing
        // by `seen` below.
        ASSERT_TRUE(knives.size() == seen || knives.size() == seen + 3) << "three at once";
        if (knives.size() == seen) continue;
        volleyAt.push_back(before + kDt);
        const float offsets[] = {-96, 0, 96};
        for (size_t j = 0; j < 3; ++j) {
            // New knives stand at the end of the list, so `seen`, the count before this frame, is
            // the index of the volley's first.
            NpcBoss13Knife* k = knives[seen + j];
            EXPECT_EQ(k->swayOffset, offsets[j]) << "in this order";
            // All three start from the boss's own x; the offset only says how far each will swing
            // from it.
            EXPECT_EQ(k->originX, 250.f);
            EXPECT_EQ(k->enemyId, 92131);
            EXPECT_EQ(k->weaponFactors, a.childWeapon);
            EXPECT_EQ(k->hp, 20.f);
            EXPECT_EQ(k->damage, 3.f);
            EXPECT_FALSE(k->countsAsEnemy);
            EXPECT_EQ(k->getLocalZOrder(), b->getLocalZOrder());
            EXPECT_EQ(k->bodySprite->getSpriteFrame(), NpcBoss13Knife::_frame_body.get());
        }
        seen = knives.size();
    }
    ASSERT_EQ(volleyAt.size(), 3u);
    for (size_t i = 0; i < volleyAt.size(); ++i) {
        // Together the two bounds say that the volley came on the first frame past its time: 0.205
        // is over 0.2 and the frame before, at 0.188, is not.
        EXPECT_GT(volleyAt[i], 0.2f * static_cast<float>(i + 1)) << i;
        EXPECT_LT(volleyAt[i] - kDt, 0.2f * static_cast<float>(i + 1)) << i;
    }
    EXPECT_TRUE(wandering(b)) << "the wander resumes with the third";
    // The last volley: the middle knife falls straight, the side ones swing
    // out mirror-wise, widest 0.26 s after the throw, without spinning.
    const std::vector<NpcBoss13Knife*> knives = exactlyOnWorld<NpcBoss13Knife>();
    // The third volley holds indices 6 to 8, in the offset order -96, 0, 96 checked above.
    NpcBoss13Knife *left = knives[6], *middle = knives[7], *right = knives[8];
    float widest = 0, widestAt = 0;
    // Thirty frames are 0.5 s, just short of the pi / 6 = 0.52 s after which a side knife would be
    // back at the middle.
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_EQ(middle->getPositionX(), 250.f);
        EXPECT_FLOAT_EQ(left->getPositionX() - 250, -(right->getPositionX() - 250));
        EXPECT_NEAR(right->getPositionX(), 250 + 96 * std::sin(6 * right->swayTime), 1e-3f);
        EXPECT_EQ(right->bodySprite->getRotation(), 0.f);
        if (right->getPositionX() - 250 > widest) {
            widest = right->getPositionX() - 250;
            widestAt = right->swayTime;
        }
    }
    EXPECT_NEAR(widest, 96, 0.1f);
    // The sine of 6t peaks at t = pi / 12, about 0.262 s. The peak falls between two frames, so
    // one frame of tolerance is allowed.
    EXPECT_NEAR(widestAt, 0.26f, kDt);
    EXPECT_NEAR(middle->getPositionY(), right->getPositionY(), 1e-3f) << "all fall at one speed";
}

TEST_F(Boss13, TheWavesBossSplitsBelowAThirdIntoThreeBoss13sOfThatThird) {
    NpcBoss13* b = waveBoss<NpcBoss13>();
    ASSERT_NE(b, nullptr);
    // A third of the boss's 900 is 300, and this hit leaves exactly that. The next one leaves 299,
    // which splits it and sets the boss to 300 of 300.
    hit(b, 600);
    EXPECT_TRUE(othersThan(b).empty()) << "a third is not below a third";
    hit(b, 1);
    const std::vector<NpcBoss13*> copies = othersThan(b);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(b->hp, 300.f);
    EXPECT_EQ(b->maxHp, 300.f);
    EXPECT_FALSE(b->splitPending);
    EXPECT_TRUE(b->countsAsEnemy);
    for (const NpcBoss13* c : copies) {
        expectLeftBy(c, b);
        // Not set yet, because a boss 13 gets this mark when it leaves its boss 9, as the next
        // test shows.
        EXPECT_FALSE(c->copySpawned);
    }
    EXPECT_TRUE(boss9s().empty()) << "a hit that splits leaves no boss 9";
    // Leaves 50, which is below a third of the new maximum of 300 as well, and still there is no
    // second split.
    hit(b, 250);
    EXPECT_EQ(othersThan(b).size(), 2u) << "once";
}

TEST_F(Boss13, EachOfTheThreeLeavesOneBoss9WhenKilledSixKillsAnd180CoinsOnlyTheWavesBossCounting) {
    NpcBoss13* b = waveBoss<NpcBoss13>();
    ASSERT_NE(b, nullptr);
    const int left = BattleRunningData::data.enemiesLeft;
    // Leaves 200 of 900, so the boss splits and all three stand at 300, the damage that kills each
    // of them below.
    hit(b, 700);
    std::vector<NpcBoss13*> three = othersThan(b);
    ASSERT_EQ(three.size(), 2u);
    // The wave's own boss goes last, so the two copies die before it.
    three.push_back(b);
    for (size_t i = 0; i < three.size(); ++i) {
        SCOPED_TRACE(i);
        // The three are set apart at 200, 300 and 400 so that they do not share one place.
        three[i]->setPositionX(200.f + 100.f * static_cast<float>(i));
        hit(three[i], 300);
        ASSERT_TRUE(three[i]->isKilled);
        ASSERT_EQ(boss9s().size(), i + 1);
        EXPECT_TRUE(three[i]->copySpawned);
        expectLeftBy(boss9s().back(), three[i]);
        EXPECT_EQ(boss9s().back()->enemyId, 92090);
        hit(three[i], 300);  // a late hit on the dying boss leaves no second one
        EXPECT_EQ(boss9s().size(), i + 1);
    }
    EXPECT_EQ(BattleRunningData::data.enemiesLeft, left - 1) << "only the wave's boss counts";
    // boss9s() returns a list of its own, so the loop does not depend on what the kills do to the
    // world's children.
    for (NpcBoss9* n : boss9s()) hit(n, 300);
    EXPECT_EQ(BattleRunningData::data.enemiesLeft, left - 1);
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{92130, 92130, 92130, 92090, 92090, 92090}));
    EXPECT_EQ(BattleRunningData::data.score, 3 * boss_test::kBoss13Point + 3 * boss_test::kBoss9Point);
    frames(140);
    // Six deaths at 30 coins each. The coins fall some time after the death, so 140 frames, about
    // 2.3 s, are let pass first.
    EXPECT_EQ(BattleRunningData::data.droppedCoins, 180);
    frames(40);
    EXPECT_TRUE(exactlyOnWorld<NpcBoss13>().empty());
    EXPECT_TRUE(boss9s().empty());
    // The dead must leave the NPC registry as well as the world.
    EXPECT_EQ(registered(), 0u);
}

TEST_F(Boss13, ALethalSplittingHitMakesTheCopiesWhileTheBossDiesAndLeavesNoBoss9) {
    NpcBoss13* b = waveBoss<NpcBoss13>();
    ASSERT_NE(b, nullptr);
    // More than the full 900, so one hit both crosses the third and kills.
    hit(b, 1000);
    EXPECT_TRUE(b->isKilled);
    const std::vector<NpcBoss13*> copies = othersThan(b);
    ASSERT_EQ(copies.size(), 2u);
    for (const NpcBoss13* c : copies) expectLeftBy(c, b);
    // A second hit on the dying boss must not make it leave a boss 9 either.
    hit(b, 1000);
    frames(180);
    EXPECT_TRUE(boss9s().empty());
    EXPECT_EQ(exactlyOnWorld<NpcBoss13>().size(), 2u) << "the copies stay, the boss has gone";
    // The boss is listed once despite the two hits, and the copies are not among the killed.
    EXPECT_EQ(NPC::killed_id, std::vector<int>{92130});
}

// The same fixture wrapped in BossPictures, for checks on what is really drawn.
class Boss13Pictures : public boss_test::BossPictures<NinjaBossFixture> {};

TEST_F(Boss13Pictures, AThrowOfThreeVolleysOfSwayingKnives) {
    Args a;
    a.attackType = {10, 0};
    NpcBoss13* b = NpcBoss13::create(a.hp, a.damage, a.childDamage, a.speed, &a.actionTime0, &a.actionTime1,
                                     &a.actionTime2, a.childHp, a.blockDamage, &a.childWeapon, &a.attackType, false);
    ASSERT_NE(b, nullptr);
    show(b, 320, 860);
    b->activeAttack();
    // Fifty frames are about 0.83 s, past the third volley at 0.6 s, so all nine knives are out.
    // No shift off the volley times is needed, since only their number counts here.
    frames(50);
    size_t knives = 0;
    NpcBoss13Knife* side = nullptr;
    for (engine::Node* n : field->getChildren())
        if (auto* k = dynamic_cast<NpcBoss13Knife*>(n)) {
            ++knives;
            // Takes the first knife found that swings to the right; one that falls straight has
            // the offset 0.
            if (k->swayOffset > 0 && !side) side = k;
        }
    EXPECT_EQ(knives, 9u);
    ASSERT_NE(side, nullptr);
    // Looks at the pixel 64 above the knife's origin, where something other than the background
    // must have been drawn.
    EXPECT_FALSE(background(static_cast<int>(side->getPositionX()), static_cast<int>(side->getPositionY()) + 64))
        << "a side knife shows";
    save("boss13_knife_throw.png");
}

}  // namespace
