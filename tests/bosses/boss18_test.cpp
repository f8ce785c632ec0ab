// Boss 18 on the built package: the wander's twin shots with their
// flashes, the intervals by health phase fixed at each state entry and
// the bad ones, the 6 s barrage with its jittered volleys, its bullets'
// fall, arrival and kill, its animations and the floors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RangedBossFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::RangedBossFixture;

const NPC::StepFunc kWander = static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep);
// The barrage's step, cast like the wander's. The barrage loop runs for as long as stepFunc equals
// it.
const NPC::StepFunc kBarrage = static_cast<NPC::StepFunc>(&NpcBoss18::attackStep);
// Events are noticed at the end of a frame, so a due time that falls inside one can be seen up to
// this much late.
constexpr float kFrame = 1.f / 60;
// What the wave makes of rates (shots per minute) of 0 and -30.
const float kNever = INFINITY, kBackwards = 60.f / -30;

class Boss18 : public RangedBossFixture {
protected:
    std::vector<NpcBoss18Bullet*> bullets() const { return onWorld<NpcBoss18Bullet>(); }
    // Flashes have no class of their own and are found as plain sprites, so a test that counts
    // them must put no other plain sprite on the world.
    std::vector<engine::Sprite*> flashes() const { return exactlyOnWorld<engine::Sprite>(); }
    void clearShots() {
        removeAll<NpcBoss18Bullet>();
        // flashes() returns a copy of the list, so removing sprites from the world does not
        // disturb this loop.
        for (engine::Sprite* f : flashes()) f->removeFromParentAndCleanup(true);
    }
    // How many bullets come in each frame that brings some, over n frames,
    // and the seconds of the first such frame after the start.
    std::vector<size_t> shotsOver(int n, float* first = nullptr) {
        std::vector<size_t> made;
        const float start = LogicTimer::getCurrentS();
        for (int i = 0; i < n; ++i) {
            const size_t before = bullets().size();
            frame();
            if (bullets().size() > before) {
                // Written once, at the first frame with new bullets. The caller's value stays as
                // it was if none come, and a null pointer skips it.
                if (made.empty() && first) *first = LogicTimer::getCurrentS() - start;
                made.push_back(bullets().size() - before);
            }
        }
        return made;
    }
};

TEST_F(Boss18, AWanderShotIsTwoBulletsFromItsLeftEachWithAFlash) {
    Boss18Args a;
    // The pair holds the wander's interval, then the barrage's. Slot 1 is the one used at full
    // health, and 100 s puts the second value out of reach.
    a.shotIntervals[1] = {0.25f, 100};
    a.speed = 40;
    NpcBoss18* b = boss18(320, 700, a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "jieshugongji");
    // Stops in the very frame of the first shot, before the bullets have fallen, so their
    // positions are still those of the muzzles.
    framesUntil([this] { return !bullets().empty(); }, 30);
    const std::vector<NpcBoss18Bullet*> two = bullets();
    ASSERT_EQ(two.size(), 2u);
    const float x = b->getPositionX(), y = b->getPositionY();
    EXPECT_NEAR(two[0]->getPositionX(), x - 24, 1e-3f);
    EXPECT_NEAR(two[1]->getPositionX(), x - 38, 1e-3f);
    for (NpcBoss18Bullet* bullet : two) {
        EXPECT_NEAR(bullet->getPositionY(), y, 1e-3f) << "at the boss's height";
        EXPECT_EQ(bullet->getLocalZOrder(), b->getLocalZOrder() + 10);
        EXPECT_EQ(bullet->damage, 4.f);
        EXPECT_EQ(bullet->hp, 1.f);
        EXPECT_EQ(bullet->enemyId, 92181);
        EXPECT_FALSE(bullet->countsAsEnemy);
        EXPECT_TRUE(bullet->bodySprite->isFlippedY());
        EXPECT_EQ(bullet->bodySprite->getPosition(), engine::Vec2(0, 47));
        EXPECT_EQ(bullet->bodySprite->getSpriteFrame(), NpcBoss18Bullet::_frame_body.get());
    }
    const std::vector<engine::Sprite*> lit = flashes();
    ASSERT_EQ(lit.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Flash and bullet are matched by index, which holds because both lists keep the order in
        // which the two shots were made. The 47 px are the bullet's body offset, so the flash sits
        // on the body.
        EXPECT_EQ(lit[i]->getPosition(), two[i]->getPosition() + engine::Vec2(0, 47));
        EXPECT_TRUE(lit[i]->isFlippedY());
        EXPECT_EQ(lit[i]->getLocalZOrder(), b->getLocalZOrder() + 10);
    }
    EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "gongji1");
    // A flash lives for one play of its eleven frames.
    b->removeFromParentAndCleanup(true);
    // 23 frames are 0.38 s, and the boss would fire again 0.25 s after its first shot. It had to
    // be removed first, or new flashes would keep the list from emptying.
    frames(23);
    EXPECT_TRUE(flashes().empty());
}

