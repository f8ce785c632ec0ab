// Boss 17 on the built package: the endless wander, the clouds and their
// schedule, bounds and opacity, the volley schedule by health phase and
// its bad intervals, the bullets' orbit, arrival, hit box and trail, slow
// motion, the end of the clouds at the kill, and the floors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RoamingBossFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::RoamingBossFixture;

// A member function pointer compares only with one of its own type, so the boss's step is cast to
// the base type that stepFunc holds. Equality with it is how the tests tell that the boss is
// wandering.
const NPC::StepFunc kWander = static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep);

class Boss17 : public RoamingBossFixture {
protected:
    // A difference from the maximum, so it reads as damage taken only while the battle began at
    // full health. Tests that watch a single frame compare two readings instead.
    float hpLost() const { return BattleRunningData::data.maxHp - BattleRunningData::data.hp; }
    std::vector<Boss17Smoke*> clouds() const { return onWorld<Boss17Smoke>(); }
    std::vector<NpcBoss17Bullet*> bullets() const { return exactlyOnWorld<NpcBoss17Bullet>(); }
    std::vector<NpcBoss17RSmoke*> puffs() const { return onWorld<NpcBoss17RSmoke>(); }
};

TEST_F(Boss17, NeverLeavesItsWanderAndPlaysJieshugongjiOnceAtCreation) {
    Boss17Args a;
    a.speed = 120;
    NpcBoss17* b = boss17(320, 700, a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "jieshugongji");
    // The list starts with the creation animation and grows only on a change, so 600 frames shrink
    // to the order of the animations. A second jieshugongji would add a third entry and fail the
    // comparison at the end.
    std::vector<std::string> played{"jieshugongji"};
    for (int n = 0; n < 600; ++n) {
        frame();
        ASSERT_EQ(b->stepFunc, kWander) << "its action times of 0 decide nothing";
        const std::string now = b->skeleton->getCurrentAnimation(0);
        if (played.back() != now) played.push_back(now);
        // At 120 px a second one frame moves 120 / 60 = 2 px, so the slack on both bounds is a
        // single step past the turning point.
        ASSERT_GE(b->getPositionY(), 480 - 2.f);
        ASSERT_LE(b->getPositionY(), 900 + 2.f);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"jieshugongji", "yidong"}));
}

TEST_F(Boss17, TwoCloudsPerTwentiethOfASecondAtMostOnePairAFrame) {
    NpcBoss17* b = boss17(320, 700);
    size_t made = 0;
    for (int n = 0; n < 60; ++n) {  // 1 s: due every 0.05 s from 0.0333 s
        const size_t before = clouds().size();
        frame();
        made += clouds().size() - before;  // none ends within a second
    }
    // One second at 0.05 s a pair gives 20 pairs, or 40 clouds. The tolerance of 2 is one pair,
    // since due times fall between frames.
    EXPECT_NEAR(static_cast<double>(made), 40.0, 2.0);
    // A schedule half a second behind catches up one pair a frame.
    b->nextCloudTime = LogicTimer::getCurrentS() - 0.5f;
    // The clouds of the first second must go too: lives start at 1 s, so the oldest would soon end
    // and lower the count that the loop takes its differences from.
    removeAll<Boss17Smoke>();  // none of the new ones ends in the next frames
    for (int n = 0; n < 8; ++n) {
        const size_t before = clouds().size();
        frame();
        // Half a second of delay is worth ten pairs, so eight frames do not use it up. Catching up
        // at once would show 20 or more clouds in the first frame and none in the next.
        EXPECT_EQ(clouds().size() - before, 2u) << n;
    }
}

