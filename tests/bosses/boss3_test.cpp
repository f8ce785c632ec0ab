// Boss 3 on the built package: the walk down the centre line, the twelve
// places and the summons by group, the minions' drop, idle and throws, the
// stones, the scores, and minions that outlive the boss.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CentreBossFixture.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::CentreBossFixture;
using Pair = SkeletalBoss::Pair;

// One attack pair for each health phase, where boss 2 has a single pair. At a speed of 120 the
// boss walks 2 units a frame, which the positions below rely on.
struct Args {
    float hp = 1000, damage = 12, speed = 120;
    Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    Pair attackType0{0, 0}, attackType1{0, 0}, attackType2{0, 0};
    float childHp = 40;
};

class Boss3 : public CentreBossFixture {
protected:
    NpcBoss3* boss(float x, float y, const Args& a = Args()) {
        return place(NpcBoss3::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                      &a.attackType0, &a.attackType1, &a.attackType2, a.childHp),
                     x, y);
    }
    // A boss standing at (320, 638) in its wait.
    NpcBoss3* standingBoss(const Args& a = Args()) {
        // It starts exactly at 640, which is not yet below the line, so the one frame takes it to
        // 638 and into its wait.
        NpcBoss3* b = boss(320, 640, a);
        frame();
        EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep));
        return b;
    }
    // Makes a minion straight on the field, without a summon, so it fills no place of a boss.
    NpcBoss3Child* minion(float x, float y, float hp = 40, float damage = 12, int slot = 0) {
        return place(NpcBoss3Child::create(hp, damage, slot), x, y);
    }
    // Minions on the field that are still registered.
    std::vector<NpcBoss3Child*> livingMinions() const {
        std::vector<NpcBoss3Child*> found;
        for (NpcBoss3Child* m : onWorld<NpcBoss3Child>())
            if (m->isActive) found.push_back(m);
        return found;
    }
};

TEST_F(Boss3, WalksDownTheCentreLineWhereverItIsSpawnedAndStopsBelow640) {
    const struct {
        float x, y;
    } spawns[] = {{320, 1140}, {100, 1140}, {560, 900}};
    for (const auto& s : spawns) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        NpcBoss3* b = boss(s.x, s.y);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yidong");
        // The expected height is counted here, apart from the boss: from 1140, 250 steps of 2
        // reach 640 and the next one 638.
        float y = s.y;
        int n = 0;
        while (b->stepFunc == static_cast<NPC::StepFunc>(&NpcBoss3::motionStep) && n < 600) {
            frame();
            ++n;
            y -= 120.f / 60;
            // The x of the spawn is lost by the first frame, whatever it was.
            EXPECT_EQ(b->getPositionX(), 320.f);
            EXPECT_NEAR(b->getPositionY(), y, 0.01f);
        }
        EXPECT_LT(b->getPositionY(), 640.f);
        EXPECT_GE(b->getPositionY(), 638.f) << "it stops at the first step below 640";
        EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep));
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "daiji");
        const engine::Vec2 stood = b->getPosition();
        frames(30);
        EXPECT_EQ(b->getPosition(), stood);
        // The box is 36 wide to the side and holds a point 120 above the feet; it is measured from
        // where the boss really stopped.
        EXPECT_TRUE(bulletHits(b, stood.x + 36, stood.y + 120));
        EXPECT_FALSE(bulletHits(b, stood.x + 37, stood.y + 60));
        world->removeAllChildren();
    }
}