TEST_F(Boss18, EachStateTakesItsPhasesIntervalWhenItBegins) {
    // Slot 0 and the entries for the other state hold 0.1 s in these cases, so a wrong pick would
    // show as far more shots. Wander: 2.95 / 0.5 gives 5 shots, 2.95 / 0.2 gives 14. Barrage, from
    // 1 s on: 0.5 s gives 1, 1.5, 2 and 2.5 s, so 4; 0.25 s gives 8.
    const struct {
        const char* name;
        float hp;     // of 1000, when the state begins
        bool wander;  // else the barrage
        std::array<NpcBoss18::Intervals, 3> intervals;
        size_t shots;  // bullet-bearing frames in 2.95 s
    } cases[] = {
        {"wander at full health", 1000, true, {{{0.1f, 0.1f}, {0.5f, 0.1f}, {0.2f, 0.1f}}}, 5},
        {"wander one point above half", 501, true, {{{0.1f, 0.1f}, {0.5f, 0.1f}, {0.2f, 0.1f}}}, 5},
        {"wander at half", 500, true, {{{0.1f, 0.1f}, {0.5f, 0.1f}, {0.2f, 0.1f}}}, 14},
        {"wander at a rate of 0", 1000, true, {{{0.1f, 0.1f}, {kNever, 0.1f}, {0.2f, 0.1f}}}, 0},
        {"wander at a negative rate", 1000, true, {{{0.1f, 0.1f}, {kBackwards, 0.1f}, {0.2f, 0.1f}}}, 0},
        {"barrage at full health", 1000, false, {{{0.1f, 0.1f}, {0.1f, 0.5f}, {0.1f, 0.25f}}}, 4},
        {"barrage at half", 500, false, {{{0.1f, 0.1f}, {0.1f, 0.5f}, {0.1f, 0.25f}}}, 8},
        {"barrage at a rate of 0", 1000, false, {{{0.1f, 0.1f}, {0.1f, kNever}, {0.1f, 0.25f}}}, 0},
        {"barrage at a negative rate", 1000, false, {{{0.1f, 0.1f}, {0.1f, kBackwards}, {0.1f, 0.25f}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boss18Args a;
        a.shotIntervals = c.intervals;
        NpcBoss18* b = boss18(320, 700, a);
        ASSERT_NE(b, nullptr);
        // Health goes in before the state is entered, because the entry is when the interval is
        // chosen.
        b->hp = c.hp;
        if (c.wander)
            b->activeMotion();
        else
            b->activeAttack();
        frame();
        // Health crosses the half mark in either direction: 1000 or 501 becomes 100, and 500
        // becomes 1000. If the interval were read anew at each shot, the counts would be those of
        // the other phase.
        b->hp = c.hp > 500 ? 100 : 1000;  // a change of phase within the state changes nothing
        // With the frame already run this makes 177 frames, or 2.95 s, which stops short of a shot
        // due at exactly 3 s.
        const std::vector<size_t> made = shotsOver(176);
        EXPECT_EQ(made.size(), c.shots);
        for (size_t n : made) EXPECT_EQ(n, 2u);
        b->removeFromParentAndCleanup(true);
        clearShots();
    }
}

TEST_F(Boss18, ABarrageLastsSixSecondsItsFirstVolleyAtOneSecond) {
    // Volleys fall at 1 s plus multiples of the interval, up to 6 s. With 0.7 s that is 1, 1.7 and
    // so on to 5.9, which is 8; with 2 s it is 1, 3 and 5. With 5.5 s the second would come at 6.5
    // s, too late.
    const struct {
        float interval;
        size_t volleys;
    } cases[] = {{0.7f, 8}, {2.0f, 3}, {5.5f, 1}, {100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        Boss18Args a;
        a.shotIntervals[1] = {100, c.interval};
        // A speed above zero, so that standing still during the barrage is the state's doing and
        // not for want of speed.
        a.speed = 60;
        NpcBoss18* b = boss18(320, 700, a);
        frame();
        b->activeAttack();
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "zhunbeigongji");
        const engine::Vec2 at = b->getPosition();
        const float start = LogicTimer::getCurrentS();
        float first = 0;
        std::vector<size_t> made;
        // The loop ends when the boss changes its step. The 8 s limit keeps a barrage that does
        // not end from hanging the test, and the duration check then fails.
        while (b->stepFunc == kBarrage && LogicTimer::getCurrentS() - start < 8) {
            const size_t before = bullets().size();
            frame();
            if (bullets().size() > before) {
                if (made.empty()) first = LogicTimer::getCurrentS() - start;
                made.push_back(bullets().size() - before);
            }
            ASSERT_EQ(b->getPosition(), at) << "it stands";
        }
        EXPECT_NEAR(LogicTimer::getCurrentS() - start, 6.f, kFrame + 1e-4f);
        EXPECT_NEAR(first, 1.f, kFrame + 1e-4f);
        EXPECT_EQ(made.size(), c.volleys);
        for (size_t n : made) EXPECT_EQ(n, 2u);
        EXPECT_EQ(b->stepFunc, kWander);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "jieshugongji");
        b->removeFromParentAndCleanup(true);
        clearShots();
    }
}

TEST_F(Boss18, BarrageShotsLeaveFromAJitteredMuzzleAtMostOneVolleyAFrame) {
    Boss18Args a;
    a.shotIntervals[1] = {100, 0.05f};
    NpcBoss18* b = boss18(320, 700, a);
    frame();
    b->activeAttack();
    // 61 frames lie just past the first second, so the first volley is out and the schedule can be
    // pushed back.
    frames(61);
    // Two seconds behind at 0.05 s is 40 volleys, and more fall due meanwhile, so the backlog
    // lasts through the 40 frames counted. Released at once, it would give a single entry of 80 or
    // more bullets.
    b->nextShotTime = LogicTimer::getCurrentS() - 2;  // far behind: it catches up one volley a frame
    const std::vector<size_t> made = shotsOver(40);
    EXPECT_EQ(made, std::vector<size_t>(40, 2u));
    // The starting values lie outside the expected ranges, on the far side, so the first real
    // offset replaces them.
    float leftmost = 0, rightmost = -100, lowest = 0, highest = -100;
    for (NpcBoss18Bullet* bullet : bullets()) {
        const float dx = bullet->getPositionX() - 320;
        EXPECT_EQ(dx, std::trunc(dx));
        leftmost = std::min(leftmost, dx);
        rightmost = std::max(rightmost, dx);
    }
    // The jitter covers the 14 px between the two muzzles of a wander shot, -38 and -24, and both
    // ends must be reached.
    EXPECT_EQ(leftmost, -38.f);
    EXPECT_EQ(rightmost, -24.f);
    // The bullets fall; the flashes stay 47 px above where their shots left.
    ASSERT_GT(flashes().size(), 30u);
    for (engine::Sprite* f : flashes()) {
        // Taking off the body offset and the boss's height leaves the muzzle's jitter: a flash at
        // y 740 gives 740 - 47 - 700 = -7.
        const float dy = f->getPositionY() - 47 - 700;
        EXPECT_GE(dy, -14.f);
        EXPECT_LE(dy, 0.f);
        highest = std::max(highest, dy);
        lowest = std::min(lowest, dy);
    }
    EXPECT_EQ(highest, 0.f);
    EXPECT_EQ(lowest, -14.f);
}

TEST_F(Boss18, ItsBulletsFall900PxASecondAndCostTheDamageOncePastTheLine) {
    NpcBoss18Bullet* bullet = place(NpcBoss18Bullet::create(1, 6), 300, 400);
    ASSERT_NE(bullet, nullptr);
    engine::NodeHandle<NpcBoss18Bullet> handle(bullet);
    frames(6);
    EXPECT_NEAR(bullet->getPositionY(), 400 - 90, 0.01f);
    int shakes = 0;
    float lostAt = -1;
    for (int n = 0; n < 90 && handle.get(); ++n) {
        const float lost = hpLost();
        const bool was = shaking();
        frame();
        // Counts beginnings, not frames: a shake that lasts several frames adds one, in the frame
        // where it was off before and on after.
        shakes += shaking() && !was;
        if (hpLost() != lost) lostAt = bullet->getPositionY();
    }
    EXPECT_FLOAT_EQ(hpLost(), 6.f);
    EXPECT_EQ(shakes, 1);
    // At 900 px a second a frame covers 15 px, so the loss is noticed less than 15 px below the
    // line at 106. From 310 the bullet is at 115 after 13 frames and at 100 after 14.
    EXPECT_LT(lostAt, 106.f);
    EXPECT_GT(lostAt, 106.f - 15.f);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(Boss18, AShotDownBulletScoresNothingButEntersTheKillLists) {
    NpcBoss18Bullet* bullet = place(NpcBoss18Bullet::create(1, 6), 300, 600);
    // The box reaches 24 px to either side and from 23 to 72 px above the node, edges included.
    // The two misses lie half a pixel outside it.
    EXPECT_TRUE(bulletHits(bullet, 300 + 24, 600 + 23));
    EXPECT_TRUE(bulletHits(bullet, 300 - 24, 600 + 72));
    EXPECT_FALSE(bulletHits(bullet, 300, 600 + 22.5f));
    EXPECT_FALSE(bulletHits(bullet, 300 + 24.5f, 600 + 40));
    hit(bullet, 1);
    ASSERT_TRUE(bullet->isKilled);
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{92181}));
    // The kill is recorded by id although it adds no score, so the two must be checked apart.
    EXPECT_EQ(BattleRunningData::data.score, 0);
    frames(60);
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(hpLost(), 0.f);
}

TEST_F(Boss18, TheBossIsHitInItsBoxAndItsShotsOutliveIt) {
    Boss18Args a;
    a.shotIntervals[1] = {0.1f, 100};
    NpcBoss18* b = boss18(320, 600, a);
    // The box stands on the node: 36 px to either side and 128 px up. It is probed before a frame
    // runs, while the boss is still where it was placed.
    EXPECT_TRUE(bulletHits(b, 320 + 36, 600));
    EXPECT_TRUE(bulletHits(b, 320 - 36, 600 + 128));
    EXPECT_FALSE(bulletHits(b, 320, 600 - 0.5f));
    EXPECT_FALSE(bulletHits(b, 320, 600 + 128.5f));
    EXPECT_FALSE(bulletHits(b, 320 + 36.5f, 600 + 60));
    // Eight frames are 0.13 s, past the first shot at 0.1 s and short of the second at 0.2 s,
    // hence one pair.
    frames(8);
    ASSERT_EQ(bullets().size(), 2u);
    engine::NodeHandle<NpcBoss18Bullet> bullet(bullets()[0]);
    hit(b, 5000);
    ASSERT_TRUE(b->isKilled);
    frames(5);
    // Five frames take the bullet down about 75 px from y 600, far from the line at 106, so it
    // would be gone by now only if the boss had taken it along.
    ASSERT_NE(bullet.get(), nullptr);
    EXPECT_TRUE(bullet.get()->isActive);
}

TEST_F(Boss18, AFloorCarriesTheBossLikeAnOrdinaryEnemyButNotItsBullets) {
    NpcBoss18* b = boss18(320, 700);
    NpcBoss18Bullet* bullet = place(NpcBoss18Bullet::create(1, 6), 320, 600);
    std::atomic<float> belt{5.f};
    b->setOtherDis(&belt);
    bullet->setOtherDis(&belt);
    EXPECT_EQ(b->otherDis.load(), &belt);
    EXPECT_EQ(bullet->otherDis.load(), nullptr);
    // The boss holds the address of a local variable, so it gives that up before the local goes
    // out of scope.
    b->removeOtherDis(&belt);
    NPC::RegistryLock lock;
    EXPECT_FALSE(bullet->forceMove(-10000, 10000));
}

}  // namespace