TEST_F(Boss17, CloudsSweepSidewaysFromAroundTheBossAndPulseInAndOut) {
    NpcBoss17* b = boss17(320, 700);
    // Three frames are 0.05 s: past the first due time of 0.0333 s and short of the next at 0.0833
    // s, so exactly one pair exists.
    frames(3);
    std::vector<Boss17Smoke*> made = clouds();
    ASSERT_EQ(made.size(), 2u);
    Boss17Smoke* a = made[0];
    Boss17Smoke* z = made[1];
    EXPECT_GT(a->driftSpeed, 0.f);
    EXPECT_LT(z->driftSpeed, 0.f);
    EXPECT_GE(a->lifeSpan, 1.f);
    EXPECT_LE(a->lifeSpan, 2.f);
    EXPECT_GE(z->lifeSpan, 1.f);
    EXPECT_LE(z->lifeSpan, 3.f);
    // Speed is tied to life so that a cloud covers 320 px before it ends: a life of 2 s means 160
    // px a second, a life of 1 s means 320.
    EXPECT_FLOAT_EQ(a->driftSpeed * a->lifeSpan, 320.f);
    EXPECT_FLOAT_EQ(z->driftSpeed * z->lifeSpan, -320.f);
    EXPECT_EQ(a->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    // Many pairs: A starts up to 320 px left of the boss, B up to 320 px right,
    // both within 240 px of its height, at whole pixels, drawn by height.
    frames(40);
    for (Boss17Smoke* s : clouds()) {
        // The start is not stored, so the distance covered is taken back off. A cloud at x 200
        // with speed 160 and age 0.5 s started at 200 - 80 = 120.
        const float startX = s->getPositionX() - s->driftSpeed * s->age;
        if (s->driftSpeed > 0) {
            EXPECT_GE(startX, 320 - 320 - 0.01f);
            EXPECT_LE(startX, 320 + 0.01f);
        } else {
            EXPECT_GE(startX, 320 - 0.01f);
            EXPECT_LE(startX, 320 + 320 + 0.01f);
        }
        EXPECT_GE(s->getPositionY(), 700 - 240.f);
        EXPECT_LE(s->getPositionY(), 700 + 240.f);
        EXPECT_EQ(s->getPositionY(), std::trunc(s->getPositionY()));
        EXPECT_EQ(s->getLocalZOrder(), static_cast<int>(1137 - s->getPositionY()));
        // Half a sine wave over the life: 0 at birth, 255 at the middle, 0 at the end. At a
        // quarter of the life it is sin(pi / 4) * 255 = 180.3, cut to 180.
        EXPECT_EQ(s->getOpacity(), static_cast<int>(std::sin(s->age * 3.1415929f / s->lifeSpan) * 255));
    }
    // Each goes once its life is over.
    const float life = a->lifeSpan;
    // The cloud removes itself, after which the raw pointer may not be read. The handle turns null
    // instead, and the life span is copied beforehand for the same reason.
    engine::NodeHandle<Boss17Smoke> first(a);
    b->removeFromParentAndCleanup(true);
    framesUntil([&first] { return first.get() == nullptr; }, 400);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_GT(life, 0.f);
}

TEST_F(Boss17, CloudsAndPuffsFollowSlowMotion) {
    NpcBoss17* b = boss17(320, 700);
    frames(3);
    Boss17Smoke* s = clouds()[0];
    // Puffs come from bullets, so one is placed by hand instead of waiting for a volley.
    NpcBoss17RSmoke* p = place(NpcBoss17RSmoke::create(), 100, 100);
    ASSERT_NE(p, nullptr);
    b->removeFromParentAndCleanup(true);
    LogicTimer::setTimeScale(0.5f);
    const float x = s->getPositionX(), age = s->age, alpha = p->alpha;
    frames(6);
    // Six frames are 0.1 s of real time and 0.05 s at half speed. Age, drift and fading must agree
    // on that: the alpha, losing 512 a second, drops by 25.6.
    EXPECT_NEAR(s->age - age, 0.05f, 1e-4f);
    EXPECT_NEAR(s->getPositionX() - x, s->driftSpeed * 0.05f, 1e-3f);
    EXPECT_NEAR(alpha - p->alpha, 512 * 0.05f, 0.01f);
}

TEST_F(Boss17, TheCloudsStopAtTheBossesDeathAndTheOnesMadeEndByThemselves) {
    NpcBoss17* b = boss17(320, 700);
    frames(20);
    ASSERT_FALSE(clouds().empty());
    hit(b, 5000);
    ASSERT_TRUE(b->isKilled);
    const size_t left = clouds().size();
    frames(30);
    // Not an equality, because clouds made before the death may run out during these 30 frames. A
    // rise is what would betray a new one.
    EXPECT_LE(clouds().size(), left) << "no new ones";
    // Four more seconds exceed the longest cloud life of 3 s, so even one made in the last frame
    // before the kill has ended.
    frames(60 * 4);
    EXPECT_TRUE(clouds().empty());
}

TEST_F(Boss17, VolleysComeEveryIntervalOfTheHealthPhaseAndBadIntervalsNeverFire) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Slot 1 serves health above half, slot 2 half and below. The 0.1 s in slot 0 is a decoy: read
    // by mistake, it would give about 31 volleys.
    const struct {
        std::array<float, 3> intervals;
        float hp;  // of 1000
        int volleys;  // in 3.17 s
    } cases[] = {
        {{0.1f, 1, 0.5f}, 1000, 3},  // full health: phase 1
        {{0.1f, 1, 0.5f}, 501, 3},
        {{0.1f, 1, 0.5f}, 500, 6},   // half: phase 2
        {{0.1f, inf, 0.5f}, 1000, 0},
        {{0.1f, -1, 0.5f}, 1000, 0},
        {{0.1f, nan, 0.5f}, 1000, 0},
        {{0.1f, 0, 0.5f}, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.intervals[1]) + " hp " + std::to_string(c.hp));
        holdline_test::freshBattleDataGatesShut();
        Boss17Args a;
        a.shotIntervals = c.intervals;
        a.hp = 1000;
        NpcBoss17* b = boss17(320, 800, a);
        // Health must be set before activeMotion, which lays out the schedule for the phase it
        // finds. In the other order the 500 hp case would start on the interval for full health.
        b->hp = c.hp;
        b->activeMotion();  // the schedule in this phase
        int volleys = 0;
        // 190 frames end at 3.17 s, clear of a due time: with 1 s the volleys fall at 1, 2 and 3
        // s, with 0.5 s the sixth falls at 3 s and the seventh would at 3.5 s.
        for (int n = 0; n < 190; ++n) {
            const size_t before = bullets().size();
            frame();
            const size_t now = bullets().size();
            if (now > before) {
                EXPECT_EQ(now - before, 3u);
                ++volleys;
            }
        }
        EXPECT_EQ(volleys, c.volleys);
        b->removeFromParentAndCleanup(true);
        removeAll<NpcBoss17Bullet>();
        removeAll<Boss17Smoke>();
        removeAll<NpcBoss17RSmoke>();
    }
}

