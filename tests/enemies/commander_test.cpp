// The commander and its soldier rings: the ten formations, the soldiers'
// arrival and rise, the turning rings seen on the soldiers, a shot soldier,
// the commander's death and arrival taking every soldier with it, a lone
// commander, and a commander that goes before its soldiers exist.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FamilyFixture.h"
#include "battle/BattleRunningData.h"

namespace {

using engine::Vec2;
// Turns frame counts into seconds, so it has to match the step that frame() and frames() take by
// default.
constexpr float kFrame = 1.f / 60;
constexpr double kPi = 3.14159265358979323846;

// Predicts where soldiers must stand: the ring's centre plus the soldier's own offset turned by
// the angle gathered so far. The tests compare this with the soldiers' real positions, so the
// rings are checked through what they carry, not through their own rotation values.
class Commander : public enemy_test::FamilyFixture {
protected:
    BattleRunningData& run = BattleRunningData::data;
    // Where a ring's centre is: under the commander's shadow.
    static Vec2 centreOf(NpcCommander* c) { return c->getPosition() - Vec2(0, enemy_test::kShadowH / 2); }
    // An offset turned clockwise on screen (y up) by degrees.
    static Vec2 clockwise(const Vec2& o, double degrees) {
        // For example, the offset (0, 1) turned by 90 degrees becomes (1, 0), from the top to the
        // right. A negative angle turns counter-clockwise, which the inner ring uses. The sums are
        // done in double and narrowed at the end.
        const double a = degrees * kPi / 180;
        return Vec2(static_cast<float>(o.x * std::cos(a) + o.y * std::sin(a)),
                    static_cast<float>(-o.x * std::sin(a) + o.y * std::cos(a)));
    }
};

TEST_F(Commander, TheTenFormationsHoldTheirPointsInOrder) {
    // The sizes are asserted first because the table below indexes into both lists, which would
    // run past the end of a shorter one.
    ASSERT_EQ(NpcCommander::allGroups_0.size(), 5u);
    ASSERT_EQ(NpcCommander::allGroups_1.size(), 5u);
    // Circle points sit half a step off the axes. With 32 points the step is 11.25 degrees, so the
    // first lies at 5.625 and the last of a quarter at 5.625 + 7 * 11.25 = 84.375.
    const float s5625 = static_cast<float>(std::sin(5.625 * kPi / 180)),
                c5625 = static_cast<float>(std::cos(5.625 * kPi / 180));
    const float s8375 = static_cast<float>(std::sin(84.375 * kPi / 180)),
                c8375 = static_cast<float>(std::cos(84.375 * kPi / 180));
    // Sixteen points are 22.5 degrees apart, and half of that is 11.25.
    const float s1125 = static_cast<float>(std::sin(11.25 * kPi / 180)),
                c1125 = static_cast<float>(std::cos(11.25 * kPi / 180));
    // Eight points are 45 degrees apart, so a quarter holds just two, at 22.5 and 67.5.
    const float s225 = static_cast<float>(std::sin(22.5 * kPi / 180)),
                c225 = static_cast<float>(std::cos(22.5 * kPi / 180));
    const float s675 = static_cast<float>(std::sin(67.5 * kPi / 180)),
                c675 = static_cast<float>(std::cos(67.5 * kPi / 180));
    struct Point {
        size_t index;
        Vec2 at;
    };
    // The sampled points pin the order as well as the shape, since a soldier takes its offset by
    // index. The outer square, for instance, lists 9 columns of a bottom and a top point (0 to
    // 17), then 7 heights of a left and a right one (18 to 31), 32 in all. The outer triangle runs
    // along its base (0 to 8), up the left side to the tip (9 to 16), then up the right side (17
    // to 23).
    const struct {
        const char* name;
        // Refers to the formation itself and makes no copy, so the checks read the values the game
        // uses.
        const std::vector<Vec2>& list;
        size_t count;
        float radius;  // every point this far from the centre; 0 for the straight shapes
        std::vector<Point> points;
    } cases[] = {
        {"outer square", NpcCommander::allGroups_0[0], 32, 0,
         {{0, {-160, -160}}, {1, {-160, 160}}, {2, {-120, -160}}, {17, {160, 160}}, {18, {-160, -120}},
          {19, {160, -120}}, {30, {-160, 120}}, {31, {160, 120}}}},
        {"outer triangle", NpcCommander::allGroups_0[1], 24, 0,
         {{0, {-160, -92.376f}}, {8, {160, -92.376f}}, {9, {-140, -92.376f + 34.641f}}, {16, {0, 184.752f}},
          {17, {140, -92.376f + 34.641f}}, {23, {20, -92.376f + 7 * 34.641f}}}},
        {"outer circle", NpcCommander::allGroups_0[2], 32, 180,
         {{0, {-180 * s5625, 180 * c5625}}, {1, {-180 * s5625, -180 * c5625}}, {14, {-180 * s8375, 180 * c8375}},
          {16, {180 * c5625, 180 * s5625}}, {17, {180 * c5625, -180 * s5625}}, {31, {180 * c8375, -180 * s8375}}}},
        {"outer cross", NpcCommander::allGroups_0[3], 24, 0,
         {{0, {0, 40}}, {1, {0, -40}}, {2, {40, 0}}, {3, {-40, 0}}, {20, {0, 240}}, {23, {-240, 0}}}},
        {"outer thick cross", NpcCommander::allGroups_0[4], 48, 0,
         {{0, {-40, 80}}, {2, {40, 80}}, {3, {-40, -80}}, {6, {80, -40}}, {9, {-80, -40}}, {11, {-80, 40}},
          {12, {-40, 120}}, {47, {-200, 40}}}},
        {"inner square", NpcCommander::allGroups_1[0], 16, 0,
         {{0, {-80, -80}}, {9, {80, 80}}, {10, {-80, -40}}, {13, {80, 0}}, {15, {80, 40}}}},
        {"inner triangle", NpcCommander::allGroups_1[1], 12, 0,
         {{0, {-80, 46.118f}}, {4, {80, 46.118f}}, {5, {-60, 46.118f - 34.641f}}, {8, {0, -92.446f}},
          {9, {60, 46.118f - 34.641f}}, {11, {20, 46.118f - 3 * 34.641f}}}},
        {"inner circle of 90", NpcCommander::allGroups_1[2], 16, 90,
         {{0, {-90 * s1125, 90 * c1125}}, {3, {-90 * static_cast<float>(std::sin(33.75 * kPi / 180)),
                                              -90 * static_cast<float>(std::cos(33.75 * kPi / 180))}},
          {8, {90 * c1125, 90 * s1125}}, {15, {90 * static_cast<float>(std::cos(78.75 * kPi / 180)),
                                                -90 * static_cast<float>(std::sin(78.75 * kPi / 180))}}}},
        {"inner circle of 100", NpcCommander::allGroups_1[3], 16, 100,
         {{0, {-100 * s1125, 100 * c1125}}, {8, {100 * c1125, 100 * s1125}}}},
        {"inner circle of 40", NpcCommander::allGroups_1[4], 8, 40,
         {{0, {-40 * s225, 40 * c225}}, {1, {-40 * s225, -40 * c225}}, {2, {-40 * s675, 40 * c675}},
          {4, {40 * c225, 40 * s225}}, {7, {40 * c675, -40 * s675}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stop the test on a mismatch, because the sampled indices are used on this list
        // unchecked.
        ASSERT_EQ(c.list.size(), c.count);
        for (const Point& p : c.points) {
            SCOPED_TRACE(p.index);
            EXPECT_NEAR(c.list[p.index].x, p.at.x, 1e-3f);
            EXPECT_NEAR(c.list[p.index].y, p.at.y, 1e-3f);
        }
        for (size_t i = 0; i < c.list.size(); ++i) {
            // Only circles have a single distance from the centre; the straight shapes carry 0 and
            // skip this.
            if (c.radius > 0) {
                EXPECT_NEAR(c.list[i].length(), c.radius, 1e-3f) << i;
            }
            // Compares each pair once. Two points on one spot would put two soldiers on top of
            // each other and leave the ring one short to the eye.
            for (size_t j = 0; j < i; ++j) EXPECT_GT(c.list[i].distance(c.list[j]), 1.f) << i << " and " << j;
        }
    }
    // The triangles' odd values exactly as the tables give them.
    EXPECT_FLOAT_EQ(NpcCommander::allGroups_1[1][0].y, 46.118f);
    // The tip hangs on the base's value: four rows of 34.641 below 46.118 is -92.446. Changing one
    // of them alone would bend the triangle.
    EXPECT_FLOAT_EQ(NpcCommander::allGroups_1[1][8].y, -92.446f);
    EXPECT_FLOAT_EQ(NpcCommander::allGroups_0[1][0].y, -92.376f);
    EXPECT_FLOAT_EQ(NpcCommander::allGroups_0[1][16].y, 184.752f);
}

TEST_F(Commander, SoldiersAppearATenthAfterTheCommanderAndRiseInQuarterOfASecond) {
    // Style 4 pairs the outer thick cross of 48 with the inner circle of 8, hence 56 soldiers.
    NpcCommander* c = commander(320, 700, 4, true, true);
    ASSERT_NE(c, nullptr);
    const int wait = framesUntil([this] { return count<NpcSoldier>() > 0; }, 20);
    EXPECT_NEAR(wait * kFrame, 0.1f, kFrame + 1e-4f);
    ASSERT_EQ(count<NpcSoldier>(), 56u);
    ASSERT_EQ(c->soldiers.size(), 56u);
    // The soldiers are listed outer ring first, so index 48 is the first of the inner ring. Other
    // tests rely on this split to tell the rings apart.
    EXPECT_EQ(c->soldiers[0]->ringNode.get(), c->ring0Node);
    EXPECT_EQ(c->soldiers[48]->ringNode.get(), c->ring1Node);
    EXPECT_EQ(c->soldiers[47]->ringOffset, NpcCommander::allGroups_0[4][47]);
    EXPECT_EQ(c->soldiers[55]->ringOffset, NpcCommander::allGroups_1[4][7]);
    NpcSoldier* s = c->soldiers[0];
    EXPECT_EQ(s->getParent(), world);
    EXPECT_FALSE(s->countsAsEnemy);
    EXPECT_EQ(s->NPC::hp, 20.f);
    // At most one frame of growth can have happened: (1/60) / 0.24 is about 0.07.
    EXPECT_LE(s->getScaleY(), kFrame / 0.24f + 1e-4f) << "it starts flat";
    EXPECT_EQ(s->getScaleX(), 1.f);
    const int rise = framesUntil([s] { return s->getScaleY() >= 1.f; }, 60);
    // One is added because the frame in which the soldier was first seen has already used part of
    // its rise.
    EXPECT_NEAR((rise + 1) * kFrame, 0.24f, kFrame + 1e-4f);
    // Soldiers are registered like other NPCs, 56 and the commander, even though they do not count
    // as enemies.
    EXPECT_EQ(registered(), 57u);
}

TEST_F(Commander, TheOuterRingTurnsClockwiseAndTheInnerCounterClockwiseAtEightDegrees) {
    NpcCommander* c = commander(320, 640, 4, true, true);
    c->popTimer = 1000;
    // Seven frames are 0.117 s, just past the tenth of a second after which the soldiers appear.
    frames(7);
    ASSERT_EQ(c->soldiers.size(), 56u);
    for (NpcSoldier* s : c->soldiers) s->popTimer = 1000;
    const int steps = 180;  // 3 s more
    frames(steps);
    // The rings turn from the commander's start, before there are soldiers on them, so the first
    // seven frames count too: 8 * 187 / 60 is about 24.9 degrees.
    const double turned = 8.0 * (7 + steps) * kFrame;  // degrees since the rings were made
    const Vec2 centre = centreOf(c);
    for (size_t i = 0; i < c->soldiers.size(); ++i) {
        SCOPED_TRACE(i);
        NpcSoldier* s = c->soldiers[i];
        // The first 48 stand on the outer ring, which turns clockwise; the other eight get the
        // negative angle.
        const bool outer = i < 48;
        const Vec2 expected = centre + clockwise(s->ringOffset, outer ? turned : -turned);
        EXPECT_LT(s->getPosition().distance(expected), 1.f)
            << s->getPositionX() << ", " << s->getPositionY() << " not " << expected.x << ", " << expected.y;
    }
    // The commander walking down takes its rings along.
    c->moveSpeed = 60;
    // One second at 60 px/s brings the centre down by about 60 px, and the rings turn 8 degrees
    // further meanwhile.
    frames(60);
    const Vec2 moved = centreOf(c);
    EXPECT_LT(moved.y, centre.y - 50);
    const double later = turned + 8.0 * 60 * kFrame;
    EXPECT_LT(c->soldiers[0]->getPosition().distance(moved + clockwise(c->soldiers[0]->ringOffset, later)), 1.5f);
}

TEST_F(Commander, AShotSoldierLeavesAGapAndIsRecordedUnderItsWalkerLook) {
    // Indexed by the commander's style. A soldier is recorded as 11000 plus this look and scores
    // 10 plus it, so style 0 gives 11016 and 26 points.
    const int walkerLook[] = {16, 15, 2, 5, 4};
    for (int style = 0; style < 5; ++style) {
        SCOPED_TRACE(style);
        NpcCommander* c = commander(320, 640, style, true, false);
        frames(7);
        const size_t n = c->soldiers.size();
        ASSERT_EQ(n, NpcCommander::allGroups_0[static_cast<size_t>(style)].size());
        NpcSoldier* victim = c->soldiers[3];
        // Soldier 4 moves up to index 3 once the victim is erased, so its place is noted now and
        // compared with index 3 afterwards.
        const Vec2 neighbour = c->soldiers[4]->getPosition();
        const int left = run.enemiesLeft;
        const int score = run.score;
        // The record is shared by all NPCs and still holds the previous style's kill, which would
        // break the exact comparison below.
        NPC::killed_id.clear();
        victim->getHits(1000, 7);
        EXPECT_EQ(c->soldiers.size(), n - 1);
        EXPECT_EQ(std::count(c->soldiers.begin(), c->soldiers.end(), victim), 0);
        EXPECT_EQ(NPC::killed_id, std::vector<int>{11000 + walkerLook[style]});
        EXPECT_EQ(run.score, score + 10 + walkerLook[style]);
        EXPECT_EQ(run.enemiesLeft, left) << "soldiers do not count";
        frame();
        // One frame turns the ring by 8/60 of a degree, about 0.4 px at 180 px from the centre, so
        // 1 px leaves room for the turning but not for closing the gap.
        EXPECT_LT(c->soldiers[3]->getPosition().distance(neighbour), 1.f) << "the others keep their places";
        world->removeAllChildren();
    }
}

TEST_F(Commander, ItsDeathOrArrivalTakesEverySoldierWithoutScoreOrRecord) {
    const struct {
        const char* way;
        float y, speed;
        std::function<void(NpcCommander*)> end;
        bool killed;
        int counted;  // what the battle's counter drops by
    } cases[] = {
        {"shot", 640, 0, [](NpcCommander* c) { c->getHits(100000, 1); }, true, 1},
        {"arrival", -90, 200, [this](NpcCommander* c) { framesUntil([c] { return c->getPositionY() < -100; }, 60); },
         false, 1},
        // A quit's forced kills count nothing down, the commander's neither.
        {"forced", 640, 0, [](NpcCommander*) { while (NPC::forceDeadOne()) {} }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // The arrival case costs 30 hit points, so each case starts again from 100 for the checks
        // below to hold.
        run.hp = 100;
        NpcCommander* boss = commander(320, 640, 1, true, true, 1000, 30, 0);
        frames(7);
        const size_t n = boss->soldiers.size();
        // Style 1 is two triangles, 24 outer and 12 inner soldiers.
        ASSERT_EQ(n, 36u);
        boss->setPositionY(c.y);
        boss->moveSpeed = c.speed;
        // In the arrival case this frame goes from -90 to about -93.3, still short of -100, so the
        // end falls inside c.end(). The counters are read after it, leaving only what the end
        // itself changes.
        frame();
        NPC::killed_id.clear();
        const int left = run.enemiesLeft;
        const int score = run.score;
        const int coins = run.droppedCoins;
        c.end(boss);
        // The soldiers are let go in the same step as the commander, before any further frame, and
        // none stays registered.
        EXPECT_TRUE(boss->soldiers.empty());
        EXPECT_EQ(registered(), 0u);
        EXPECT_EQ(run.enemiesLeft, left - c.counted) << "once at most, for the commander";
        if (c.killed) {
            EXPECT_EQ(NPC::killed_id, std::vector<int>{41036});
            EXPECT_EQ(run.score, score + 36) << "the commander's points only";
        } else {
            EXPECT_TRUE(NPC::killed_id.empty());
            EXPECT_EQ(run.score, score);
        }
        EXPECT_EQ(run.hp, std::string(c.way) == "arrival" ? 70.f : 100.f) << "the commander's damage only";
        frames(12);  // every death show has begun
        // Each soldier drops one coin however the commander ended, and the commander adds its 20
        // unless it arrived: 56 coins when shot or forced, 36 on arrival.
        EXPECT_EQ(run.droppedCoins, coins + static_cast<int>(n) + (std::string(c.way) == "arrival" ? 0 : 20));
        frames(60);
        EXPECT_EQ(count<NpcSoldier>(), 0u);
        EXPECT_EQ(count<NpcCommander>(), 0u);
        world->removeAllChildren();
    }
}

TEST_F(Commander, WithBothRingsOffItIsALoneCommanderWithItsBar) {
    NpcCommander* c = commander(320, 640, 2, false, false, 200);
    EXPECT_EQ(c->ring0Node, nullptr);
    EXPECT_EQ(c->ring1Node, nullptr);
    ASSERT_NE(c->hpBar, nullptr);
    const float lift = enemy_test::kCommanderH / 2;
    // That is the commander's full height plus 16 above the middle of its shadow. The bar is a
    // child of the shadow, so these are the shadow's own coordinates.
    EXPECT_EQ(c->hpBar->getPosition(), Vec2(enemy_test::kShadowW / 2, enemy_test::kShadowH / 2 + 2 * (lift + 8)));
    EXPECT_EQ(c->bodySprite->getPosition(), Vec2(enemy_test::kShadowW / 2, enemy_test::kShadowH / 2));
    EXPECT_EQ(c->bodySprite->getRotation(), 0.f);
    EXPECT_FALSE(c->bodySprite->isFlippedX());
    EXPECT_EQ(c->coinCount, 20u);
    // Half a second is five times the soldiers' delay, so none can merely be late.
    frames(30);
    EXPECT_EQ(count<NpcSoldier>(), 0u);
    EXPECT_EQ(registered(), 1u);
    c->getHits(50, 1);
    EXPECT_EQ(c->getPositionY(), 640.f) << "no push-back";
    // The bar is read after a frame has run on the hit: 150 of 200 hit points left give 0.75.
    frame();
    EXPECT_FLOAT_EQ(c->hpBar->getBar()->getScaleX(), 0.75f);
}

TEST_F(Commander, ACommanderGoneBeforeItsSoldiersExistNeverMakesThem) {
    // Ends the commander at about 0.03 s, inside the tenth of a second before its soldiers are
    // made. For the arrival, -99.5 is half a pixel above the line, and at 60 px/s the next frame
    // carries it past -100, still in time.
    const struct {
        const char* way;
        std::function<void(NpcCommander*)> end;
    } cases[] = {
        {"shot", [](NpcCommander* c) { c->getHits(100000, 1); }},
        {"arrival", [](NpcCommander* c) { c->setPositionY(-99.5f); }},
        {"forced", [](NpcCommander*) { while (NPC::forceDeadOne()) {} }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        NpcCommander* boss = commander(320, 640, 0, true, true, 1000, 30, 60);
        frames(2);
        c.end(boss);
        // A full second outlasts the delay many times over, so a creation still pending after the
        // commander's end would show up here.
        frames(60);
        EXPECT_EQ(count<NpcSoldier>(), 0u);
        EXPECT_EQ(registered(), 0u);
        world->removeAllChildren();
    }
}

}  // namespace