TEST_F(Boss3, ItsTwelvePlacesStandAroundItWithTheirDrawnOffsets) {
    Args a;
    // 77 and 13 are not the defaults, so minions that carry them got them through the boss.
    a.childHp = 77;
    a.damage = 13;
    NpcBoss3* b = standingBoss(a);
    const engine::Vec2 at = b->getPosition();
    // attack0 fills places 0 to 3 and attack1 places 4 to 11, so the two calls together take all
    // twelve.
    b->attack0();
    b->attack1();
    ASSERT_EQ(onWorld<NpcBoss3Child>().size(), NpcBoss3::kPlaces);
    std::set<int> offsets;
    for (size_t slot = 0; slot < NpcBoss3::kPlaces; ++slot) {
        SCOPED_TRACE("place " + std::to_string(slot));
        NpcBoss3Child* m = b->minionSlots[slot];
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->slotIndex, static_cast<int>(slot));
        EXPECT_EQ(m->owner, b);
        EXPECT_EQ(m->hp, 77.f);
        EXPECT_EQ(m->damage, 13.f);
        EXPECT_EQ(m->enemyId, 1049);
        EXPECT_EQ(m->score, 1000u);
        EXPECT_EQ(m->coinCount, 0u);
        EXPECT_FALSE(m->countsAsEnemy);
        const float dx = m->getPositionX() - at.x, dy = m->getPositionY() - at.y;
        // The place's fixed way from the boss, and the offset r it drew.
        float r = 0;
        // Places 0 to 3 stand at the sides, 96 or 192 away, and r lifts or lowers them in
        // proportion: at place 1 an r of 3 gives dx 192 and dy 6. Dividing by the signed factor
        // gets r back.
        if (slot < 4) {
            const float way[4] = {96, 192, -96, -192};
            const float times[4] = {1, 2, -1, -2};
            EXPECT_FLOAT_EQ(dx, way[slot]);
            r = dy / times[slot];
        } else if (slot < 8) {
            // Places 4 to 7 go up in rows of 72, i from 1 to 4, shifted sideways by r times i:
            // place 5 with r = 3 is at (6, 144) from the boss.
            const float i = static_cast<float>(slot - 3);
            EXPECT_FLOAT_EQ(dy, 72 * i);
            r = dx / i;
        } else {
            // Places 8 to 11 mirror this downwards with j from 1 to 4: place 9 with r = 3 is at
            // (-6, -144). The minus sign below undoes the mirroring.
            const float j = static_cast<float>(slot - 7);
            EXPECT_FLOAT_EQ(dy, -72 * j);
            r = -dx / j;
        }
        // r is a whole number from -5 to 5; the tolerance covers only what the positions lose in
        // rounding.
        EXPECT_NEAR(r, std::round(r), 1e-3);
        EXPECT_GE(r, -5.f);
        EXPECT_LE(r, 5.f);
        offsets.insert(static_cast<int>(std::round(r)));
    }
    EXPECT_GT(offsets.size(), 1u) << "each minion draws its own r";

    // All taken: a summon adds nothing.
    b->attack0();
    b->attack1();
    EXPECT_EQ(onWorld<NpcBoss3Child>().size(), NpcBoss3::kPlaces);
    // A dead minion frees its place for its own group's next summon only.
    frames(30);  // the drops are over
    // Place 2 belongs to the group of attack0, so attack1 must leave it empty and the count stays
    // at 11.
    NpcBoss3Child* third = b->minionSlots[2];
    hit(third, 500);
    EXPECT_EQ(b->minionSlots[2], nullptr);
    // The link is cut on both sides at the kill, while the dead minion is still on the field.
    EXPECT_EQ(third->owner, nullptr);
    b->attack1();
    EXPECT_EQ(livingMinions().size(), NpcBoss3::kPlaces - 1);
    b->attack0();
    EXPECT_EQ(livingMinions().size(), NpcBoss3::kPlaces);
    ASSERT_NE(b->minionSlots[2], nullptr);
    // The dead minion still exists here, as no frame has passed, so its address cannot have gone
    // to the new one.
    EXPECT_NE(b->minionSlots[2], third);
}

TEST_F(Boss3, EveryWaitEndStartsANewWaitAndSummonsBothGroupsOrOne) {
    // The boss at full health is in phase 1: AttackType1 sets its table.
    const struct {
        int attackType1;
        bool both;
    } cases[] = {{0, true}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attackType1);
        std::set<size_t> counts;
        for (int trial = 0; trial < 8; ++trial) {
            Args a;
            // Only phase 1 has the short wait, so a summon inside 60 frames shows that its pair
            // was used.
            a.actionTime0 = a.actionTime2 = {100000, 100000};
            a.actionTime1 = {500, 500};
            // The other phases get the opposite number, 10 for 0 and 0 for 10, so a table taken
            // from the wrong phase would give the wrong counts.
            a.attackType0 = a.attackType2 = {10 - c.attackType1, 0};
            a.attackType1 = {c.attackType1, 0};
            NpcBoss3* b = standingBoss(a);
            // This stops in the very frame of the summon, which is why the new wait's timer can be
            // compared with exactly 0.
            framesUntil([this] { return !onWorld<NpcBoss3Child>().empty(); }, 60);
            EXPECT_EQ(b->stepFunc, static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep)) << "a new wait";
            EXPECT_EQ(b->stateTimer, 0.f);
            EXPECT_FLOAT_EQ(b->actionDelay, 0.5f);
            const size_t summoned = onWorld<NpcBoss3Child>().size();
            counts.insert(summoned);
            // Four minions are the group of places 0 to 3, eight are the other group.
            if (summoned == 4) {
                for (size_t slot = 0; slot < 4; ++slot) EXPECT_NE(b->minionSlots[slot], nullptr);
            }
            world->removeAllChildren();
        }
        // A set drops repeats: the eight trials must show both sizes when one group comes at a
        // time, and nothing but 12 when both do.
        const std::set<size_t> expected = c.both ? std::set<size_t>{12} : std::set<size_t>{4, 8};
        EXPECT_EQ(counts, expected) << "both groups, or one at a time (either one)";
    }
}

