// Boss 15 on the built package: the narrow band, the steady fire and its
// rates, the arm attack that alone lets it be hurt, rockets from the moving
// muzzle with their smoke, moving floors, and the death.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TemplateBossFixture.h"
#include "enemies/NPCCoinDroper.h"

namespace {

using boss_test::TankArgs;
using boss_test::TemplateBossFixture;

// An interval that never runs out, as 60 seconds divided by 0 shots a minute would give.
constexpr float kNever = std::numeric_limits<float>::infinity();

// Runs single tanks and logs each rocket on the battle clock in the frame it appears, so that
// firing rates can be read from the gaps. The tests fix the attack delay where they need to know
// when the idle state gives way to the arm attack. The list of seen rockets lasts for the whole
// test, so a test with several tanks removes the rockets first and then empties the list; the
// other way round, old rockets would count as new.
class Boss15 : public TemplateBossFixture {
protected:
    // The battle times of the new rockets over n frames, with their places.
    struct Shot {
        float time;
        engine::Vec2 at;
        int z;
        float damage;
    };
    // The callback runs after the frame's rockets have been logged, so what it reads from the tank
    // is the state at the end of the same frame. That lets callers match a shot with the muzzle or
    // the state change of its frame.
    std::vector<Shot> rocketsOver(int n, const std::function<void(int)>& each = {}) {
        std::vector<Shot> shots;
        for (int i = 0; i < n; ++i) {
            frame();
            for (NpcBoss15Rocket* r : fresh<NpcBoss15Rocket>(&_seen))
                shots.push_back({LogicTimer::getCurrentS(), r->getPosition(), r->getLocalZOrder(), r->damage});
            // Calling an empty std::function throws, hence the test for callers that pass none.
            if (each) each(i);
        }
        return shots;
    }
    // Gaps between the shots from index `from` on.
    static void expectGaps(const std::vector<Shot>& shots, size_t from, size_t to, float gap) {
        // The end index is not included, and with fewer than two shots nothing is compared, so
        // callers first assert that there are enough.
        for (size_t k = from + 1; k < to && k < shots.size(); ++k)
            EXPECT_NEAR(shots[k].time - shots[k - 1].time, gap, 1.5f / 60) << k;
    }
    // All three ranges get the same fixed delay, so the attack comes after ms milliseconds
    // whichever phase is read.
    static TankArgs attackingAfter(int ms) {
        TankArgs a;
        a.actionTime0 = a.actionTime1 = a.actionTime2 = {ms, ms};
        return a;
    }