TEST_F(Boss17, AVolleysThreeBulletsStartTogetherPartAndMeetAgainAtAboutPi) {
    Boss17Args a;
    a.shotIntervals = {100, 0.02f, 100};  // the first volley in the second frame
    NpcBoss17* b = boss17(320, 880, a);
    b->weaponFactors = {1, 1, 1, 1};
    frame();
    frame();
    std::vector<NpcBoss17Bullet*> three = bullets();
    ASSERT_EQ(three.size(), 3u);
    // With 0.02 s between volleys the next is due at 0.04 s, in the third frame. Removing the boss
    // now keeps the test to three bullets.
    b->removeFromParentAndCleanup(true);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The three share one starting point, 64 px above the orbit's centre, although their
        // angles are 0, 120 and 240. The angle starts to matter once the orbit's radius grows.
        EXPECT_EQ(three[i]->getPosition(), engine::Vec2(320, 880 + 64));
        EXPECT_EQ(three[i]->orbitCenter, engine::Vec2(320, 880));
        EXPECT_EQ(three[i]->orbitAngle, 120.f * static_cast<float>(i));
        EXPECT_EQ(three[i]->weaponFactors, a.childWeapon);
        EXPECT_EQ(three[i]->hp, 15.f);
        EXPECT_EQ(three[i]->damage, 6.f);
        EXPECT_EQ(three[i]->bodySprite->getPosition(), engine::Vec2(0, 118));
        EXPECT_FALSE(three[i]->countsAsEnemy);
    }
    // The longest side of the triangle the bullets form. The modulo closes it: after 0-1 and 1-2
    // comes 2-0.
    const auto spread = [&three] {
        float most = 0;
        for (size_t i = 0; i < 3; ++i)
            most = std::max(most, three[i]->getPosition().distance(three[(i + 1) % 3]->getPosition()));
        return most;
    };
    frame();
    EXPECT_LT(spread(), 10.f) << "together";
    frames(93);  // about 1.57 s
    // The bullets sit 120 degrees apart on a circle of radius 128, and the side of such a triangle
    // is 128 * sqrt(3), about 221.7 px. The distances here fit a radius of 128 * sin(t): widest
    // near pi / 2, back near zero at pi.
    EXPECT_NEAR(spread(), 128 * std::sqrt(3.f), 2.f) << "widest apart";
    EXPECT_NEAR(three[0]->getPosition().distance(three[0]->orbitCenter), 128, 0.5f);
    frames(94);  // about 3.14 s
    EXPECT_LT(spread(), 10.f) << "together again";
}

