// Boss 5 on the built package: the roaming box and its turns, acting only
// above y 600, the brood, the assault's stages, plunge and break-off, the
// climb after it, the round hit area, floors, the bar in the death, and
// the brood's children: scatter, fall, arrival and death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RoamingBossFixture.h"
#include "battle/BattleRunningData.h"

namespace {

using boss_test::RoamingBossFixture;
using Pair = SkeletalBoss::Pair;

// The tests tell the boss's mode by comparing stepFunc with these three. The casts bring each
// derived-class step to the pointer type of the NPC base, without which the comparison would not
// compile.
const NPC::StepFunc kRoam = static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep);
const NPC::StepFunc kBrood = static_cast<NPC::StepFunc>(&NpcBoss5::bornStep);
const NPC::StepFunc kAssault = static_cast<NPC::StepFunc>(&NpcBoss5::attackStep);

class Boss5 : public RoamingBossFixture {
protected:
    // Every action an assault, the first one due at once.
    static Boss5Args assaulting(float speed = 60) {
        Boss5Args a;
        a.speed = speed;
        a.actionTime = {0, 0};
        a.attackType = {10, 0};
        return a;
    }
    // The loss is counted from full health and adds up over a test, so most checks take the
    // difference between two readings.
    float hpLost() const { return BattleRunningData::data.maxHp - BattleRunningData::data.hp; }
};

TEST_F(Boss5, RoamsInsideItsBoxAndTurnsAtRandomWithinIt) {
    Boss5Args a;
    a.speed = 240;
    NpcBoss5* b = boss5(320, 750, a);
    ASSERT_NE(b, nullptr);
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    // 1800 frames are 30 s, in which the boss covers about 7200 px at 240 px/s. That is enough for
    // many crossings of a box 320 wide and 300 high.
    for (int i = 0; i < 1800; ++i) {
        frame();
        xMin = std::min(xMin, b->getPositionX());
        xMax = std::max(xMax, b->getPositionX());
        yMin = std::min(yMin, b->getPositionY());
        yMax = std::max(yMax, b->getPositionY());
    }
    // A bounce comes only after the boss is already outside, so the readings may overshoot by 240
    // / 60 = 4 px, which allows y from 596 to 904.
    const float step = 240.f / 60;  // one frame's way past a bound
    EXPECT_GE(xMin, 160 - step);
    EXPECT_LE(xMax, 480 + step);
    EXPECT_GE(yMin, 600 - step);
    EXPECT_LE(yMax, 900 + step);
    // The bounds above would also hold for a boss that never moved. These two checks need it to
    // come within 40 px of both the bottom and the top.
    EXPECT_LT(yMin, 640.f) << "it gets about";
    EXPECT_GT(yMax, 860.f);
    EXPECT_EQ(b->stepFunc, kRoam) << "its wait is long";
}

// Each case puts the boss at a height with a heading and an overdue turn, then runs a single
// frame, so a bounce and a random turn compete. The bounce wins only when the boss is outside and
// still heading outward. At 901 with vy -60 it is already coming back, so the turn goes ahead.
TEST_F(Boss5, ABounceOffTheTopRestartsTheTurnTimerAndABounceTakesTheTurnsPlace) {
    const struct {
        float y, vy;
        bool turns;       // the heading changes at random
        bool timerReset;  // the turn timer starts again
        float vyAfter;
    } cases[] = {
        {901, 60, false, true, -60},   // the top: turned back, timer restarted
        {599, -60, false, false, 60},  // the bottom: turned back, the due turn waits
        {750, 60, true, true, 0},      // inside: the due turn
        {901, -60, true, true, 0},     // above, coming back: the due turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y) + " vy " + std::to_string(c.vy));
        NpcBoss5* b = boss5(320, c.y);
        b->velocity = engine::Vec2(0, c.vy);
        // A timer of 5 against an interval of 1 makes the turn overdue before the frame starts.
        b->turnTimer = 5;
        b->turnInterval = 1;  // due
        b->moveSpeed = 60;
        frame();
        // The timer reads exactly 0 only if this frame restarted it. At the bottom it keeps its
        // count, so the overdue turn is still pending after the bounce.
        EXPECT_EQ(b->turnTimer == 0.f, c.timerReset);
        // A random heading can't be predicted, so these cases only check that it differs from the
        // old one and that the newly drawn interval is at most 3 s. Their vyAfter is not read.
        if (c.turns) {
            EXPECT_NE(b->velocity, engine::Vec2(0, c.vy));
            EXPECT_LE(b->turnInterval, 3.f);
        } else {
            EXPECT_EQ(b->velocity, engine::Vec2(0, c.vyAfter));
        }
        b->removeFromParentAndCleanup(true);
    }
}