    std::vector<engine::RefPtr<NpcBoss15Rocket>> _seen;
};

TEST_F(Boss15, ItTurnsBackAsSoonAsItMovesAwayFromTheBand280To360) {
    const struct {
        float x, vx;
        bool turns;
    } cases[] = {{270, -100, true}, {270, 100, false}, {370, 100, true}, {370, -100, false}, {300, -100, false},
                 {300, 100, false}};
    for (const auto& c : cases) {
        // The sum differs in all six cases (270 and -100 give 170, 370 and 100 give 470), so it is
        // enough to name the one that fails.
        SCOPED_TRACE(c.x + c.vx);
        TankArgs a;
        a.speed = 100;
        NpcBoss15* b = tank(c.x, 700, a);
        ASSERT_NE(b, nullptr);
        b->velocity = engine::Vec2(c.vx, 0);
        frame();
        // The frame still moves the tank by its old velocity and only then turns it: from 270 at
        // -100 px/s it gets to 268.33 and leaves the frame heading right.
        EXPECT_NEAR(b->getPositionX(), c.x + c.vx / 60, 0.01f);
        EXPECT_FLOAT_EQ(b->velocity.x, c.turns ? -c.vx : c.vx);
        removeAll<NpcBoss15>();
    }
}

TEST_F(Boss15, TheFirstRocketComesAt2sFromTheMuzzleAtRest_ThenOneEachIdleInterval) {
    TankArgs a;
    // The first number is the idle interval, the second the attack interval. At 100 s the second
    // cannot add rockets to those counted here.
    a.shootSpeed2 = {0.5f, 100};
    a.shootSpeed1 = {0.3f, 100};  // what the phase would give: not read until the first change
    NpcBoss15* b = tank(320, 700, a);
    ASSERT_NE(b, nullptr);
    const float made = LogicTimer::getCurrentS();
    const std::vector<Shot> shots = rocketsOver(60 * 4);
    ASSERT_GE(shots.size(), 4u);
    // The first wait is a fixed 2 s and does not follow the idle interval of 0.5 s, which only
    // sets the gaps after it.
    EXPECT_GE(shots[0].time - made, 2.0f);
    EXPECT_LE(shots[0].time - made, 2.0f + 1.5f / 60);
    EXPECT_EQ(shots[0].at, engine::Vec2(320, 700 - 41));
    expectGaps(shots, 0, shots.size(), 0.5f);
    EXPECT_EQ(shots[0].z, b->getLocalZOrder() + 10);
    EXPECT_FLOAT_EQ(shots[0].damage, 3.f);
}

TEST_F(Boss15, OnlyTheArmAttackLetsItBeHurt_ItSwingsWhileSinOfTOver3IsAbove0) {
    NpcBoss15* b = tank(320, 700, attackingAfter(1000));
    ASSERT_NE(b, nullptr);
    frames(30);
    // Outside the attack neither kind of hit may cost health or start the red flash, so the colour
    // is checked along with the hit points.
    for (bool automatic : {false, true}) {
        EXPECT_EQ(hit(b, 100, 0, automatic), 0);
        EXPECT_FLOAT_EQ(b->hp, 1000.f);
        EXPECT_EQ(b->bodySprite->getColor(), engine::Color3B(255, 255, 255));
    }
    const int n = framesUntil([b] { return b->armAttack; }, 120);
    EXPECT_NEAR((30 + n) / 60.f, 1.0f, 2.f / 60);
    EXPECT_EQ(hit(b, 100), 100);
    EXPECT_FLOAT_EQ(b->hp, 900.f);
    EXPECT_FLOAT_EQ(b->hpBar->getBar()->getScaleX(), 0.9f);
    EXPECT_EQ(b->bodySprite->getColor(), engine::Color3B(255, 0, 0));
    // The swing: segment i at i (dx, dy), the head at 5 (dx, dy) above the arm's foot.
    frames(100);
    // At t = 1.667 s, for example, w is about 0.527 and the angle is 400 degrees, the same as 40.
    // That gives dx of about 16.3 and dy of about 14.5, so the head is near (81, 256).
    const float t = b->stateTimer, w = std::sin(t / 3);
    const float a = 240 * t * 0.017453292f;
    const float dx = 48 * w * std::sin(a);
    float dy = 36 * w * std::cos(a);
    // The lower half of the swing is flattened to half its height, which keeps the arm from
    // dipping as far below its foot as it rises above it.
    if (dy < 0) dy /= 2;
    for (size_t i = 0; i < 4; ++i) {
        const float k = static_cast<float>(i + 1);
        EXPECT_NEAR(b->armSprites[i]->getPositionX(), k * dx, 0.01f) << i;
        EXPECT_NEAR(b->armSprites[i]->getPositionY(), 183 + k * dy, 0.01f) << i;
    }
    EXPECT_NEAR(b->headSprite->getPositionX(), 5 * dx, 0.01f);
    EXPECT_NEAR(b->headSprite->getPositionY(), 183 + 5 * dy, 0.01f);
    // 101 stands for the frame in which the attack was first seen and the 100 run since. The
    // attack ends when sin(t / 3) falls back to 0, at t = 3 pi, or about 565 frames, so a limit of
    // 700 more is ample.
    const int swing = 101 + framesUntil([b] { return !b->armAttack; }, 700);
    EXPECT_NEAR(swing / 60.f, 3 * 3.14159265f, 2.f / 60) << "about 9.42 s";
    EXPECT_EQ(b->headSprite->getPosition(), engine::Vec2(0, 183));
    EXPECT_EQ(b->armSprites[3]->getPosition(), engine::Vec2(0, 183));
    EXPECT_EQ(hit(b, 100), 0);
    EXPECT_FLOAT_EQ(b->hp, 900.f);
}

TEST_F(Boss15, TheAttackRateHoldsFromTheAttacksStartAndTheIdleRateFromItsEnd_ByThePhaseThen) {
    const struct {
        float hpInTheAttack;  // of 1000
        float idleAfter;
    } cases[] = {{1000, 0.7f}, {400, 0.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hpInTheAttack);
        TankArgs a = attackingAfter(3000);
        // With 100 s here, the tank left at full health does not attack a second time within the
        // run. Its first attack still comes at about 3 s, so the first wait is not taken from this
        // range even at full health.
        a.actionTime1 = {100000, 100000};
        a.actionTime2 = {3000, 3000};
        a.shootSpeed1 = {0.7f, 0.3f};
        a.shootSpeed2 = {0.9f, 0.2f};
        NpcBoss15* b = tank(320, 700, a);
        ASSERT_NE(b, nullptr);
        float started = -1, ended = -1;
        // 15 s cover 3 s of idling, about 9.4 s of attack and some 2.6 s after it. That is room
        // for two shots at 0.9 s, and too short for another attack 3 s after the first one's end.
        const std::vector<Shot> shots = rocketsOver(60 * 15, [&](int) {
            if (started < 0 && b->armAttack) {
                started = LogicTimer::getCurrentS();
                // In the second case health drops to 400 just after the attack has begun. The
                // attack gaps must stay at 0.3 s, and only the idle rate that follows may switch
                // to the 0.9 s of the last phase.
                b->hp = c.hpInTheAttack;  // read only at the next change
            }
            if (started >= 0 && ended < 0 && !b->armAttack) ended = LogicTimer::getCurrentS();
        });
        ASSERT_GT(started, 0);
        ASSERT_GT(ended, 0);
        std::vector<Shot> idle, attack, after;
        // A shot in the very frame of a change is put in the later state, because both comparisons
        // are strict.
        for (const Shot& s : shots) (s.time < started ? idle : s.time < ended ? attack : after).push_back(s);
        // The shots fall at 2.0 and 2.9 s, and the attack at 3 s comes before a third.
        ASSERT_EQ(idle.size(), 2u) << "at 2 s, then ShootSpeed2's idle interval";
        EXPECT_NEAR(idle[1].time - idle[0].time, 0.9f, 1.5f / 60);
        ASSERT_GE(attack.size(), 20u);
        EXPECT_NEAR(attack[0].time - started, 0.3f, 1.5f / 60) << "one attack interval after the start";
        expectGaps(attack, 0, attack.size(), 0.3f);
        ASSERT_GE(after.size(), 2u);
        EXPECT_NEAR(after[0].time - ended, c.idleAfter, 1.5f / 60);
        expectGaps(after, 0, after.size(), c.idleAfter);
        removeAll<NpcBoss15>();
        removeAll<NpcBoss15Rocket>();
        _seen.clear();
    }
}

TEST_F(Boss15, AShootSpeedOf0OrBelowGivesNoRocketsInThatState) {
    // The wave turns 0 shots a minute into no interval at all and -30 into -2 s.
    const struct {
        const char* name;
        // Idle interval first, attack interval second; all three phases get the same pair, so
        // health plays no part.
        std::array<float, 2> rates;
        size_t idleShots, attackShots;
    } cases[] = {
        {"idle 0", {kNever, 0.25f}, 1, 10}, {"idle -30", {-2, 0.25f}, 1, 10},
        {"attack 0", {0.5f, kNever}, 2, 0}, {"attack -30", {0.5f, -2}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TankArgs a = attackingAfter(2600);
        a.shootSpeed0 = a.shootSpeed1 = a.shootSpeed2 = c.rates;
        NpcBoss15* b = tank(320, 700, a);
        ASSERT_NE(b, nullptr);
        float started = -1;
        // The attack starts at 2.6 s and lasts over 9 s, so the 6 s run ends inside it and every
        // shot after the start is an attack shot. At 0.25 s there is time for about 13; at an idle
        // interval of 0.5 s there are two before it, at 2.0 and 2.5 s.
        const std::vector<Shot> shots = rocketsOver(60 * 6, [&](int) {
            if (started < 0 && b->armAttack) started = LogicTimer::getCurrentS();
        });
        ASSERT_GT(started, 0);
        size_t idle = 0, attack = 0;
        for (const Shot& s : shots) ++(s.time < started ? idle : attack);
        EXPECT_EQ(idle, c.idleShots) << "the first at 2 s comes anyway";
        if (c.attackShots == 0)
            EXPECT_EQ(attack, 0u);
        else
            EXPECT_GE(attack, c.attackShots);
        removeAll<NpcBoss15>();
        removeAll<NpcBoss15Rocket>();
        _seen.clear();
    }
}

TEST_F(Boss15, RocketsLeaveTheMovingMuzzleFall600PxAndSmokeEvery00167s) {
    TankArgs a = attackingAfter(500);
    // The attack begins at 0.5 s, before the first idle rocket at 2 s could come, so the rockets
    // seen are attack rockets, about one every 0.2 s.
    a.shootSpeed1 = a.shootSpeed2 = {100, 0.2f};
    NpcBoss15* b = tank(320, 800, a);
    ASSERT_NE(b, nullptr);
    std::vector<engine::Vec2> muzzles;
    const std::vector<Shot> shots = rocketsOver(60 * 2, [&](int) { muzzles.push_back(b->muzzle()); });
    ASSERT_GE(shots.size(), 5u);
    int offRest = 0;
    for (const Shot& s : shots) {
        bool fromMuzzle = false;
        // The shot must equal one of the recorded muzzle places exactly; a rocket that had already
        // moved before it was logged would match none.
        for (const engine::Vec2& m : muzzles) fromMuzzle = fromMuzzle || m == s.at;
        EXPECT_TRUE(fromMuzzle);
        offRest += s.at != engine::Vec2(320, 800 - 41);
    }
    EXPECT_GT(offRest, 0) << "the muzzle sweeps with the head";
    // The second half watches one rocket by itself, so the tank, its rockets and their smoke have
    // to go first or their puffs would be counted too.
    removeAll<NpcBoss15>();
    removeAll<NpcBoss15Rocket>();
    removeAll<NpcBoss15Smoke>();

    NpcBoss15Rocket* r = place(NpcBoss15Rocket::create(1, 3), 200, 900);
    ASSERT_NE(r, nullptr);
    std::vector<engine::RefPtr<NpcBoss15Smoke>> puffs;
    for (int i = 0; i < 30; ++i) {
        frame();
        const std::vector<NpcBoss15Smoke*> now = fresh<NpcBoss15Smoke>(&puffs);
        EXPECT_LE(now.size(), 1u) << "one puff a frame at most";
        for (NpcBoss15Smoke* p : now) {
            // Behind the body; a frame's drift at most.
            EXPECT_NEAR(p->getPositionX(), 200, 1);
            EXPECT_NEAR(p->getPositionY(), r->getPositionY() + 118, 1);
            EXPECT_EQ(p->getLocalZOrder(), r->getLocalZOrder() - 1);
            EXPECT_EQ(p->getColor().g, 0);
            EXPECT_GE(p->getColor().b, 128);
        }
    }
    EXPECT_NEAR(r->getPositionY(), 900 - 300, 0.1f);
    // The interval of 0.0167 s is a shade longer than a frame, so a frame now and then brings no
    // puff; 30 frames give slightly fewer than 30 at the exact rate.
    EXPECT_GE(puffs.size(), 27u);
    EXPECT_LE(puffs.size(), 30u);
}

TEST_F(Boss15, MovingFloorsCarryTheTankButNotTheOtherTemplateBosses) {
    // The tank keeps the address of this value and reads it each time it moves, so belt has to
    // stay alive until removeOtherDis cuts the link at the end.
    std::atomic<float> belt{-2.f};
    NpcBoss15* t = tank(320, 700);
    NpcBoss11* f = boss11(320, 700);
    NpcBoss14* s = ball(320, 700);
    ASSERT_TRUE(t && f && s);
    NPC::publishHitViews();
    for (NPC* npc : std::vector<NPC*>{t, f, s}) npc->setOtherDis(&belt);
    EXPECT_TRUE(t->forceMove(600, 800));
    EXPECT_FALSE(f->forceMove(600, 800));
    EXPECT_FALSE(s->forceMove(600, 800));
    EXPECT_EQ(t->otherDis.load(), &belt);
    EXPECT_EQ(f->otherDis.load(), nullptr);
    EXPECT_EQ(s->otherDis.load(), nullptr);
    frame();
    // The belt's -2 is added once per frame, not per second: 700 becomes 698 after a single frame.
    EXPECT_FLOAT_EQ(t->getPositionY(), 698.f);
    t->removeOtherDis(&belt);
    EXPECT_EQ(t->otherDis.load(), nullptr);
}

TEST_F(Boss15, Death_PartsFade_TheWreckBursts_Coins1sGone14s_TheBarLeftEmpty) {
    NpcBoss15* b = tank(320, 700, attackingAfter(100));
    ASSERT_NE(b, nullptr);
    // The tank takes damage only during its arm attack, so the kill has to wait for one.
    framesUntil([b] { return b->armAttack; }, 30);
    ASSERT_TRUE(b->armAttack);
    // Taken before the kill, because b must not be used once the node is gone; the cell then reads
    // null.
    const std::shared_ptr<engine::Node*> life = b->getLifeCell();
    kill(b);
    EXPECT_EQ(NPC::killed_id.back(), NpcBoss15::kEnemyId);
    EXPECT_EQ(b->bodySprite->getSpriteFrame(), NpcBoss15::_frame_dead.get());
    EXPECT_TRUE(shaking());
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_FLOAT_EQ(b->hpBar->getBar()->getScaleX(), 0.f);
    // 13 frames are 0.217 s, just past a fade of 0.2 s.
    frames(13);
    EXPECT_EQ(b->headSprite->getOpacity(), 0);
    for (engine::Sprite* arm : b->armSprites) EXPECT_EQ(arm->getOpacity(), 0);
    // The 13 frames already run are added, so that both this time and the one at which the tank
    // goes are counted from the kill.
    const int coinsAt = 13 + framesUntil([this] { return !onWorld<NPCCoinDroper>().empty(); }, 120);
    EXPECT_NEAR(coinsAt / 60.f, 1.0f, 2.f / 60);
    EXPECT_EQ(b->coinCount, 50u);
    EXPECT_TRUE(b->hpBar->isVisible()) << "the bar stays, empty";
    const int goneAt = coinsAt + framesUntil([&life] { return *life == nullptr; }, 60);
    EXPECT_NEAR(goneAt / 60.f, 1.4f, 3.f / 60);
    for (const std::string& sound : NPC::_dead_sfxs) EXPECT_EQ(effects(sound), 0) << "no death sound";
}

}  // namespace