TEST_F(Boss3, AMinionDropsIntoPlaceInPointFourSecondsUnhittableThenThrowsStones) {
    NpcBoss3Child* m = minion(200, 500, 40, 9);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->skeleton->getPositionY(), 320.f);
    EXPECT_FALSE(m->hittable);
    float t = 0;
    // t only bounds the loop at one second; the formulas below use the minion's own timer.
    while (!m->hittable && t < 1) {
        frame();
        t += 1.f / 60;
        if (m->hittable) break;
        // The skeleton comes down from 320 while it grows fainter. At 0.2 s it is at 320 - 80 =
        // 240 with an opacity of 0.75 * 255 = 191; at 0.4 s both formulas give 0, and the landing
        // sets the opacity back to 255.
        EXPECT_FLOAT_EQ(m->skeleton->getPositionY(), 320 - 2000 * m->dropTimer * m->dropTimer);
        EXPECT_NEAR(m->skeleton->getOpacity(), (1 - 6.25f * m->dropTimer * m->dropTimer) * 255, 1);
        EXPECT_FALSE(bulletHits(m, 200, 560)) << "bullets pass during the drop";
    }
    ASSERT_TRUE(m->hittable);
    EXPECT_GT(m->dropTimer, 0.4f);
    EXPECT_LT(m->dropTimer, 0.4f + 1.5f / 60);
    EXPECT_EQ(m->skeleton->getPositionY(), 0.f);
    EXPECT_EQ(m->skeleton->getOpacity(), 255);
    // The box is 48 to either side and reaches 144 above the feet.
    EXPECT_TRUE(bulletHits(m, 248, 644));
    EXPECT_FALSE(bulletHits(m, 249, 560));
    EXPECT_FALSE(bulletHits(m, 200, 645));

    // Idle 1 to 3 s, a 0.4 s throw, a stone at its feet; again and again.
    std::vector<float> stoneTimes;
    float now = 0;
    for (int n = 0; n < 60 * 12 && stoneTimes.size() < 4; ++n) {
        // The delay, the step and the number of stones are taken before the frame, since the frame
        // may change them and a change is what the checks look for.
        const float delay = m->attackDelay;
        const bool idle = m->stepFunc == static_cast<NPC::StepFunc>(&NpcBoss3Child::motionStep);
        const size_t stones = onWorld<NpcBoss3ChildStone>().size();
        frame();
        now += 1.f / 60;
        if (idle && m->stepFunc != static_cast<NPC::StepFunc>(&NpcBoss3Child::motionStep)) {
            EXPECT_GE(delay, 1.f);
            EXPECT_LE(delay, 3.f);
            EXPECT_EQ(m->skeleton->getCurrentAnimation(0), "gongji");
        }
        if (onWorld<NpcBoss3ChildStone>().size() > stones) {
            stoneTimes.push_back(now);
            NpcBoss3ChildStone* stone = onWorld<NpcBoss3ChildStone>().back();
            EXPECT_EQ(stone->hp, 10.f) << "whatever the minion's hit points";
            EXPECT_EQ(stone->damage, 9.f);
            EXPECT_EQ(stone->fallSpeed, 360.f);
            EXPECT_EQ(stone->getPositionX(), 200.f);
            // A stone falls 6 units a frame, so a tolerance of 7 allows for one step already made.
            EXPECT_NEAR(stone->getPositionY(), 500, 7);
            EXPECT_EQ(stone->enemyId, 1049);
            EXPECT_EQ(stone->score, 1000u);
            EXPECT_FALSE(stone->countsAsEnemy);
        }
    }
    ASSERT_EQ(stoneTimes.size(), 4u);
    for (size_t i = 1; i < stoneTimes.size(); ++i) {
        // A round is the idle time of 1 to 3 s plus the throw of 0.4 s. Each part can overrun by a
        // part of a frame, and 0.05 s is three frames.
        EXPECT_GE(stoneTimes[i] - stoneTimes[i - 1], 1.4f - 0.05f);
        EXPECT_LE(stoneTimes[i] - stoneTimes[i - 1], 3.4f + 0.05f);
    }
}