// The height limit is strict: 600 itself still blocks the action and 601 allows it. With
// actionTime at zero the wait is over at once, so height alone decides.
TEST_F(Boss5, ActsOnlyAbove600AndItsWaitGoesOnBelow) {
    const struct {
        float y;
        bool acts;
    } cases[] = {{590, false}, {600, false}, {601, true}, {899, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y));
        Boss5Args a;
        a.actionTime = {0, 0};
        NpcBoss5* b = boss5(320, c.y, a);
        frames(20);
        EXPECT_EQ(b->stepFunc != kRoam, c.acts);
        if (!c.acts) {
            // 20 frames are 0.33 s, so the timer passes 0.3 only if it kept running while the boss
            // was too low to act.
            EXPECT_GT(b->stateTimer, 0.3f) << "the wait goes on";
            // The boss is lifted by hand. Its wait ended long ago, so the first frame above the
            // limit must start the action.
            b->setPositionY(650);
            frame();
            EXPECT_EQ(b->stepFunc, kBrood) << "at once, once above";
        }
        b->removeFromParentAndCleanup(true);
        // Children are nodes of the world in their own right and have to be cleared separately, or
        // they would be left over for the next case.
        removeAll<NpcBoss5Child>();
    }
}

// A brood of n children takes n + 1 waits, one before each release and one more before the boss
// goes back to roaming. With no children it still takes one wait.
TEST_F(Boss5, ABroodReleasesOneChildEveryTenthOfASecondWithTheBossesFactors) {
    for (const int number : {0, 1, 3}) {
        SCOPED_TRACE("ChildNumber " + std::to_string(number));
        Boss5Args a;
        a.childNumber = number;
        NpcBoss5* b = boss5(320, 700, a);
        // Four different values make a swapped or missing factor show up. They are set before
        // activeBorn so that they are in place when the children are made.
        b->weaponFactors = {0.1f, 0.2f, 0.3f, 0.4f};
        b->activeBorn();
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "gongji");
        std::vector<float> releasedAt;
        float t = 0;
        int n = 0;
        // The limit of 120 frames makes a brood that never ends fail the checks below instead of
        // hanging the test.
        while (b->stepFunc == kBrood && n++ < 120) {
            const size_t before = exactlyOnWorld<NpcBoss5Child>().size();
            frame();
            t += 1.f / 60;
            // A frame that released two children would add only one entry here, and the count
            // check after the loop would then fail.
            if (exactlyOnWorld<NpcBoss5Child>().size() > before) releasedAt.push_back(t);
        }
        ASSERT_EQ(releasedAt.size(), static_cast<size_t>(number));
        // Each wait is the first frame past 0.1 s, counted from the last.
        releasedAt.push_back(t);  // the end of the brood
        float last = 0;
        for (size_t i = 0; i < releasedAt.size(); ++i) {
            // A wait must end after 0.1 s but before 0.125 s. At 60 frames a second that leaves
            // the sixth or seventh frame, depending on how the float sum of the steps rounds.
            EXPECT_GT(releasedAt[i] - last, 0.1f - 1e-4f) << i;
            EXPECT_LT(releasedAt[i] - last, 0.1f + 1.5f / 60) << i;
            last = releasedAt[i];
        }
        EXPECT_EQ(b->stepFunc, kRoam);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "daiji");
        for (NpcBoss5Child* c : exactlyOnWorld<NpcBoss5Child>()) {
            EXPECT_EQ(c->weaponFactors, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
            EXPECT_EQ(c->hp, a.childHp);
            EXPECT_EQ(c->damage, a.childDamage);
            EXPECT_EQ(c->fallSpeed, a.childSpeed);
            EXPECT_FALSE(c->countsAsEnemy);
        }
        b->removeFromParentAndCleanup(true);
        removeAll<NpcBoss5Child>();
    }
}

