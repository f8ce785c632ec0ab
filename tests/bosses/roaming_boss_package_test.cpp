// The sample levels of bosses 5, 6 and 17, read as a battle reads them, and
// pictures for a person to look at, drawn from the built package: boss 5's
// brood scattering, boss 6's open ring, boss 17 in its clouds with a volley.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossPictures.h"
#include "RoamingBossFixture.h"
#include "battle/EnemyBoss17.h"
#include "battle/EnemyBoss5.h"
#include "battle/EnemyBoss6.h"

namespace {

using boss_test::RoamingBossFixture;

// The table goes to the shared helper with removeRoamingBosses as its clean-up function. Each
// check first proves the types of the wave and the boss, then compares numbers that the level's
// data must have set.
TEST_F(RoamingBossFixture, EachSampleBossLevelBringsItsBossWithItsValues) {
    const std::vector<boss_test::SampleBossLevel> cases = {
        {"boss_5", &NpcBoss5::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss5*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss5*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 14000.f);
             EXPECT_EQ(b->childNumber, 8);
             EXPECT_EQ(b->blockDamage, 1500.f);
             // The value changes from 0 to 1 between these two neighbours, so a table filled one
             // place off fails here.
             EXPECT_EQ(b->actionTable[4], 0);
             EXPECT_EQ(b->actionTable[5], 1);
             // The brood is drawn from separate skeleton data, which has to be loaded with the
             // boss and must not be the placeholder. The order matters: the second line
             // dereferences what the first has checked.
             ASSERT_NE(NpcBoss5Child::_skeletonData, nullptr);
             EXPECT_FALSE(NpcBoss5Child::_skeletonData->isPlaceholder());
         }},
        {"boss_6", &NpcBoss6::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss6*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss6*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 15000.f);
             EXPECT_EQ(b->childHp, 50.f);
             EXPECT_EQ(b->defenceTimes[2], (SkeletalBoss::Pair{2000, 4000}));
         }},
        {"boss_17", &NpcBoss17::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss17*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss17*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 16000.f);
             // The outer parentheses keep the commas of the array type and its values from
             // splitting the macro's arguments.
             EXPECT_EQ(b->shotIntervals, (std::array<float, 3>{3.f, 3.f, 2.f}));
             EXPECT_TRUE(b->countsAsEnemy);
         }},
    };
    expectSampleLevels(cases, &removeRoamingBosses);
}

using RoamingBossPictures = boss_test::BossPictures<RoamingBossFixture>;

TEST_F(RoamingBossPictures, BossFiveWithItsBroodScattering) {
    const SkeletalBoss::Pair times{100000, 100000}, attackType{0, 0};
    NpcBoss5* b = show(NpcBoss5::create(1000, 25, 0, 30, &times, &times, &times, &attackType, 8, 100, 4, 200), 320, 640);
    ASSERT_NE(b, nullptr);
    frames(10);
    // The birth is triggered directly, then 50 frames, about 0.83 s, let the young spread out
    // before they are counted.
    b->activeBorn();
    frames(50);
    size_t children = 0;
    for (engine::Node* n : field->getChildren()) children += dynamic_cast<NpcBoss5Child*>(n) ? 1 : 0;
    // At least 6, not an exact number, so the check does not depend on how far the birth has got
    // at this frame.
    EXPECT_GE(children, 6u);
    EXPECT_FALSE(background(320, 640 + 200)) << "the boss stands there";
    save("boss5_brood.png");
}

TEST_F(RoamingBossPictures, BossSixWithAnOpenRing) {
    const SkeletalBoss::Pair times{100000, 100000};
    const NpcBoss6::Factors factors{1, 1, 1, 1};
    // The same pair fills all seven time arguments, so their order does not matter in this test.
    NpcBoss6* b = show(NpcBoss6::create(1000, 30, 0, 20, 3, &factors, &times, &times, &times, &times, &times, &times,
                                        &times, 0),
                       320, 640);
    ASSERT_NE(b, nullptr);
    frames(10);
    b->activeAttack();
    frames(40);
    size_t balls = 0;
    for (engine::Node* n : field->getChildren()) balls += dynamic_cast<NpcBoss6Egg*>(n) ? 1 : 0;
    // The ring is counted exactly: a ball lost, hit away or made twice changes the 12. The 40
    // frames above must therefore end while the whole ring is still on the field.
    EXPECT_EQ(balls, 12u);
    EXPECT_FALSE(background(320, 640 + 150));
    save("boss6_ring.png");
}

TEST_F(RoamingBossPictures, BossSeventeenInItsCloudsWithAVolley) {
    // Both values are 0 here, unlike the long pairs of the other pictures. The test starts no
    // attack itself, and the boss has to fire on its own while the frames run.
    const SkeletalBoss::Pair times{0, 0};
    const NpcBoss17::Factors factors{1, 1, 1, 1};
    NpcBoss17* b = show(NpcBoss17::create(1000, 6, 0, 0, &times, &times, &times, 100, 1.5f, 100, 15, &factors), 320, 800);
    ASSERT_NE(b, nullptr);
    // In these 110 frames, about 1.83 s, the clouds must gather and one volley must leave.
    frames(60 + 50);
    size_t clouds = 0, bullets = 0;
    for (engine::Node* n : field->getChildren()) {
        clouds += dynamic_cast<Boss17Smoke*>(n) ? 1 : 0;
        bullets += dynamic_cast<NpcBoss17Bullet*>(n) ? 1 : 0;
    }
    // The clouds need only be many, but the bullets must be exactly one volley of 3. A longer wait
    // that lets a second volley out would break the second check.
    EXPECT_GT(clouds, 40u);
    EXPECT_EQ(bullets, 3u);
    save("boss17_smoke_volley.png");
}

}  // namespace
