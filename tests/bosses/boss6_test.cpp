// Boss 6 on the built package: the ring of eye-balls and the stand after
// it, the defence stance and its guard, dash mode and its rams, all three
// in one frame, the death on both tracks, and the eye-balls: the opening
// ring, the sink, the arrival, the hit box and the kill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RoamingBossFixture.h"
#include "battle/BattleRunningData.h"
#include "engine/Random.h"

namespace {

using boss_test::RoamingBossFixture;
using Pair = SkeletalBoss::Pair;

// All three are cast to the base's pointer type so that they compare with stepFunc. Volleys and
// the stance run inside the wander and have no step of their own, so tests read them from velocity
// and defending.
const NPC::StepFunc kWander = static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep);
const NPC::StepFunc kDash = static_cast<NPC::StepFunc>(&NpcBoss6::dashStep);
const NPC::StepFunc kRam = static_cast<NPC::StepFunc>(&NpcBoss6::dashAttackStep);

class Boss6 : public RoamingBossFixture {
protected:
    float hpLost() const { return BattleRunningData::data.maxHp - BattleRunningData::data.hp; }
    // The pointers stay good only while the balls are on the world, so a test that waits for them
    // to go calls this again each frame.
    std::vector<NpcBoss6Egg*> balls() const { return exactlyOnWorld<NpcBoss6Egg>(); }
    // A boss at (320, 800) at 60 px/s, one frame into dash mode.
    NpcBoss6* dashingBoss(const Pair& attackTime) {
        Boss6Args a;
        a.speed = 60;
        a.attackTime = attackTime;
        NpcBoss6* b = boss6(320, 800, a);
        // 100 of 1000 is below the fifth at which dash mode begins, so the single frame that
        // follows is enough to enter it.
        b->hp = 100;
        frame();
        return b;
    }
};

TEST_F(Boss6, AVolleyThrowsTwelveEyeBallsThatOpenToARingAndTheBossStandsPointFourSeconds) {
    Boss6Args a;
    a.speed = 60;
    NpcBoss6* b = boss6(320, 800, a);
    ASSERT_NE(b, nullptr);
    frames(5);
    // Calling the volley directly skips the wait for it, so the ring's timing starts at a known
    // frame.
    b->activeAttack();
    EXPECT_EQ(b->stepFunc, kWander) << "the boss stays in its wander";
    EXPECT_EQ(b->velocity, engine::Vec2(0, 0));
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "gongji");
    const engine::Vec2 centre = b->getPosition();
    std::vector<NpcBoss6Egg*> ring = balls();
    ASSERT_EQ(ring.size(), 12u);
    for (size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        // The balls come back in the order they were thrown, 30 degrees apart and converted to
        // radians. Ball 3, for example, sits at 90 degrees, about 1.571.
        EXPECT_FLOAT_EQ(ring[i]->orbitAngle, static_cast<float>(i) * 30 * 0.017453292f);
        EXPECT_EQ(ring[i]->getPosition(), centre);
        EXPECT_EQ(ring[i]->weaponFactors, a.childWeapon);
        EXPECT_EQ(ring[i]->hp, 20.f);
        EXPECT_EQ(ring[i]->damage, 3.f);
        EXPECT_FALSE(ring[i]->countsAsEnemy);
    }
    frame();
    EXPECT_GT(ring[0]->getPositionY(), centre.y) << "angle 0 straight above";
    EXPECT_NEAR(ring[0]->getPositionX(), centre.x, 0.2f);
    // The ring opens as 720 t² and is full at 0.4 s.
    frames(22);
    // The ball's own timer is used so that the formula sees the same time as the ball. After 23
    // frames, about 0.383 s, the radius is near 106 px.
    const float t = ring[0]->stateTimer;
    EXPECT_NEAR(ring[0]->getPosition().distance(centre), 720 * t * t, 0.5f);
    EXPECT_EQ(b->velocity, engine::Vec2(0, 0)) << "still standing";
    // Two more frames bring the timer to about 0.417 s, past the end of the opening.
    frames(2);
    EXPECT_GT(ring[0]->stateTimer, 0.4f);
    // The radius stops at 720 × 0.4² = 115.2 instead of growing to 125. It is measured from each
    // ball's own centre, which by now may have begun to sink.
    for (NpcBoss6Egg* e : ring) EXPECT_NEAR(e->getPosition().distance(e->orbitCentre), 115.2f, 0.01f);
    EXPECT_NE(b->velocity, engine::Vec2(0, 0)) << "off again after 0.4 s";
    frames(30);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "daiji");
}