// The stage of each leap, when it started (stateTimer), where it aimed, and
// whether the world shook then.
struct LeapSeen {
    // This is jumpStage as it was before the frame that raised it, so the leap out of stage 0 is
    // recorded as 0. The other fields are read after that frame.
    int stage;
    float at;
    engine::Vec2 target;
    bool shook;
};

// The assault runs to its end while each rise of jumpStage is recorded as a leap and each drop in
// the player's health as a strike. The records are then compared with the expected table.
TEST_F(Boss5, TheAssaultLeapsByItsTableEachLeapWaitingForTheOneBeforeAndPlungesOnce) {
    NpcBoss5* b = boss5(320, 800, assaulting());
    ASSERT_NE(b, nullptr);
    frame();
    ASSERT_EQ(b->stepFunc, kAssault);
    std::vector<LeapSeen> leaps;
    float struckAt = -1;
    int strikes = 0;
    for (int n = 0; n < 400 && b->stepFunc == kAssault; ++n) {
        const int stage = b->jumpStage;
        const float lost = hpLost();
        // Clearing the world's actions before each frame means that shaking() afterwards reports
        // only a shake started in that frame, not the tail of an earlier one.
        world->stopAllActions();
        frame();
        if (b->jumpStage != stage) leaps.push_back({stage, b->stateTimer, b->jumpTarget, shaking()});
        if (hpLost() != lost) {
            ++strikes;
            struckAt = b->stateTimer;
            EXPECT_FLOAT_EQ(hpLost() - lost, 25.f);
        }
    }
    // Each row gives the time a leap must wait for, the x range of its random target and its fixed
    // y. The first six alternate between left and right, each 100 px lower than the last. Row 6 is
    // the plunge to y -96 and row 7 the leap back up to 360.
    const struct {
        float after;
        int xMin, xMax;
        float y;
    } table[] = {{0.5f, 80, 240, 800}, {1.0f, 400, 560, 700}, {1.5f, 80, 240, 600}, {2.0f, 400, 560, 500},
                 {2.5f, 80, 240, 400}, {3.0f, 400, 560, 300}, {3.5f, 160, 480, -96}, {3.7f, 160, 480, 360}};
    ASSERT_EQ(leaps.size(), 8u);
    for (size_t i = 0; i < leaps.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        EXPECT_EQ(leaps[i].stage, static_cast<int>(i));
        EXPECT_GT(leaps[i].at, table[i].after);
        EXPECT_GE(leaps[i].target.x, table[i].xMin);
        EXPECT_LE(leaps[i].target.x, table[i].xMax);
        EXPECT_EQ(leaps[i].target.y, table[i].y);
        EXPECT_TRUE(leaps[i].shook);
        // Leaps 0 to 6 start in the first frame or so past their time, for example between 0.5 and
        // 0.525 s for the first. A later start would mean that the leap before was still under
        // way.
        if (i < 7) EXPECT_LT(leaps[i].at, table[i].after + 1.5f / 60) << "the leap before had landed";
    }
    // Leap 7 is due at 3.7 s but must start after 3.75 s, because the plunge that began at about
    // 3.5 s is still on its way when the time comes.
    EXPECT_GT(leaps[7].at, 3.7f + 3.f / 60) << "the strike waits for the plunge to land";
    EXPECT_EQ(strikes, 1);
    // Exact equality holds because both values are the same stateTimer, read after the same frame.
    EXPECT_EQ(struckAt, leaps[7].at) << "the strike comes with the leap back up";
    // The climb.
    EXPECT_EQ(b->stepFunc, kRoam);
    // The heading is straight up at the configured speed of 60, and the interval of 1 s sets when
    // the first random turn may follow.
    EXPECT_EQ(b->velocity, engine::Vec2(0, 60));
    EXPECT_EQ(b->turnInterval, 1.f);
    EXPECT_TRUE(shaking()) << "the climb starts with a shake";
}

