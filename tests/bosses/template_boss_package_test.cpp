// The sample levels of bosses 11, 21, 14 and 15 and the "boss14" waves of
// the campaign, read as a battle reads them; the frames their art is boxed
// in; and pictures for a person to look at, drawn from the built package:
// boss 11 guarded and open, boss 21 guarded, boss 14 splitting, boss 15 in
// its arm attack.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "BossPictures.h"
#include "TemplateBossFixture.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBoss11.h"
#include "battle/EnemyBoss14.h"
#include "battle/EnemyBoss15.h"
#include "battle/EnemyBoss21.h"

namespace {

using boss_test::TemplateBossFixture;

// Finds the first wave in the running battle that is a W or derived from it, or returns null when
// there is none. It returns the base type so that each instance has the same signature and can be
// stored in the level table as a plain function. A level may hold other waves next to the boss's,
// so the type and not the position in the list decides.
template <class W>
EnemyWave* waveOfType() {
    for (EnemyWave* w : EnemyWave::currentBattleList)
        if (auto* found = dynamic_cast<W*>(w)) return found;
    return nullptr;
}

// Bosses 11 and 21 share these values and differ here only in the number of escorts. The cast
// accepts both, because NpcBoss21 derives from NpcBoss11; the callers therefore check the exact
// type first.
void expectFortress(NPC* npc, int escorts) {
    auto* b = dynamic_cast<NpcBoss11*>(npc);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->maxHp, 20000.f);
    EXPECT_EQ(b->moveSpeed, 60.f);
    EXPECT_EQ(b->phaseActionTimes[2], (SkeletalBoss::Pair{1500, 2500}));
    // Asserted, not expected, because the lines after it read escorts[0], which an empty list does
    // not have.
    ASSERT_EQ(b->escorts.size(), static_cast<size_t>(escorts));
    EXPECT_EQ(b->escorts[0]->hp, 3000.f);
    EXPECT_EQ(b->escorts[0]->damage, 1.f);
    EXPECT_EQ(b->escorts[0]->childActionTime, (SkeletalBoss::Pair{1000, 2000}));
}

// Each row adds a third entry, the function that finds the boss's wave, so the checks themselves
// need only the NPC. The table mixes sample levels with two campaign levels that use the same boss
// 14 classes with other numbers.
TEST_F(TemplateBossFixture, EachSampleLevelBringsItsBossWithItsValues) {
    expectLevelBosses({
        {"boss_11",
         [](EnemyWave*, NPC* npc) {
             // typeid compares the exact class. A dynamic_cast would let a boss 21 pass as a boss
             // 11, and only the escort count would then give it away.
             ASSERT_EQ(typeid(*npc), typeid(NpcBoss11));
             expectFortress(npc, 4);
         },
         waveOfType<EnemyBoss11>},
        {"boss_21",
         [](EnemyWave*, NPC* npc) {
             ASSERT_EQ(typeid(*npc), typeid(NpcBoss21));
             expectFortress(npc, 8);
         },
         waveOfType<EnemyBoss21>},
        {"boss_14",
         [](EnemyWave*, NPC* npc) {
             auto* b = dynamic_cast<NpcBoss14*>(npc);
             ASSERT_NE(b, nullptr);
             // This level brings the ball at size level 2, while level_1_5 below brings it at 0.
             // The two rows together show that the size is read from the level and is not a fixed
             // default.
             EXPECT_EQ(b->sizeLevel, 2);
             EXPECT_EQ(b->maxHp, 20000.f);
             EXPECT_TRUE(b->countsAsEnemy);
         },
         waveOfType<EnemyBoss14>},
        {"boss_15",
         [](EnemyWave*, NPC* npc) {
             auto* b = dynamic_cast<NpcBoss15*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 20000.f);
             // The parentheses shield the commas from the macro. The second value is 60 / 90,
             // about 0.667, left as a division so that the exact comparison holds.
             EXPECT_EQ(b->shootIntervals[2], (std::array<float, 2>{1.5f, 60.f / 90}));
             EXPECT_TRUE(b->countsAsEnemy);
         },
         waveOfType<EnemyBoss15>},
        {"level_1_5",
         [](EnemyWave*, NPC* npc) {
             auto* b = dynamic_cast<NpcBoss14*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->sizeLevel, 0) << "Skin 0: the small ball";
             EXPECT_EQ(b->maxHp, 12000.f);
             EXPECT_EQ(b->attackDamage, 50.f);
             EXPECT_EQ(b->moveSpeed, 30.f);
             // Index 0 and index 2 hold different ranges, so phases stored in the wrong order
             // would fail.
             EXPECT_EQ(b->phaseActionTimes[0], (SkeletalBoss::Pair{2000, 4000}));
             EXPECT_EQ(b->phaseActionTimes[2], (SkeletalBoss::Pair{4000, 6000}));
         },
         waveOfType<EnemyBoss14>},
        {"level_1_e1",
         [](EnemyWave*, NPC* npc) {
             auto* b = dynamic_cast<NpcBoss14*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 15000.f);
             EXPECT_EQ(b->attackDamage, 60.f);
             EXPECT_EQ(b->phaseActionTimes[1], (SkeletalBoss::Pair{3000, 5000}));
         },
         waveOfType<EnemyBoss14>},
    });
}

