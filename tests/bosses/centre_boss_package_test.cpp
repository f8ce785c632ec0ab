// The sample levels of bosses 2, 3, 4 and 12, read as a battle reads them,
// and pictures for a person to look at, drawn from the built package: boss
// 2 landed with its orbs falling, boss 3 among its minions and stones, boss
// 4 stunned, boss 12 half risen from its hole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossPictures.h"
#include "CentreBossFixture.h"
#include "battle/EnemyBoss12.h"
#include "battle/EnemyBoss2.h"
#include "battle/EnemyBoss3.h"
#include "battle/EnemyBoss4.h"

namespace {

using boss_test::CentreBossFixture;

// Each row names a level, the static skeleton data of its boss and a check on the wave and the NPC
// that the level brings; the fixture's helper takes the whole table together with
// removeCentreBosses. A new boss in this group needs a row here.
TEST_F(CentreBossFixture, EachSampleBossLevelBringsItsBossWithItsValues) {
    const std::vector<boss_test::SampleBossLevel> cases = {
        {"boss_2", &NpcBoss2::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             // ASSERT returns from the enclosing function, which is the lambda here, so a wrong
             // type ends this boss's check before b is dereferenced but does not leave the test
             // body.
             ASSERT_NE(dynamic_cast<EnemyBoss2*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss2*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 12000.f);
             EXPECT_EQ(b->orbHp, 60.f);
             // The two entries lie on either side of a change of value: index 4 still holds 0 and
             // index 5 already holds 1. A table filled one place too far or too short fails one of
             // the two lines.
             EXPECT_EQ(b->actionTable[4], 0);
             EXPECT_EQ(b->actionTable[5], 1);
         }},
        {"boss_3", &NpcBoss3::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss3*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss3*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->childHp, 150.f);
             EXPECT_EQ(b->moveSpeed, 60.f);
             // In row 1 the value changes between index 2 and index 3, so both sides of that step
             // are checked.
             EXPECT_EQ(b->actionTable[1][2], 0);
             EXPECT_EQ(b->actionTable[1][3], 1);
             // The minions have skeleton data of their own, apart from the boss's. It must be
             // there and be real art, and the null check comes first because the next line reads
             // through the pointer.
             ASSERT_NE(NpcBoss3Child::_skeletonData, nullptr);
             EXPECT_FALSE(NpcBoss3Child::_skeletonData->isPlaceholder());
         }},
        {"boss_4", &NpcBoss4::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss4*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss4*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 3000.f);
             EXPECT_EQ(b->score, 1000u);
         }},
        {"boss_12", &NpcBoss12::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss12*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss12*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->dizzyDamage, 3000.f);
             EXPECT_EQ(b->dizzyTime, 3.f);
             EXPECT_EQ(b->childHp, 60.f);
         }},
    };
    expectSampleLevels(cases, &removeCentreBosses);
}

using CentreBossPictures = boss_test::BossPictures<CentreBossFixture>;

TEST_F(CentreBossPictures, BossTwoLandedWithItsOrbsFalling) {
    // One pair serves for all three action times. The attacks in this picture are started by the
    // direct calls below, so the frame counts can be planned around them.
    const SkeletalBoss::Pair times{100000, 100000}, attackType{5, 0};
    NpcBoss2* b = show(NpcBoss2::create(1000, 15, 0, &times, &times, &times, &attackType, 60), 320, 1140);
    ASSERT_NE(b, nullptr);
    // The wait ends on the boss's own landed flag, with 60 as the limit. The lambda copies only
    // the pointer, so it reads the live boss at each test.
    framesUntil([b] { return b->landed; }, 60);
    frames(20);
    b->activeAttack2();
    frames(50);
    b->activeAttack();
    frames(45);
    b->getHits(300, 1);
    frames(10);
    size_t orbs = 0;
    // dynamic_cast gives null for any other kind of node, which then adds 0. The count is exact,
    // so a changed wait above that lets an orb leave or another appear breaks it.
    for (engine::Node* n : field->getChildren()) orbs += dynamic_cast<NpcBoss2Child*>(n) ? 1 : 0;
    EXPECT_EQ(orbs, 3u);
    // The boss was shown at y 1140, but the point looked at is fixed at y 765. It is covered only
    // once the boss has come down.
    EXPECT_FALSE(background(320, 640 + 125)) << "the boss stands there";
    save("boss2_orbs.png");
}