// The distance is measured to the plunge's own target, and the strike must come in a frame that
// starts less than 10 px from it.
TEST_F(Boss5, ThePlungeStrikesOnlyOnceTheBossIsWithinTenPixelsOfTheBottomEdge) {
    NpcBoss5* b = boss5(320, 800, assaulting(0));
    frame();
    // Stage 7 means that the plunge has started but not yet struck.
    framesUntil([b] { return b->jumpStage == 7; }, 400);
    ASSERT_EQ(b->jumpStage, 7);
    const float lost = hpLost();
    int n = 0;
    while (hpLost() == lost && n++ < 200) {
        const float y = b->getPositionY();
        // This has to be read before the frame, since the frame that strikes also sets jumpTarget
        // to the leap back up.
        const float toGo = b->jumpTarget.distance(b->getPosition());
        frame();
        if (hpLost() != lost) {
            EXPECT_LT(toGo, 10.f) << "y " << y;
            EXPECT_EQ(b->jumpStage, 8);
        }
    }
    EXPECT_FLOAT_EQ(hpLost() - lost, 25.f);
}

// Damage of 201 breaks the assault off while 200 does not, so the limit must be exceeded. Once the
// stage is 6, even 500 no longer stops the plunge. Each case lands one hit at a given stage and
// then follows the assault to its end.
TEST_F(Boss5, MoreThanTheBlockDamageUpToTheSixthLeapBreaksTheAssaultOff) {
    const struct {
        int atStage;  // the hit comes once the stage is this one
        float damage;
        bool breaks;
    } cases[] = {{0, 201, true}, {3, 201, true}, {5, 201, true}, {5, 200, false}, {6, 500, false}, {7, 500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.atStage) + " damage " + std::to_string(c.damage));
        // The battle data starts afresh for each case because the checks below compare the total
        // loss with 0 and 25, not with an earlier reading.
        holdline_test::freshBattleDataGatesShut();
        NpcBoss5* b = boss5(320, 800, assaulting(0));
        frame();
        ASSERT_EQ(b->stepFunc, kAssault);
        framesUntil([b, &c] { return b->jumpStage == c.atStage; }, 400);
        hit(b, c.damage);
        bool brokeOff = false, shookAtBreakLeap = false;
        float breakLeapY = 0, fromY = 0;
        for (int n = 0; n < 400 && b->stepFunc == kAssault; ++n) {
            const int stage = b->jumpStage;
            // The height before the frame is kept because the break-off leap is aimed relative to
            // it.
            fromY = b->getPositionY();
            world->stopAllActions();
            frame();
            // Stage 10 marks an assault that has been broken off, and the step to 11 is its one
            // leap away. Both lie outside the normal run of stages, so they can't be mistaken for
            // a regular leap.
            if (b->jumpStage == 10) brokeOff = true;
            if (stage == 10 && b->jumpStage == 11) {
                shookAtBreakLeap = shaking();
                breakLeapY = b->jumpTarget.y;
                // The leap goes 200 px up but no higher than 800: from 400 it aims at 600, and
                // from 700 at 800 instead of 900.
                EXPECT_EQ(breakLeapY, std::min(fromY + 200, 800.f));
            }
        }
        EXPECT_EQ(brokeOff, c.breaks);
        EXPECT_EQ(b->stepFunc, kRoam);
        if (c.breaks) {
            EXPECT_TRUE(shookAtBreakLeap);
            EXPECT_EQ(hpLost(), 0.f) << "no plunge";
        } else {
            EXPECT_EQ(hpLost(), 25.f);
        }
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss5, AfterAFullAssaultItClimbsStraightUpAndTurnsAfterOneSecond) {
    NpcBoss5* b = boss5(320, 800, assaulting(90));
    frame();
    framesUntil([b] { return b->stepFunc == kRoam; }, 400);
    ASSERT_EQ(b->velocity, engine::Vec2(0, 90));
    const float y0 = b->getPositionY();
    // The exact comparison ends the count at the first change of heading, so n is the length of
    // the climb in frames.
    const int n = framesUntil([b] { return b->velocity != engine::Vec2(0, 90); }, 120);
    EXPECT_NEAR(n / 60.f, 1.f, 1.5f / 60);
    // The expected rise follows from the measured time: 60 frames at 90 px/s give 90 px.
    EXPECT_NEAR(b->getPositionY() - y0, 90 * n / 60.f, 1.f) << "straight up";
}

