// A picture for a person to look at, drawn from the built package: boss 1
// with its bar, eggs of both kinds growing, and hatchlings of both kinds
// on their way down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossFixture.h"
#include "BossPictures.h"
#include "battle/EnemyBoss1.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcWalker.h"

namespace {

using boss_test::BossFixture;

// The sample boss-1 level, read as a battle reads it.
TEST_F(BossFixture, TheSampleBossOneLevelBringsTheBossWithItsEggs) {
    expectSampleLevels({{"level_2_5", &NpcBoss1::_skeletonData,
                         [](EnemyWave* w, NPC* npc) {
                             ASSERT_NE(dynamic_cast<EnemyBoss1*>(w), nullptr);
                             auto* b = dynamic_cast<NpcBoss1*>(npc);
                             ASSERT_NE(b, nullptr);
                             EXPECT_EQ(b->maxHp, 11000.f);
                             EXPECT_EQ(b->eggTime, (SkeletalBoss::Pair{4000, 6000}));
                             EXPECT_EQ(b->actionTable[6], 0);
                             EXPECT_EQ(b->actionTable[7], 1);
                         }}},
                       &NpcBoss1::removeStyles);
}

using BossPackage = boss_test::BossPictures<boss_test::BossFixture>;

TEST_F(BossPackage, ScreenshotOfBossOneWithEggsAndHatchlings) {
    BossArgs args;
    args.hp = 1000;
    args.childSpeed = 25;
    NpcBoss1* b = NpcBoss1::create(args.hp, args.damage, 0, &args.actionTime0, &args.actionTime1, &args.actionTime2,
                                   args.childHp, args.childSpeed, &args.childWeapon, &args.attackType, &args.eggTime);
    ASSERT_NE(b, nullptr);
    show(b, 320, 700);
    auto lay = [this](float x, float y, int kind, float hatch) {
        return show(NpcBoss1Egg::create(40, 50, 25, kind, hatch), x, y);
    };
    // Two of each kind hatch early; two of each keep growing.
    lay(160, 560, NpcBoss1Egg::Walker, 0.3f);
    lay(480, 560, NpcBoss1Egg::Runner, 0.3f);
    lay(240, 430, NpcBoss1Egg::Walker, 0.4f);
    lay(400, 430, NpcBoss1Egg::Runner, 0.4f);
    frames(60);
    lay(200, 820, NpcBoss1Egg::Walker, 3.f);
    lay(440, 820, NpcBoss1Egg::Runner, 3.f);
    lay(130, 900, NpcBoss1Egg::Walker, 3.f);
    lay(510, 900, NpcBoss1Egg::Runner, 3.f);
    frames(60);
    b->getHits(350, 1);  // the bar shows what is left
    frames(10);          // and the red flash is over

    size_t walkers = 0, runners = 0, eggs = 0;
    for (engine::Node* child : field->getChildren()) {
        if (typeid(*child) == typeid(NpcWalker)) ++walkers;
        if (typeid(*child) == typeid(NpcRunner)) ++runners;
        if (dynamic_cast<NpcBoss1Egg*>(child) && static_cast<NpcBoss1Egg*>(child)->isActive) ++eggs;
    }
    EXPECT_EQ(walkers, 2u);
    EXPECT_EQ(runners, 2u);
    EXPECT_EQ(eggs, 4u);

    EXPECT_TRUE(background(20, 20));
    EXPECT_FALSE(background(320, 700 + 96)) << "the boss's chest is drawn there";
    save("boss1_eggs_hatchlings.png");
}

}  // namespace