TEST_F(Boss17, ABulletBelowYZeroCostsItsDamageOnceWithAShakeAndBursts) {
    NpcBoss17Bullet* bullet = place(NpcBoss17Bullet::create(15, 6, engine::Vec2(320, 200), 0), 320, 264);
    ASSERT_NE(bullet, nullptr);
    int n = 0;
    float lostAt = -1;
    while (bullet->isActive && n++ < 300) {
        // Stopping the world's actions before each frame ends an earlier shake, so a shake seen
        // after the frame began in that frame.
        world->stopAllActions();
        const float lost = hpLost();
        frame();
        if (hpLost() != lost) {
            lostAt = bullet->getPositionY();
            EXPECT_TRUE(shaking());
            EXPECT_FLOAT_EQ(hpLost() - lost, 6.f);
        }
    }
    // The body hangs 118 px above the node. Had the body's height been tested, the loss would come
    // with the node near -118, far outside the 10 px allowed below zero.
    EXPECT_LT(lostAt, 0.f) << "its own position, not its body's";
    EXPECT_GT(lostAt, -10.f);
    // The damage is zeroed once it is charged, so further frames below the line cost nothing more.
    EXPECT_EQ(bullet->damage, 0.f);
    EXPECT_EQ(bullet->bodySprite->getScale(), 1.f) << "the burst";
    frames(60);
    EXPECT_FLOAT_EQ(hpLost(), 6.f) << "once";
    EXPECT_TRUE(bullets().empty());
    EXPECT_TRUE(NPC::killed_id.empty()) << "no kill";
}

TEST_F(Boss17, ABulletIsHitAroundItsBodyAndShotDownCostsNothing) {
    NpcBoss17Bullet* bullet = place(NpcBoss17Bullet::create(15, 6, engine::Vec2(320, 600), 0), 320, 600);
    // Offsets from the node. The box reaches 24 px to either side and from 96 to 142 px up, edges
    // included; a tenth of a pixel beyond misses, and so does the node's own position.
    const struct {
        float dx, dy;
        bool hits;
    } cases[] = {{0, 96, true}, {24, 142, true}, {-24, 118, true}, {0, 95.9f, false},
                 {0, 142.1f, false}, {24.1f, 118, false}, {0, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(bulletHits(bullet, 320 + c.dx, 600 + c.dy), c.hits) << c.dx << ", " << c.dy;
    // 5 of the 15 hp leaves the bullet alive to show its colour; the 50 that follow kill it.
    hit(bullet, 5);
    EXPECT_EQ(bullet->bodySprite->getColor(), engine::Color3B(255, 0, 0)) << "no flash: it stays red";
    hit(bullet, 50);
    ASSERT_TRUE(bullet->isKilled);
    EXPECT_EQ(NPC::killed_id.back(), 92171);
    EXPECT_EQ(BattleRunningData::data.score, 1);
    frames(120);
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(hpLost(), 0.f);
}

TEST_F(Boss17, ABulletLeavesAPuffAbout60TimesASecondThatLivesHalfASecond) {
    NpcBoss17Bullet* bullet = place(NpcBoss17Bullet::create(15, 6, engine::Vec2(320, 900), 0), 320, 900);
    // Handles, not raw pointers: puffs die during the loop, and a new one may get a dead one's
    // address. A dead handle gives null, so the new puff still counts as unknown.
    std::vector<engine::NodeHandle<NpcBoss17RSmoke>> seen;
    for (int n = 0; n < 60; ++n) {
        frame();
        for (NpcBoss17RSmoke* p : puffs()) {
            bool known = false;
            for (auto& h : seen) known = known || h.get() == p;
            if (!known) {
                seen.emplace_back(p);
                EXPECT_NEAR(p->getPositionY() - bullet->getPositionY(), 118, 8.f) << "at the body";
                EXPECT_EQ(p->getColor().r, 255);
                EXPECT_LE(p->getColor().g, 128);
                EXPECT_EQ(p->getColor().b, 0);
            }
        }
    }
    EXPECT_NEAR(static_cast<double>(seen.size()), 59.0, 2.0);
    // Fading at 512 a second, an alpha of 255 is gone in about 0.5 s, so of one puff a frame about
    // 30 are alive at once.
    EXPECT_NEAR(static_cast<double>(puffs().size()), 30.0, 2.0) << "about half a second of them";
}

TEST_F(Boss17, AFloorCarriesTheBossLikeAnOrdinaryEnemyButNotItsBullets) {
    NpcBoss17* b = boss17(320, 700);
    NpcBoss17Bullet* bullet = place(NpcBoss17Bullet::create(15, 6, engine::Vec2(320, 600), 0), 320, 600);
    std::atomic<float> belt{5.f};
    b->setOtherDis(&belt);
    bullet->setOtherDis(&belt);
    // The boss keeps the address of the belt's value, not a copy, while the bullet ignores the
    // same call and stays at null.
    EXPECT_EQ(b->otherDis.load(), &belt);
    EXPECT_EQ(bullet->otherDis.load(), nullptr);
    NPC::RegistryLock lock;
    EXPECT_FALSE(bullet->forceMove(-10000, 10000));
}

}  // namespace