// A point exactly on the edge counts as a hit: (0, 120) is 80 px from the centre. On the diagonal,
// (56, 256) is 79.2 px away and hits, while (57, 257) is 80.6 px away and misses.
TEST_F(Boss5, ItsHitAreaIsACircleOf80Round200AboveItsPosition) {
    NpcBoss5* b = boss5(320, 700);
    const struct {
        float dx, dy;
        bool hits;
    } cases[] = {{0, 200, true}, {0, 120, true}, {0, 119, false}, {80, 200, true},
                 {-81, 200, false}, {56, 256, true}, {57, 257, false}, {0, 281, false}};
    for (const auto& c : cases)
        EXPECT_EQ(bulletHits(b, 320 + c.dx, 700 + c.dy), c.hits) << c.dx << ", " << c.dy;
}

TEST_F(Boss5, NoFloorCarriesTheBossOrItsChildren) {
    NpcBoss5* b = boss5(320, 700);
    NpcBoss5Child* c = place(NpcBoss5Child::create(30, 4, 100), 200, 700);
    std::atomic<float> belt{5.f};
    for (NPC* npc : std::vector<NPC*>{b, c}) {
        // Offering the belt must leave otherDis null. A stored pointer would let the belt's value
        // move the boss or the child.
        npc->setOtherDis(&belt);
        EXPECT_EQ(npc->otherDis.load(), nullptr);
        NPC::publishHitViews();
        // The lock is taken after the hit views are published and held for forceMove. It is
        // released at the end of each pass, so the next publish runs without it.
        NPC::RegistryLock lock;
        EXPECT_FALSE(npc->forceMove(-10000, 10000));
    }
}

TEST_F(Boss5, AKillKeepsTheBarInTheDeath) {
    NpcBoss5* b = boss5(320, 700);
    hit(b, 5000);
    frames(30);
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
}

// --- the brood's children -----------------------------------------------------------