// The columns are the full frame, the box's corner and the box's size. Paired pieces must meet
// without a gap: boss_hazx_gzl takes x 0 to 44 of its 88 and boss_hazx_gzr2 takes 44 to 88. A box
// can also lie against one edge, as in boss_hazx_js, where 150 + 60 gives the full height of 210.
TEST_F(TemplateBossFixture, TheBossPicturesAreBoxedWhereTheyShow) {
    expectFrameBoxes({
        {"boss_hazx_js.png", {220, 210}, {0, 150}, {220, 60}},
        {"boss_hazx_ph2.png", {220, 210}, {0, 0}, {220, 210}},
        {"boss_hazx_gzl.png", {88, 100}, {0, 0}, {44, 100}},
        {"boss_hazx_gzr2.png", {88, 100}, {44, 0}, {44, 100}},
        {"boss_hazx_xz.png", {60, 60}, {0, 0}, {60, 60}},
        {"boss_hazx_bg2.png", {100, 100}, {0, 0}, {100, 100}},
        {"boss_hazx_jq.png", {40, 60}, {0, 0}, {40, 60}},
        {"boss_hazx_yz.png", {200, 100}, {0, 0}, {200, 100}},
        {"boss_hazx_fj2.png", {72, 72}, {0, 0}, {72, 72}},
        {"boss_slim_ball_2.png", {140, 140}, {0, 0}, {140, 140}},
        {"boss_tank_body.png", {160, 176}, {0, 0}, {160, 176}},
        {"boss_tank_dead.png", {160, 176}, {0, 0}, {160, 176}},
        {"boss_tank_hand.png", {32, 32}, {0, 0}, {32, 32}},
        {"boss_tank_head.png", {64, 64}, {0, 0}, {64, 64}},
        {"boss_tank_bullet.png", {48, 48}, {0, 0}, {48, 48}},
        {"boss7_bullet_0.png", {48, 64}, {0, 0}, {48, 64}},
    });
}

// Adds to the picture fixture one maker for both fortresses, so the three tests that use it differ
// only in type, steps and the point they look at.
class TemplateBossPictures : public boss_test::BossPictures<TemplateBossFixture> {
protected:
    NpcBoss11* fortress(bool twentyOne, float x, float y) {
        boss_test::FortressArgs a;
        // The escorts' time and the third action time are cut to a short pair, so that guns fire
        // within the few frames a picture waits. The other arguments keep their defaults.
        a.childActionTime = {300, 300};
        a.actionTime2 = {300, 300};
        NpcBoss11* b = twentyOne ? static_cast<NpcBoss11*>(NpcBoss21::create(
                                       a.hp, a.damage, 0, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                       a.childHp, a.childDamage, &a.childWeapon, &a.childActionTime))
                                 : NpcBoss11::create(a.hp, a.damage, 0, 0, &a.actionTime0, &a.actionTime1,
                                                     &a.actionTime2, a.childHp, a.childDamage, &a.childWeapon,
                                                     &a.childActionTime);
        // A failed create is handed back as null without reaching show, and each test asserts on
        // the result before using it.
        return b ? show(b, x, y) : nullptr;
    }
};

