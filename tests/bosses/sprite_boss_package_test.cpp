// The sample levels of bosses 8, 19 and 10, read as a battle reads them,
// the frames their art is boxed in, and pictures for a person to look at,
// drawn from the built package: boss 8 firing its laser and rockets, boss
// 19 open with its main gun firing, boss 10 spitting a missile.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BossPictures.h"
#include "SpriteBossFixture.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBoss10.h"
#include "battle/EnemyBoss19.h"
#include "battle/EnemyBoss8.h"

namespace {

using boss_test::SpriteBossFixture;

// A row holds just a level name and a check, with no skeleton data, because these bosses are drawn
// from sprite frames. The frames themselves are covered by the box test below.
TEST_F(SpriteBossFixture, EachSampleSpriteBossLevelBringsItsBossWithItsValues) {
    expectLevelBosses({
        {"boss_8",
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss8*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss8*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 20000.f);
             // The blockers and sides are parts with hit points of their own, set apart from the
             // boss's maxHp. One of each is looked at, to show that the level's values reach the
             // parts.
             EXPECT_EQ(b->blockers[0]->hp, 400.f);
             EXPECT_EQ(b->sides[0]->hp, 600.f);
             // Row 1 changes from 0 to 1 between index 4 and index 5, and both sides of the step
             // are pinned.
             EXPECT_EQ(b->actionTable[1][4], 0);
             EXPECT_EQ(b->actionTable[1][5], 1);
             // The score is unsigned, so the constant is cast to compare like with like.
             EXPECT_EQ(b->score, static_cast<unsigned>(boss_test::kBoss8Point));
         }},
        {"boss_19",
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss19*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss19*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->maxHp, 20000.f);
             // The guns carry 3000 each on their own account; this value is read from the second
             // of the pair, not the first.
             EXPECT_EQ(b->guns[1]->hp, 3000.f);
             EXPECT_EQ(b->rocketDamage, 1.f);
         }},
        {"boss_10",
         [](EnemyWave* w, NPC* npc) {
             ASSERT_NE(dynamic_cast<EnemyBoss10*>(w), nullptr);
             auto* b = dynamic_cast<NpcBoss10*>(npc);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->childHp, 60.f);
             EXPECT_EQ(b->hitSpeed, 60.f);
             EXPECT_EQ(b->childDamage, 2.f);
         }},
    });
}

// Each row gives a frame's name, its full size, the corner of the box within it and the box's
// size. A box that starts at 0, 0 with the full size covers the whole frame. The side parts are
// drawn on the canvas of the whole boss: boss_fj_jiyil2 spans x 0 to 66 and boss_fj_jiyir 238 to
// 304, so they touch opposite edges. Trimming or moving such art shifts the part away from where
// shots hit it.
TEST_F(SpriteBossFixture, TheBossPicturesAreBoxedWhereTheirHitBoxesLie) {
    expectFrameBoxes({
        {"boss_fj_yingzi.png", {304, 237}, {0, 0}, {304, 237}},
        {"boss_fj_boss1.png", {304, 240}, {124, 118}, {56, 64}},
        {"boss_fj_jiyil2.png", {304, 240}, {0, 60}, {66, 121}},
        {"boss_fj_jiyir.png", {304, 240}, {238, 60}, {66, 121}},
        {"boss_fj_gangban.png", {56, 48}, {0, 0}, {56, 48}},
        {"boss_empty_item.png", {2, 2}, {0, 0}, {2, 2}},
        {"boss_fj_jiguangzb2.png", {48, 48}, {0, 0}, {48, 48}},
        {"boss_fj_jiguang1.png", {40, 1024}, {0, 0}, {40, 1024}},
        {"boss_fj_daodan.png", {56, 96}, {0, 0}, {56, 96}},
        {"03boss_zjzj_ddl1.png", {640, 370}, {0, 120}, {170, 80}},
        {"03boss_zjzj_ddr2.png", {640, 370}, {470, 120}, {170, 80}},
        {"11boss_zjzj_ypl1.png", {640, 370}, {26, 170}, {72, 160}},
        {"11boss_zjzj_ypr2.png", {640, 370}, {546, 170}, {72, 160}},
        {"boss_zjzj_daodan.png", {48, 48}, {0, 0}, {48, 48}},
        {"bullet_m_blue_0.png", {24, 48}, {0, 0}, {24, 48}},
        {"boss_lz_ph.png", {210, 186}, {0, 0}, {210, 186}},
        {"boss_lz_cs.png", {120, 80}, {0, 0}, {120, 80}},
        {"boss_lz_men.png", {80, 40}, {0, 0}, {80, 40}},
        {"boss_lz_gl2_7.png", {152, 60}, {0, 0}, {152, 60}},
    });
}