TEST_F(Boss5, AChildScattersUnhittableForPointFourSecondsThenFallsFasterAndArrives) {
    NpcBoss5Child* c = place(NpcBoss5Child::create(30, 4, 100), 320, 700);
    ASSERT_NE(c, nullptr);
    // The body starts 200 px above the child's own position and drops onto it during the scatter.
    EXPECT_EQ(c->skeleton->getPositionY(), 200.f);
    EXPECT_EQ(c->skeleton->getCurrentAnimation(0), "yidong");
    const engine::Vec2 from = c->getPosition();
    float t = 0;
    while (!c->hittable && t < 1) {
        EXPECT_FALSE(bulletHits(c, c->getPositionX(), c->getPositionY() + 30)) << t;
        frame();
        t += 1.f / 60;
        // The frame that ends the scatter is left out, since the formulas below hold only while it
        // lasts.
        if (!c->hittable) {
            // The child moves away at 200 px/s while its body falls by 1250 t². At 0.2 s it is 40
            // px out with the body at 150, and at 0.4 s the body reaches 0.
            EXPECT_NEAR(c->getPosition().distance(from), 200 * t, 0.5f);
            EXPECT_NEAR(c->skeleton->getPositionY(), 200 - 1250 * t * t, 0.5f);
        }
    }
    EXPECT_NEAR(t, 0.4f, 1.5f / 60);
    EXPECT_EQ(c->skeleton->getPositionY(), 0.f);
    EXPECT_TRUE(bulletHits(c, c->getPositionX(), c->getPositionY() + 30));
    // The hit area reaches 36 px sideways: 36 hits and 37 misses.
    EXPECT_TRUE(bulletHits(c, c->getPositionX() + 36, c->getPositionY() + 70));
    EXPECT_FALSE(bulletHits(c, c->getPositionX() + 37, c->getPositionY() + 30));
    // The fall: straight down, 3 % faster a frame below 240.
    const float x = c->getPositionX();
    float speedAt240 = -1;
    int n = 0;
    const float lostBefore = hpLost();
    while (c->getParent() && n++ < 600) {
        // The speed is read before the frame because the frame itself may raise it.
        const float speed = c->fallSpeed, y = c->getPositionY();
        world->stopAllActions();
        frame();
        // In the frame of its arrival the child stops being active, so the checks for a falling
        // child no longer apply.
        if (!c->isActive) break;
        EXPECT_EQ(c->getPositionX(), x);
        // The height after the move decides which rule applies. Below 240 the growth compounds:
        // 100 becomes 103, then 106.09.
        if (c->getPositionY() < 240) {
            EXPECT_FLOAT_EQ(c->fallSpeed, speed * 1.03f);
            if (speedAt240 < 0) speedAt240 = speed;
        } else {
            EXPECT_EQ(c->fallSpeed, 100.f) << y;
        }
    }
    EXPECT_LT(c->getPositionY(), -100.f);
    EXPECT_FLOAT_EQ(hpLost() - lostBefore, 4.f);
    EXPECT_FALSE(shaking()) << "a child's arrival does not shake";
    frames(4);
    EXPECT_FLOAT_EQ(hpLost() - lostBefore, 4.f) << "once";
    // Together with the four frames before, this makes 0.13 s, just past the 0.1 s for which the
    // arrived child stays on the world.
    frames(4);
    EXPECT_TRUE(exactlyOnWorld<NpcBoss5Child>().empty()) << "gone 0.1 s later";
}

TEST_F(Boss5, AShotChildPlaysTheWalkerDeathInItsBloodColourThenLeavesTheEggsStain) {
    NpcBoss5Child* c = place(NpcBoss5Child::create(30, 4, 100), 320, 700);
    // Half a second takes the child past its 0.4 s scatter, during which the hit would not land.
    frames(30);
    ASSERT_TRUE(c->hittable);
    // A stain is recognised as a sprite directly on the world at z-order -1. The check for an
    // empty list before the hit shows that nothing else there matches.
    const auto stains = [this] {
        std::vector<engine::Sprite*> found;
        for (engine::Node* n : world->getChildren())
            if (n->getLocalZOrder() == -1)
                if (auto* s = dynamic_cast<engine::Sprite*>(n)) found.push_back(s);
        return found;
    };
    ASSERT_TRUE(stains().empty());
    EXPECT_EQ(hit(c, 50), 50);
    EXPECT_TRUE(c->isKilled);
    ASSERT_FALSE(NPC::killed_id.empty());
    EXPECT_EQ(NPC::killed_id.back(), 92051);
    EXPECT_EQ(BattleRunningData::data.score, 1);
    // The skeleton is hidden because the child's own node shows the death, which is why the colour
    // and the anchor at its feet are checked on the child itself.
    EXPECT_FALSE(c->skeleton->isVisible());
    EXPECT_EQ(c->getColor(), engine::Color3B(49, 67, 26));
    EXPECT_EQ(c->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    ASSERT_EQ(stains().size(), 1u);
    engine::Sprite* stain = stains()[0];
    EXPECT_EQ(stain->getColor(), engine::Color3B(49, 67, 26));
    EXPECT_EQ(stain->getOpacity(), 0);
    // 24 frames are exactly the 0.4 s of the fade, from opacity 0 to 255.
    frames(24);
    EXPECT_EQ(stain->getOpacity(), 255) << "faded in over 0.4 s";
    framesUntil([this] { return exactlyOnWorld<NpcBoss5Child>().empty(); }, 120);
    EXPECT_TRUE(exactlyOnWorld<NpcBoss5Child>().empty()) << "gone after the walker death";
    frames(60 * 6);
    EXPECT_TRUE(stains().empty()) << "the stain is gone too";
}

}  // namespace