TEST_F(CentreBossPictures, BossThreeAmongItsMinionsAndTheirStones) {
    const SkeletalBoss::Pair times{100000, 100000}, attackType{0, 0};
    NpcBoss3* b = show(NpcBoss3::create(1000, 12, 120, &times, &times, &times, &attackType, &attackType,
                                        &attackType, 40),
                       320, 700);
    ASSERT_NE(b, nullptr);
    frames(60);
    // Both attacks start before the next frame, so the minions and their stones share the same 150
    // frames, 2.5 s at 60 frames a second.
    b->attack0();
    b->attack1();
    frames(150);
    size_t minions = 0, stones = 0;
    for (engine::Node* n : field->getChildren()) {
        minions += dynamic_cast<NpcBoss3Child*>(n) ? 1 : 0;
        stones += dynamic_cast<NpcBoss3ChildStone*>(n) ? 1 : 0;
    }
    // Exactly kPlaces minions must stand on the field, so a missing or doubled one fails. The
    // stones need only be present, as their number depends on the moment.
    EXPECT_EQ(minions, NpcBoss3::kPlaces);
    EXPECT_GT(stones, 0u);
    // The height comes from the boss's present position, not from the 700 it was shown at, so the
    // check holds if it has moved.
    EXPECT_FALSE(background(320, static_cast<int>(b->getPositionY()) + 60));
    save("boss3_minions_stones.png");
}

TEST_F(CentreBossPictures, BossFourStunnedAfterABrokenRam) {
    const SkeletalBoss::Pair times{100000, 100000}, attackType{10, 0};
    NpcBoss4* b = show(NpcBoss4::create(3000, 20, 120, &times, &times, &times, &attackType, 0), 320, 500);
    ASSERT_NE(b, nullptr);
    frames(20);
    b->activeAttack();
    // The hit follows the attack with no frame between, and the stun must then begin within the 40
    // frames of the wait.
    b->getHits(100, 1);
    framesUntil([b] { return b->vulnerable; }, 40);
    // The wait can also run out, so the flag is asserted before the steps that only make sense in
    // the stun.
    ASSERT_TRUE(b->vulnerable);
    b->getHits(600, 1);  // the full damage in the stun
    frames(40);
    // The stun must outlast both the second hit and 40 more frames. Even taken in full, the hits
    // come to 100 + 600 = 700 of the 3000 given to create.
    EXPECT_TRUE(b->vulnerable);
    EXPECT_FALSE(background(320, static_cast<int>(b->getPositionY()) + 120));
    save("boss4_stun.png");
}

TEST_F(CentreBossPictures, BossTwelveHalfRisenCutAtTheGroundLine) {
    const SkeletalBoss::Pair times{100000, 100000};
    const NpcBoss12::Factors factors{1, 1, 1, 1};
    NpcBoss12* b = show(NpcBoss12::create(1000, 14, &times, &times, &times, 30, &factors, 3000, 3), 320, 1140);
    ASSERT_NE(b, nullptr);
    // Both conditions are needed: the name alone would be true from the first moment of the rise,
    // when little of the boss shows. The limit of 300 frames is 5 s.
    framesUntil([b] { return b->skeleton->getCurrentAnimation(0) == "up" && b->skeleton->getTrackTime(0) >= 0.4f; },
                300);
    ASSERT_EQ(b->skeleton->getCurrentAnimation(0), "up");
    // The node's position marks the ground line. The two points lie 10 above and 10 below it, so a
    // boss drawn without the cut would cover the lower one and fail.
    const int x = static_cast<int>(b->getPositionX()), ground = static_cast<int>(b->getPositionY());
    EXPECT_FALSE(background(x, ground + 10)) << "the risen half shows";
    EXPECT_TRUE(background(x, ground - 10)) << "nothing of it below the ground line";
    save("boss12_half_risen.png");
}

}  // namespace