using SpriteBossPictures = boss_test::BossPictures<SpriteBossFixture>;

TEST_F(SpriteBossPictures, BossEightFiringItsLaserWithARocketFalling) {
    // The addresses passed to create point into this local, which lives until the end of the test
    // and so outlasts all the frames run below.
    GuardedArgs a;
    NpcBoss8* b = show(NpcBoss8::create(a.hp, a.damage, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                        &a.attackType0, &a.attackType1, &a.attackType2, a.blockerHp,
                                        &a.blockerWeapon, a.sideHp, &a.sideWeapon, a.rocketHp, &a.rocketWeapon,
                                        a.rocketDamage),
                       320, 700);
    ASSERT_NE(b, nullptr);
    // One blocker and the side with the other index are killed outright, without hits, so the
    // picture has lost parts next to standing ones.
    b->blockers[0]->goDeath();
    b->sides[1]->goDeath();
    // Both attacks start before the next frame, so the laser and the rocket are on the field
    // together when the 90 frames, 1.5 s, are over.
    b->attack1();
    b->attack0();
    frames(90);  // the beams hang down
    EXPECT_FALSE(background(320, 700 + 150)) << "the aircraft is there";
    save("boss8_laser_rocket.png");
}

TEST_F(SpriteBossPictures, BossNineteenOpenWithItsMainGunFiring) {
    GuardedArgs a;
    NpcBoss19* b = show(NpcBoss19::create(a.hp, a.damage, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                          &a.attackType0, &a.attackType1, &a.attackType2, 0, &a.blockerWeapon,
                                          a.sideHp, &a.sideWeapon, a.rocketHp, &a.rocketWeapon, a.rocketDamage),
                        320, 1140);
    ASSERT_NE(b, nullptr);
    // Two seconds pass before anything is asked of the boss, which was put near the top of the
    // field at y 1140.
    frames(120);
    b->attack1();
    frames(20);
    // A braced list in a range-for needs elements of one type, which holds because sides and guns
    // both store NpcBoss19Item pointers. All four parts have to go for the fortress to open.
    for (NpcBoss19Item* part : {b->sides[0], b->guns[0], b->sides[1], b->guns[1]}) part->goDeath();
    // These 140 frames have to cover both the opening of the doors and the first fire of the main
    // gun.
    frames(60 * 2 + 20);
    EXPECT_TRUE(b->doorsOpen);
    // The point lies at y 951, below the boss's position of 1140 and not above it as for the
    // others, since this fortress reaches downward from there.
    EXPECT_FALSE(background(320, 1136 - 185)) << "the fortress is there";
    save("boss19_open_firing.png");
}

TEST_F(SpriteBossPictures, BossTenSpittingAMissile) {
    Boss10Args a;
    // Braces assign to actionTime2 first and the result then to actionTime1. The short pair makes
    // the boss spit of its own accord, as no attack is called in this test.
    a.actionTime1 = a.actionTime2 = {300, 300};
    NpcBoss10* b = show(NpcBoss10::create(a.hp, a.damage, a.childDamage, 0, &a.actionTime0, &a.actionTime1,
                                          &a.actionTime2, &a.attackType0, &a.attackType1, &a.attackType2, a.childHp,
                                          &a.childWeapon, a.hitSpeed),
                        320, 720);
    ASSERT_NE(b, nullptr);
    // Together the two waits make 100 frames, about 1.67 s. The picture needs a missile that has
    // left the mouth but not yet the field.
    frames(50);  // mid-spit
    frames(50);  // a missile on its way
    EXPECT_FALSE(background(320, 720 + 100)) << "the boss is there";
    save("boss10_spitting.png");
}

}  // namespace