TEST_F(Boss6, EyeBallsSinkAt160AndEachHurtsThePlayerBelowMinus100WithAShake) {
    NpcBoss6* b = boss6(320, 600);
    b->activeAttack();
    b->removeFromParentAndCleanup(true);  // the ring lives on by itself
    // 25 frames take the ring past its 0.4 s opening, so the sink can be measured from here.
    frames(25);
    std::vector<NpcBoss6Egg*> ring = balls();
    ASSERT_EQ(ring.size(), 12u);
    const float y0 = ring[0]->orbitCentre.y;
    frames(30);
    EXPECT_NEAR(y0 - ring[0]->orbitCentre.y, 160 * 0.5f, 0.5f) << "the centre sinks at 160 px/s up high";
    int arrivals = 0, shaken = 0;
    // The list is fetched anew each pass because balls leave as they arrive. The limit of 600
    // frames ends the test if one never does.
    for (int n = 0; n < 600 && !balls().empty(); ++n) {
        const float lost = hpLost();
        world->stopAllActions();
        frame();
        if (hpLost() > lost) {
            // Several balls can arrive in one frame, so the loss is divided by the 3 each one
            // costs: a loss of 6 counts as two. Rounding absorbs the float error.
            arrivals += static_cast<int>(std::lround((hpLost() - lost) / 3));
            shaken += shaking() ? 1 : 0;
        }
    }
    EXPECT_TRUE(balls().empty());
    EXPECT_EQ(arrivals, 12) << "each one by itself";
    EXPECT_FLOAT_EQ(hpLost(), 36.f);
    // This counts frames with a shake, not balls, and balls that arrive together share a frame.
    // That is why only a lower limit is checked.
    EXPECT_GE(shaken, 1);
}

// The stance lasts a fixed 6 s, while the pause is drawn from its pair in milliseconds: 1500 and
// 1000 allow anything from 1.0 to 1.5 s. Each case follows one rise, the drop and the next rise.
TEST_F(Boss6, TheStanceRisesForSixSecondsAndDropsForAPauseFromItsPhase) {
    const struct {
        Pair pause;
        float soonest, latest;  // s from the drop to the next rise
    } cases[] = {{{0, 0}, 1.f / 60, 1.f / 60}, {{1000, 1000}, 1.0f, 1.0f}, {{1500, 1000}, 1.0f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pause[0]));
        Boss6Args a;
        a.defenceTime = c.pause;
        NpcBoss6* b = boss6(320, 700, a);
        b->defenceDelay = 0;  // the first stance is due
        frame();
        ASSERT_TRUE(b->defending);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "fangyu1");
        // The same field serves both phases. It holds the length of the stance while that is up
        // and the length of the pause once it is down.
        EXPECT_EQ(b->defenceDelay, 6.f);
        int n = framesUntil([b] { return !b->defending; }, 600);
        EXPECT_NEAR(n / 60.f, 6.f, 1.5f / 60);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "fangyu3");
        n = framesUntil([b] { return b->defending; }, 600);
        // The slack covers whole frames. For the pause of zero it accepts a rise one or two frames
        // after the drop.
        EXPECT_GE(n / 60.f, c.soonest - 0.5f / 60);
        EXPECT_LE(n / 60.f, c.latest + 1.5f / 60);
        b->removeFromParentAndCleanup(true);
    }
}

// While the stance is up, the kind of hit decides whether it hurts, and being automatic makes no
// difference to that. With the stance down, kinds 0 and 1 hurt as well.
TEST_F(Boss6, WithTheStanceUpOnlyHitsOfKindsTwoAndThreeHurt) {
    const struct {
        bool up;
        int kind;
        bool automatic;
        bool hurts;
    } cases[] = {{true, 0, false, false}, {true, 1, false, false}, {true, 0, true, false}, {true, 2, false, true},
                 {true, 3, false, true},  {true, 3, true, true},   {false, 0, false, true}, {false, 1, false, true}};
    NpcBoss6* b = boss6(320, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "up" : "down") + " kind " + std::to_string(c.kind));
        b->defending = c.up;
        // The combo is cleared for each case so that a value above 0 can only come from this hit.
        // The health is read anew too, since one boss takes all the hits.
        BattleRunningData::data.combo = 0;
        const float before = b->hp;
        const int shown = hit(b, 10, c.kind, c.automatic);
        EXPECT_EQ(shown, c.hurts ? 10 : 0);
        EXPECT_FLOAT_EQ(before - b->hp, c.hurts ? 10.f : 0.f);
        EXPECT_EQ(b->skeleton->getColor() == engine::Color3B(255, 0, 0), c.hurts) << "the flash";
        // An automatic hit of kind 3 gets through the stance but still adds nothing to the combo.
        EXPECT_EQ(BattleRunningData::data.getCombo() > 0, c.hurts && !c.automatic);
        // The red flash has to fade before the next case, or a blocked hit would seem to have
        // caused one.
        frames(10);
    }
}