TEST_F(Boss3, StonesFallSpinningAndHurtAtTheBottomShotOnesAndMinionsScore1000) {
    NpcBoss3ChildStone* stone = place(NpcBoss3ChildStone::create(10, 9, 360), 300, 800);
    ASSERT_NE(stone, nullptr);
    // The box is 30 to either side and from 23 to 72 above the stone's position.
    EXPECT_TRUE(bulletHits(stone, 330, 823));
    EXPECT_TRUE(bulletHits(stone, 270, 872));
    EXPECT_FALSE(bulletHits(stone, 300, 822));
    EXPECT_FALSE(bulletHits(stone, 331, 850));
    const float turned = stone->bodySprite->getRotation();
    frames(10);
    EXPECT_NE(stone->bodySprite->getRotation(), turned) << "it spins";
    // Ten frames at 360 a second are 60 units, with no gain in speed.
    EXPECT_NEAR(stone->getPositionY(), 800 - 60, 0.01f);
    const int score = BattleRunningData::data.getScore(), coins = BattleRunningData::data.getDropCoin();
    // Two hits of 5 use up the 10 hit points exactly, and reaching 0 is enough to break it.
    hit(stone, 5);
    EXPECT_TRUE(stone->isActive);
    hit(stone, 5);
    EXPECT_FALSE(stone->isActive);
    EXPECT_EQ(BattleRunningData::data.getScore(), score + 1000);
    NpcBoss3Child* m = minion(200, 500);
    // The drop of 0.4 s is 24 frames, so the minion has landed when it is shot.
    frames(30);
    hit(m, 100);
    EXPECT_EQ(BattleRunningData::data.getScore(), score + 2000);
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{1049, 1049}));
    EXPECT_EQ(m->skeleton->getCurrentAnimation(0), "siwang");
    engine::NodeHandle<NpcBoss3Child> alive(m);
    // The height is kept before the fade so that the rise can be measured; 27 frames after the
    // kill the node is gone.
    const float skeletonY = m->skeleton->getPositionY();
    frames(12);
    EXPECT_GT(m->skeleton->getPositionY(), skeletonY) << "it floats up as it fades";
    EXPECT_LT(m->skeleton->getOpacity(), 255);
    frames(15);
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), coins);

    // Just above the bottom, so it gets there within the ten frames. Its damage of 9 leaves 91 of
    // the player's 100.
    NpcBoss3ChildStone* low = place(NpcBoss3ChildStone::create(10, 9, 360), 300, -95);
    framesUntil([low] { return !low->isActive; }, 10);
    EXPECT_EQ(BattleRunningData::data.hp, 91.f);
    EXPECT_TRUE(shaking());
}

TEST_F(Boss3, MinionsOutliveTheBossAndTouchNoBossOnceItHasGone) {
    NpcBoss3* b = standingBoss();
    b->attack0();
    b->attack1();
    frames(30);
    engine::NodeHandle<NpcBoss3> bossAlive(b);
    hit(b, 5000);
    EXPECT_EQ(NPC::killed_id, std::vector<int>{92030});
    EXPECT_EQ(BattleRunningData::data.getScore(), boss_test::kBoss3Point);
    // The kill itself cuts the links in both directions, long before the boss's node is destroyed.
    for (NpcBoss3Child* slot : b->minionSlots) EXPECT_EQ(slot, nullptr);
    std::vector<NpcBoss3Child*> minions = livingMinions();
    ASSERT_EQ(minions.size(), NpcBoss3::kPlaces);
    for (NpcBoss3Child* m : minions) EXPECT_EQ(m->owner, nullptr);
    frames(30);
    EXPECT_TRUE(b->hpBar->isVisible()) << "the bar stays in the death";
    hit(minions[0], 500);  // while the boss dies
    frames(150);
    ASSERT_FALSE(bossAlive.get());
    frames(2);  // the boss is destroyed
    // The first minion was killed earlier and may be destroyed by now, so its pointer must not be
    // used again.
    for (size_t i = 1; i < minions.size(); ++i) hit(minions[i], 500);
    EXPECT_TRUE(livingMinions().empty());
    // One boss and twelve minions: 13 kills, none of them counted twice.
    EXPECT_EQ(NPC::killed_id.size(), 1 + NpcBoss3::kPlaces);
    frames(30);
    EXPECT_TRUE(onWorld<NpcBoss3Child>().empty());
}

TEST_F(Boss3, AMinionThatGoesWithoutDyingEmptiesItsPlace) {
    NpcBoss3* b = standingBoss();
    b->attack0();
    NpcBoss3Child* first = b->minionSlots[0];
    ASSERT_NE(first, nullptr);
    // This takes the minion off without a hit, so the place cannot be emptied by the code of a
    // kill.
    first->removeFromParentAndCleanup(true);  // a cleared field
    frame();
    EXPECT_EQ(b->minionSlots[0], nullptr);
    EXPECT_NE(b->minionSlots[1], nullptr);
    // And a boss that goes first leaves its minions unlinked.
    NpcBoss3Child* second = b->minionSlots[1];
    // The same the other way round, while the minion is still on the field.
    b->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(second->owner, nullptr);
    // No value is checked after this: the kill and its fade only have to run through with the boss
    // gone.
    hit(second, 500);
    frames(30);
}

}  // namespace