TEST_F(TemplateBossPictures, BossElevenGuardedByItsFiringEscorts) {
    NpcBoss11* b = fortress(false, 320, 700);
    ASSERT_NE(b, nullptr);
    frames(80);
    EXPECT_FALSE(background(320, 700 + 200)) << "the hull is there";
    save("boss11_guarded.png");
}

TEST_F(TemplateBossPictures, BossElevenOpenFiringAVolley) {
    NpcBoss11* b = fortress(false, 320, 700);
    ASSERT_NE(b, nullptr);
    // One frame runs with all the escorts in place before they are killed.
    frame();
    // The loop walks over a copy of the list. goDeath may take an escort out of b->escorts, and
    // removing from a vector while iterating over it would invalidate the loop's iterators.
    for (NpcBoss11Fly* e : std::vector<NpcBoss11Fly*>(b->escorts)) e->goDeath();
    // The 90 frames, 1.5 s, must cover the opening of the doors and the start of a volley.
    frames(60 + 30);
    EXPECT_TRUE(b->doorsOpen);
    // The point at y 828 lies between the doors, lower than the hull point at y 900 used for the
    // guarded fortress. It would show background if the core were not drawn.
    EXPECT_FALSE(background(320, 700 + 128)) << "the core shows between the doors";
    save("boss11_open_volley.png");
}

TEST_F(TemplateBossPictures, BossTwentyOneWithItsEightEscorts) {
    NpcBoss11* b = fortress(true, 320, 700);
    ASSERT_NE(b, nullptr);
    frames(80);
    EXPECT_FALSE(background(320, 700 + 200));
    save("boss21_guarded.png");
}

TEST_F(TemplateBossPictures, BossFourteenSplittingWithAVolleyFalling) {
    boss_test::BallArgs a;
    a.speed = 60;
    // Of the three action times only the second is shortened; the first and third stay as BallArgs
    // sets them.
    a.actionTime1 = {200, 200};
    NpcBoss14* b = show(NpcBoss14::create(a.hp, a.damage, a.speed, 2, &a.actionTime0, &a.actionTime1,
                                          &a.actionTime2),
                        320, 700);
    ASSERT_NE(b, nullptr);
    frames(10);
    b->hitKind = 0;
    // This single hit has to split the big ball, as nothing else strikes it before the count.
    b->getHits(1000, 1);
    frames(60);  // the four middle balls fire and move apart
    // The balls are collected anew from the field, because after the split b may no longer be
    // there and should not be used.
    std::vector<NpcBoss14*> balls;
    for (engine::Node* child : field->getChildren())
        if (auto* n = dynamic_cast<NpcBoss14*>(child)) balls.push_back(n);
    // Exactly four: if the parent were still on the field, the count would be five. The assertion
    // also guards the reads of balls[0] below.
    ASSERT_EQ(balls.size(), 4u);
    // The balls have moved apart, so the point is taken from one ball's own position and body
    // height. The sum is made in float and only then cut to a whole pixel.
    EXPECT_FALSE(background(static_cast<int>(balls[0]->getPositionX()),
                            static_cast<int>(balls[0]->getPositionY() + balls[0]->bodyHeight)));
    save("boss14_split.png");
}

TEST_F(TemplateBossPictures, BossFifteenInItsArmAttackFiringRockets) {
    boss_test::TankArgs a;
    // No attack is called in this test. The shortened time and the quick second value of
    // shootSpeed1 let the tank reach its arm attack and fire within the wait.
    a.actionTime2 = {300, 300};
    a.shootSpeed1 = {1, 0.25f};
    NpcBoss15* b = show(NpcBoss15::create(a.hp, a.damage, 0, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                          &a.shootSpeed0, &a.shootSpeed1, &a.shootSpeed2),
                        320, 800);
    ASSERT_NE(b, nullptr);
    // Three seconds have to end while the arm attack is still running, since the flag is read
    // after the wait. Changing either the times above or this count can move the picture out of
    // the attack.
    frames(60 * 3);
    EXPECT_TRUE(b->armAttack);
    EXPECT_FALSE(background(320, 800 + 108)) << "the tank is there";
    save("boss15_arm_attack.png");
}

}  // namespace