TEST_F(Boss6, ExactlyAFifthStaysInTheWanderAndBelowItDashModeIsForGood) {
    Boss6Args a;
    a.speed = 60;
    a.attackTime = {2000, 2000};
    NpcBoss6* b = boss6(320, 700, a);
    // The limit is strict: at exactly 200 the boss keeps wandering for all 30 frames, and at 199.9
    // a single frame switches it.
    b->hp = 200;  // exactly 0.2 of 1000
    frames(30);
    EXPECT_EQ(b->stepFunc, kWander);
    b->hp = 199.9f;
    b->defending = false;
    b->defenceTimer = 0;
    // With 100 s of pause still to go, the stance could not rise by itself, so its rise in the
    // next frame must come from dash mode.
    b->defenceDelay = 100;  // in the middle of a pause
    frame();
    EXPECT_EQ(b->stepFunc, kDash);
    EXPECT_TRUE(b->defending);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "fangyu1");
    // 20 s is more than three times the normal 6 s stance, so a drop by the usual timer would show
    // up.
    for (int n = 0; n < 60 * 20; ++n) {
        frame();
        ASSERT_TRUE(b->defending) << "the stance never drops";
        ASSERT_TRUE(b->stepFunc == kDash || b->stepFunc == kRam);
        ASSERT_TRUE(balls().empty()) << "no rings";
    }
    EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "fangyu2");
}

TEST_F(Boss6, ARamCostsItsDamageInTheFirstFrameAfterPointFourSecondsOfFlight) {
    NpcBoss6* b = dashingBoss({300, 300});
    ASSERT_EQ(b->stepFunc, kDash);
    // A heading change would overwrite the ram's velocity and spoil the aim checked below.
    b->turnInterval = 100;  // no heading change in the way
    framesUntil([b] { return b->stepFunc == kRam; }, 60);
    ASSERT_EQ(b->stepFunc, kRam);
    const engine::Vec2 start = b->getPosition();
    // The ram aims at (320, 0) and sets its speed to get there in 0.4 s. From a height of 800 that
    // is 2000 px/s downwards.
    EXPECT_NEAR(b->velocity.x, (320 - start.x) / 0.4f, 0.01f);
    EXPECT_NEAR(b->velocity.y, (0 - start.y) / 0.4f, 0.01f);
    float flown = 0;
    int n = 0;
    while (b->stepFunc == kRam && n++ < 60) {
        const float lost = hpLost();
        world->stopAllActions();
        // The position before the frame is kept to show that the frame of the strike deals its
        // damage without moving the boss.
        const engine::Vec2 at = b->getPosition();
        frame();
        flown += 1.f / 60;
        if (b->stepFunc == kRam) {
            EXPECT_EQ(hpLost(), lost);
        } else {
            EXPECT_GT(flown, 0.4f);
            EXPECT_LT(flown, 0.4f + 1.5f / 60);
            EXPECT_FLOAT_EQ(hpLost() - lost, 30.f);
            EXPECT_TRUE(shaking());
            EXPECT_EQ(b->getPosition(), at) << "it does not move in that frame";
            // One frame of flight from about 800 covers roughly 33 px, so 60 leaves room for
            // ending a frame short of the target.
            EXPECT_LT(b->getPositionY(), 60.f) << "it got close to the bottom centre";
        }
    }
    EXPECT_EQ(b->stepFunc, kDash);
    // The wander's bounce takes it back up.
    frame();
    EXPECT_GE(b->velocity.y, 0.f);
}

// The ram and the random turn are both due in one frame, and the turn has the last word on
// velocity. The boss is in the ram step but flies at its normal 60 px/s, not at the speed aimed at
// the bottom centre.
TEST_F(Boss6, AHeadingChangeDueInTheRamsFirstFrameSendsItOffAtRandom) {
    NpcBoss6* b = dashingBoss({0, 0});
    ASSERT_EQ(b->stepFunc, kDash);
    b->turnInterval = 0;
    b->turnTimer = 0;
    frame();
    ASSERT_EQ(b->stepFunc, kRam);
    EXPECT_NEAR(b->velocity.length(), 60.f, 0.01f) << "a random heading at its speed";
}

