// The sample levels of bosses 16, 20 and 18, read as a battle reads them,
// and pictures for a person to look at, drawn from the built package:
// boss 16 faded out among its flyers, boss 20 in its dive, boss 18 in its
// barrage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossPictures.h"
#include "RangedBossFixture.h"
#include "battle/EnemyBoss16.h"
#include "battle/EnemyBoss18.h"
#include "battle/EnemyBoss20.h"

namespace {

using boss_test::RangedBossFixture;

// Besides the values on each boss, the checks look at static members such as _frame_body, which
// belong to the class and are shared by all its objects. They must be filled by the time the level
// has brought its boss.
TEST_F(RangedBossFixture, EachSampleBossLevelBringsItsBossWithItsValues) {
    const std::vector<boss_test::SampleBossLevel> cases = {
        {"boss_16", &NpcBoss16::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss16*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss16*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 26000.f);
             // The parentheses around the braced value are needed, because the preprocessor would
             // take its commas as separators between macro arguments. The third value is written
             // as a division, 60 / 90 or about 0.667, since the comparison is exact and a rounded
             // literal would not match.
             EXPECT_EQ(b->shotIntervals, (NpcBoss16::Intervals{1.f, 1.f, 60.f / 90}));
             EXPECT_EQ(b->childNumber, 6);
             EXPECT_EQ(b->phaseActionTimes[1], (SkeletalBoss::Pair{2000, 3000}));
             EXPECT_TRUE(b->countsAsEnemy);
             EXPECT_NE(NpcBoss16Fly::_frame_body[1].get(), nullptr);
             EXPECT_NE(NpcBoss16Bullet::_frame_body.get(), nullptr);
         }},
        {"boss_20", &NpcBoss20::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss20*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss20*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 30000.f);
             EXPECT_EQ(b->healHp, 500.f);
             EXPECT_EQ(b->childNumber, 8);
             EXPECT_TRUE(b->countsAsEnemy);
             EXPECT_NE(NpcBoss20Fly::_frame_body[1].get(), nullptr);
         }},
        {"boss_18", &NpcBoss18::_skeletonData,
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss18*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss18*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 28000.f);
             // Index 1 and index 2 are checked with different pairs, so intervals stored in the
             // wrong order show up. The second pair works out at about 0.667 and 0.15.
             EXPECT_EQ(b->shotIntervals[1], (NpcBoss18::Intervals{1.f, 0.2f}));
             EXPECT_EQ(b->shotIntervals[2], (NpcBoss18::Intervals{60.f / 90, 60.f / 400}));
             EXPECT_TRUE(b->countsAsEnemy);
             EXPECT_NE(NpcBoss18::_fire_effect.get(), nullptr);
             EXPECT_FALSE(NpcBoss18::_fire_effect->getFrames().empty());
         }},
    };
    expectSampleLevels(cases, &removeRangedBosses);
}

using RangedBossPictures = boss_test::BossPictures<RangedBossFixture>;

TEST_F(RangedBossPictures, BossSixteenFadedOutAmongItsFlyers) {
    const SkeletalBoss::Pair times{100000, 100000};
    const NpcBoss16::Intervals intervals{100, 0.3f, 0.3f};
    const NpcBoss16::Factors factors{1, 1, 1, 1};
    NpcBoss16* b = show(NpcBoss16::create(1000, 5, 0, &times, &times, &times, &intervals, 20, 240, &factors, 3, 8),
                        320, 700);
    ASSERT_NE(b, nullptr);
    frames(60);
    // The attack is started by hand, and 120 frames, or 2 s, then pass for the boss to fade and
    // its flyers to come out.
    b->activeAttack();
    frames(120);
    size_t flyers = 0;
    for (engine::Node* n : field->getChildren()) flyers += dynamic_cast<NpcBoss16Fly*>(n) ? 1 : 0;
    // A lower bound, so the picture does not hang on the exact number of flyers in the air at this
    // frame.
    EXPECT_GE(flyers, 4u);
    // The reverse of the usual check: the scene itself must show 90 above the spot where the boss
    // was placed. A flyer crossing that very point would fail it too, so a change of timing can
    // matter here.
    EXPECT_TRUE(background(320, 700 + 90)) << "the boss is out of sight";
    save("boss16_faded_flyers.png");
}

TEST_F(RangedBossPictures, BossTwentyInItsDive) {
    const SkeletalBoss::Pair times{100000, 100000};
    // NpcBoss20::create takes the interval and factor types of boss 16, so a change to those types
    // reaches both bosses.
    const NpcBoss16::Intervals intervals{100, 100, 100};
    const NpcBoss16::Factors factors{1, 1, 1, 1};
    NpcBoss20* b = show(NpcBoss20::create(1000, 5, 0, &times, &times, &times, &intervals, 20, 320, &factors, 3, 6, 200),
                        480, 900);
    ASSERT_NE(b, nullptr);
    frames(10);
    b->activeAttack2();
    // The dive lasts 24 frames at 60 a second. A wait of that length or more would miss the
    // movement the picture is meant to catch.
    frames(18);  // 0.3 s of the 0.4 s dive
    // Shown at y 900, the boss must have dropped more than 400 in these 18 frames. The next check
    // reads both coordinates from the node, since the dive may also carry it sideways from x 480.
    EXPECT_LT(b->getPositionY(), 500.f);
    EXPECT_FALSE(background(static_cast<int>(b->getPositionX()), static_cast<int>(b->getPositionY()) + 200))
        << "the boss is drawn there";
    save("boss20_dive.png");
}

TEST_F(RangedBossPictures, BossEighteenInItsBarrage) {
    const SkeletalBoss::Pair times{100000, 100000};
    // The first of the three interval arguments gets the quiet pair and the other two the barrage.
    // Its 0.1 is 6 frames, against 6000 for a value of 100.
    const NpcBoss18::Intervals quiet{100, 100}, barrage{100, 0.1f};
    NpcBoss18* b = show(NpcBoss18::create(1000, 4, 0, 0, &times, &times, &times, &quiet, &barrage, &barrage), 320, 800);
    ASSERT_NE(b, nullptr);
    frames(10);
    b->activeAttack();
    // The 100 frames are about 1.67 s, long enough for many shots at the short interval.
    frames(60 + 40);
    size_t bullets = 0, flashes = 0;
    for (engine::Node* n : field->getChildren()) {
        bullets += dynamic_cast<NpcBoss18Bullet*>(n) ? 1 : 0;
        // The flashes are plain sprites with no class of their own, so the exact type is compared.
        // A dynamic_cast to Sprite would also count every node of a class derived from it.
        flashes += typeid(*n) == typeid(engine::Sprite) ? 1 : 0;
    }
    // Both counts are lower bounds, because bullets and flashes come and go while the barrage
    // runs.
    EXPECT_GE(bullets, 12u);
    EXPECT_GE(flashes, 4u);
    EXPECT_FALSE(background(320, 800 + 60)) << "the boss stands there";
    save("boss18_barrage.png");
}

}  // namespace