// With every wait at zero and health below the fifth, one frame has to do all three. The volley
// still goes out although dash mode throws no rings, so it must come before the switch.
TEST_F(Boss6, AVolleyAToggleAndTheDashCanAllComeInOneFrame) {
    Boss6Args a;
    a.attackTime = {0, 0};
    a.defenceTime = {0, 0};
    NpcBoss6* b = boss6(320, 700, a);
    b->hp = 100;
    b->defenceDelay = 0;
    frame();
    EXPECT_EQ(balls().size(), 12u);
    EXPECT_EQ(b->stepFunc, kDash);
    EXPECT_TRUE(b->defending);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "fangyu1");
    // The toggle and the dash each start fangyu1 and queue fangyu2 behind it, and the first queued
    // entry is not dropped.
    EXPECT_EQ(b->skeleton->getQueuedCount(1), 2u) << "fangyu2 of the toggle and of the dash behind it";
}

TEST_F(Boss6, ItsHitAreaIsACircleOf78Round150AboveItsPosition) {
    NpcBoss6* b = boss6(320, 700);
    const struct {
        float dx, dy;
        bool hits;
    } cases[] = {{0, 150, true}, {0, 72, true}, {0, 71.9f, false}, {78, 150, true}, {-78.1f, 150, false}, {0, 229, false}};
    for (const auto& c : cases)
        EXPECT_EQ(bulletHits(b, 320 + c.dx, 700 + c.dy), c.hits) << c.dx << ", " << c.dy;
}

TEST_F(Boss6, ItsDeathSetsSiwangOnTrackZeroAndFangyu3OnTrackOneWithTheBarShown) {
    NpcBoss6* b = boss6(320, 700);
    b->defending = true;
    // Kind 2 is needed here, because with the stance up a hit of kind 0 would do no damage and the
    // boss would not die.
    hit(b, 5000, 2);
    ASSERT_TRUE(b->isKilled);
    frames(15);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
    EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "fangyu3");
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_EQ(BattleRunningData::data.score, boss_test::kBoss6Point);
}

TEST_F(Boss6, NoFloorCarriesTheBossOrItsEyeBalls) {
    NpcBoss6* b = boss6(320, 700);
    NpcBoss6Egg* e = place(NpcBoss6Egg::create(20, 3, engine::Vec2(320, 700), 0), 320, 700);
    std::atomic<float> belt{5.f};
    for (NPC* npc : std::vector<NPC*>{b, e}) {
        // The belt must not be stored, for the eye-ball as for the boss, so otherDis stays null
        // and forceMove has nothing to apply.
        npc->setOtherDis(&belt);
        EXPECT_EQ(npc->otherDis.load(), nullptr);
        NPC::publishHitViews();
        NPC::RegistryLock lock;
        EXPECT_FALSE(npc->forceMove(-10000, 10000));
    }
}

// --- the eye-balls ------------------------------------------------------------------

TEST_F(Boss6, AnEyeBallIsHitOnTheBallOnlyAndAKillScoresOneWithoutCoins) {
    NpcBoss6Egg* e = place(NpcBoss6Egg::create(20, 3, engine::Vec2(320, 700), 0), 320, 700);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bodySprite->getPosition(), engine::Vec2(17.5f, 158));
    // The box reaches 19 px each way from the ball's sprite at (17.5, 158), giving x from -1.5 to
    // 36.5 and y from 139 to 177, edges included. The node's own position at (0, 0) lies well
    // below it and misses.
    const struct {
        float dx, dy;
        bool hits;
    } cases[] = {{-1.5f, 139, true}, {36.5f, 177, true}, {-1.6f, 150, false}, {36.6f, 150, false},
                 {17, 138.9f, false}, {17, 177.1f, false}, {0, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(bulletHits(e, 320 + c.dx, 700 + c.dy), c.hits) << c.dx << ", " << c.dy;
    // A hit of 5 leaves the ball alive, so the flash can be seen to come and go before the kill.
    hit(e, 5);
    EXPECT_EQ(e->bodySprite->getColor(), engine::Color3B(255, 0, 0));
    // 13 frames are 0.217 s, just past the 0.2 s of the flash.
    frames(13);
    EXPECT_EQ(e->bodySprite->getColor(), engine::Color3B(255, 255, 255)) << "0.2 s";
    // The count is taken before the kill and compared again after the ball is gone, so coins
    // dropped at any point of the death would show.
    const int coinsBefore = BattleRunningData::data.droppedCoins;
    hit(e, 50);
    ASSERT_TRUE(e->isKilled);
    EXPECT_EQ(NPC::killed_id.back(), 92061);
    EXPECT_EQ(BattleRunningData::data.score, 1);
    frames(6);
    EXPECT_LT(e->getOpacity(), 255);
    framesUntil([this] { return balls().empty(); }, 120);
    EXPECT_TRUE(balls().empty()) << "gone after the blast";
    EXPECT_EQ(BattleRunningData::data.droppedCoins, coinsBefore);
}

}  // namespace
