// Boss 16 on the built package: its first turn, the bullets' schedule by
// health phase and its bad intervals, the bullets and the track-1 shot,
// the faded attack with its flyers, the arrival and the shooting down of
// bullets and flyers, their break-up and hit boxes, the death at full
// opacity and the bar that follows hits while hidden, and the floors.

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

// The boss's current step function is its state. Casting the member pointers to the base type lets
// the tests compare them with stepFunc to tell wandering from attacking.
const NPC::StepFunc kWander = static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep);
const NPC::StepFunc kAttack = static_cast<NPC::StepFunc>(&NpcBoss16::attackStep);
constexpr float kFrame = 1.f / 60;

// Drives the boss by calling its state changes directly, then steps the battle clock and compares
// it with times worked out from the given intervals. Bullets and flyers are separate nodes on the
// world that stay there when the boss is removed, so tests that run several cases clear them as
// well. Times are allowed about one frame of slack, since nothing happens between frames.
class Boss16 : public RangedBossFixture {
protected:
    std::vector<NpcBoss16Bullet*> bullets() const { return onWorld<NpcBoss16Bullet>(); }
    std::vector<NpcBoss16Fly*> flyers() const { return exactlyOnWorld<NpcBoss16Fly>(); }
    // The battle-clock times of the bullets that come in that many frames.
    std::vector<float> bulletTimes(int n) {
        std::vector<float> times;
        for (int i = 0; i < n; ++i) {
            // The count is taken afresh before every frame, so bullets that left in earlier frames
            // do not disturb the result. Several bullets in one frame are logged with the same
            // time.
            const size_t before = bullets().size();
            frame();
            for (size_t k = before; k < bullets().size(); ++k) times.push_back(LogicTimer::getCurrentS());
        }
        return times;
    }
};

TEST_F(Boss16, TheFirstHeadingChangeComesWithinThreeSecondsNotAfter300Px) {
    // At 20 px/s the template's first turn would wait 15 s.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Boss16Args a;
        a.speed = 20;
        NpcBoss16* b = boss16(320, 700, a);
        ASSERT_NE(b, nullptr);
        const engine::Vec2 first = b->velocity;
        EXPECT_EQ(first, engine::Vec2(0, -20)) << "it sets out downwards";
        // The limit of 200 frames lies beyond the 3 s allowed, so a boss that does not turn in
        // time fails the next check instead of passing at the limit.
        const int n = framesUntil([b, first] { return b->velocity != first; }, 200);
        EXPECT_LE(n * kFrame, 3.f + kFrame);
        EXPECT_FLOAT_EQ(b->velocity.length(), 20.f);
        b->removeFromParentAndCleanup(true);
    }
}

// The three intervals belong to the phases in order. Above half health the second one counts, from
// exactly half down the third; the first wait of a wander is the third one in either case. With
// 0.3, 0.5 and 0.2 at full health the bullets come at 0.2, then 0.7, 1.2 and 1.7 s.
TEST_F(Boss16, TheFirstBulletOfAWanderWaitsTheLastPhasesIntervalTheOthersTheirPhases) {
    // What the wave makes of rates (shots per minute) of 0 and -30.
    const float never = INFINITY, backwards = 60.f / -30;
    const struct {
        const char* name;
        NpcBoss16::Intervals intervals;
        float hp;  // of 1000
        std::vector<float> times;  // of the bullets in 1.95 s after a wander starts
    } cases[] = {
        {"full health: phase 1", {0.3f, 0.5f, 0.2f}, 1000, {0.2f, 0.7f, 1.2f, 1.7f}},
        {"one point above half", {0.3f, 0.5f, 0.2f}, 501, {0.2f, 0.7f, 1.2f, 1.7f}},
        {"exactly half: phase 2", {0.3f, 0.5f, 0.4f}, 500, {0.4f, 0.8f, 1.2f, 1.6f}},
        {"a rate of 0 in the last phase", {0.3f, 0.5f, never}, 1000, {}},
        {"a negative rate in the last phase", {0.3f, 0.5f, backwards}, 1000, {}},
        {"a rate of 0 in the boss's phase", {0.3f, never, 0.2f}, 1000, {0.2f}},
        {"a negative rate in the boss's phase", {0.3f, backwards, 0.2f}, 1000, {0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boss16Args a;
        a.shotIntervals = c.intervals;
        NpcBoss16* b = boss16(320, 700, a);
        ASSERT_NE(b, nullptr);
        b->hp = c.hp;
        // Starting the wander again after the health is set makes the schedule begin here, so
        // start is the zero point of the expected times.
        b->activeMotion();
        const float start = LogicTimer::getCurrentS();
        // 117 frames are 1.95 s, which stops just short of the bullet that would be due at 2.0 s
        // in the case of exactly half health.
        const std::vector<float> times = bulletTimes(117);
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i] - start, c.times[i], kFrame + 1e-4f) << i;
        b->removeFromParentAndCleanup(true);
        removeAll<NpcBoss16Bullet>();
    }
}

TEST_F(Boss16, ABulletLeavesFromTheBossInFrontOfItWithAShotOnTrackOne) {
    Boss16Args a;
    // The first bullet comes after 0.1 s and the next 0.5 s later, so the search below stops with
    // exactly one bullet on the world.
    a.shotIntervals = {100, 0.5f, 0.1f};
    a.speed = 60;
    NpcBoss16* b = boss16(320, 700, a);
    ASSERT_NE(b, nullptr);
    framesUntil([this] { return !bullets().empty(); }, 30);
    ASSERT_EQ(bullets().size(), 1u);
    NpcBoss16Bullet* bullet = bullets()[0];
    // A bullet falls 12 px a frame, so equal heights show that it has not yet taken a step of its
    // own in the frame it was made.
    EXPECT_NEAR(bullet->getPositionY(), b->getPositionY(), 1e-3f) << "placed there in the boss's step";
    EXPECT_FLOAT_EQ(bullet->getPositionX(), b->getPositionX());
    EXPECT_EQ(bullet->getLocalZOrder(), b->getLocalZOrder() + 10);
    EXPECT_EQ(bullet->hp, 1.f);
    EXPECT_EQ(bullet->damage, 5.f);
    EXPECT_EQ(bullet->enemyId, 92161);
    EXPECT_FALSE(bullet->countsAsEnemy);
    EXPECT_EQ(bullet->bodySprite->getPosition(), engine::Vec2(0, 47));
    EXPECT_EQ(b->skeleton->getCurrentAnimation(1), "gongji");
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "daiji") << "track 0 keeps its loop";
    // It falls 720 px/s.
    const float y = bullet->getPositionY();
    // Six frames are 0.1 s, hence 72 px.
    frames(6);
    EXPECT_NEAR(y - bullet->getPositionY(), 72.f, 0.01f);
}

// The attack is cut into parts of 0.4 s: a flyer is released at the end of each, and one more part
// follows the last. Three flyers come at 0.4, 0.8 and 1.2 s and the attack ends at 1.6 s. A child
// number of 0 or below releases none and leaves a single part of 0.4 s.
TEST_F(Boss16, TheAttackFadesTheBossOutReleasesItsFlyersAndFadesItBackIn) {
    const struct {
        int childNumber;
        int flyers;
    } cases[] = {{3, 3}, {1, 1}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.childNumber);
        Boss16Args a;
        a.childNumber = c.childNumber;
        a.speed = 60;
        NpcBoss16* b = boss16(320, 700, a);
        ASSERT_NE(b, nullptr);
        // The boss gets factors of its own so that the check on the flyers below can show that
        // theirs come from childWeapon.
        b->weaponFactors = {1, 1, 1, 1};
        frames(2);
        b->activeAttack();
        const float start = LogicTimer::getCurrentS();
        EXPECT_FALSE(b->hpBar->isVisible());
        std::vector<float> released;
        const engine::Vec2 at = b->getPosition();
        int n = 0;
        // The loop ends when the boss changes its step function; 300 frames, or 5 s, is the limit
        // if it does not.
        for (; b->stepFunc == kAttack && n < 300; ++n) {
            const size_t before = flyers().size();
            frame();
            if (flyers().size() > before) {
                released.push_back(LogicTimer::getCurrentS() - start);
                // A flyer may already have fallen for one frame when it is seen, which is 5 px at
                // 300 px/s.
                EXPECT_GE(flyers().back()->getPositionY(), 1280 - 300 * kFrame - 1e-3f) << "from the top edge";
            }
            // 28 frames have run here, or 0.47 s, so the fade of 0.4 s is over. With no flyers the
            // whole attack is shorter than that, and these checks are not reached.
            if (n == 27) {
                EXPECT_EQ(b->skeleton->getOpacity(), 0) << "faded out by 0.4 s";
                // Being invisible does not change the hit box: 60 px above the position lies
                // within its 40 to 128.
                EXPECT_TRUE(bulletHits(b, b->getPositionX(), b->getPositionY() + 60)) << "still hittable";
            }
        }
        EXPECT_NE(b->getPosition(), at) << "it wanders on unseen";
        ASSERT_EQ(b->stepFunc, kWander);
        EXPECT_NEAR(LogicTimer::getCurrentS() - start, (std::max(c.flyers, 0) + 1) * 0.4f, kFrame + 1e-4f);
        ASSERT_EQ(released.size(), static_cast<size_t>(c.flyers));
        for (size_t i = 0; i < released.size(); ++i) EXPECT_NEAR(released[i], 0.4f * (i + 1), kFrame + 1e-4f) << i;
        for (NpcBoss16Fly* f : flyers()) {
            EXPECT_GE(f->getPositionX(), 160.f);
            EXPECT_LE(f->getPositionX(), 480.f);
            EXPECT_EQ(f->getPositionX(), std::trunc(f->getPositionX()));
            EXPECT_EQ(f->hp, 20.f);
            EXPECT_EQ(f->damage, 3.f);
            EXPECT_EQ(f->fallSpeed, 300.f);
            EXPECT_EQ(f->weaponFactors, a.childWeapon);
            EXPECT_EQ(f->enemyId, 92162);
            EXPECT_EQ(f->score, 1u);
            EXPECT_FALSE(f->countsAsEnemy);
        }
        // Back in the wander: the bar shows and the boss fades in within 0.4 s.
        EXPECT_TRUE(b->hpBar->isVisible());
        // The opacity must still be low right after the change, which shows a fade from nothing
        // and not a jump back; 25 frames later, at 0.42 s, it must be full.
        EXPECT_LT(b->skeleton->getOpacity(), 60);
        frames(25);
        EXPECT_EQ(b->skeleton->getOpacity(), 255);
        b->removeFromParentAndCleanup(true);
        removeAll<NpcBoss16Fly>();
    }
}

TEST_F(Boss16, AFlyerFallsAtItsSpeedBeatingItsWingsAboveItsShadow) {
    NpcBoss16Fly* f = place(NpcBoss16Fly::create(20, 3, 300), 300, 1000);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->shadowSprite, nullptr);
    EXPECT_EQ(f->shadowSprite->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(f->shadowSprite->getSpriteFrame(), NpcBoss16Fly::_frame_shadow.get());
    EXPECT_EQ(f->bodySprite->getPosition(), engine::Vec2(0, 47));
    EXPECT_EQ(f->bodySprite->getLocalZOrder(), 2);
    EXPECT_EQ(f->bloodColor, engine::Color3B(255, 255, 0));
    std::vector<engine::SpriteFrame*> shown;
    for (int i = 0; i < 8; ++i) {
        frame();
        shown.push_back(f->bodySprite->getSpriteFrame());
    }
    engine::SpriteFrame* a = NpcBoss16Fly::_frame_body[0].get();
    engine::SpriteFrame* z = NpcBoss16Fly::_frame_body[1].get();
    // 30 beats a second at 60 frames: the frames take turns every other frame.
    EXPECT_EQ(shown, (std::vector<engine::SpriteFrame*>{a, z, z, a, a, z, z, a}));
    EXPECT_NEAR(f->getPositionY(), 1000 - 300 * 8 * kFrame, 0.01f);
}

TEST_F(Boss16, ABulletOrFlyerThatReachesTheLineCostsItsDamageOnceShakesOnceAndBreaksUpThere) {
    const struct {
        const char* name;
        bool flyer;
    } cases[] = {{"bullet", false}, {"flyer", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Battle data is renewed for each case, so the lost hit points start from 0 and the second
        // shot is not charged with the first one's damage.
        holdline_test::freshBattleDataGatesShut();
        NPC* shot = c.flyer ? static_cast<NPC*>(NpcBoss16Fly::create(20, 7, 300))
                            : static_cast<NPC*>(NpcBoss16Bullet::create(1, 7));
        place(shot, 250, 160);
        // The shot removes itself after its break-up, so the loop asks the handle, which turns
        // null then, before it goes on using the pointer.
        engine::NodeHandle<NPC> handle(shot);
        int shakes = 0;
        float lostAt = -1;
        for (int n = 0; n < 120 && handle.get(); ++n) {
            const float lost = hpLost();
            const bool was = shaking();
            frame();
            // Only the change from still to shaking is counted, so one long shake counts once and
            // a second one would show.
            if (shaking() && !was) ++shakes;
            if (hpLost() != lost) lostAt = shot->getPositionY();
        }
        EXPECT_FLOAT_EQ(hpLost(), 7.f) << "once";
        EXPECT_EQ(shakes, 1);
        EXPECT_LT(lostAt, 106.f);
        // The bullet moves 12 px a frame and goes from 112 to 100, the flyer 5 px and goes from
        // 110 to 105. Both lose their damage in the first frame below 106, within one bullet step
        // of the line.
        EXPECT_GT(lostAt, 106.f - 13.f) << "where it is";
        EXPECT_EQ(handle.get(), nullptr) << "gone after its break-up";
        EXPECT_TRUE(NPC::killed_id.empty()) << "no kill";
        EXPECT_EQ(registered(), 0u);
    }
}

TEST_F(Boss16, ShotDownItScoresOneCostsNothingAndBreaksUpInItsColour) {
    const struct {
        const char* name;
        bool flyer;
        int id;
        engine::Color3B blast;
    } cases[] = {{"bullet", false, 92161, {255, 0, 0}}, {"flyer", true, 92162, {255, 255, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdline_test::freshBattleDataGatesShut();
        NPC::killed_id.clear();
        BossShot* shot = c.flyer ? static_cast<BossShot*>(NpcBoss16Fly::create(20, 7, 300))
                                 : static_cast<BossShot*>(NpcBoss16Bullet::create(1, 7));
        place(shot, 320, 800);
        engine::NodeHandle<BossShot> handle(shot);
        // Only the flyer can survive a hit: 5 off its 20 leaves 15, while the bullet has a single
        // hit point and so has no flash to check.
        if (c.flyer) {
            hit(shot, 5);
            EXPECT_EQ(shot->bodySprite->getColor(), engine::Color3B(255, 0, 0));
            frames(7);
            EXPECT_EQ(shot->bodySprite->getColor(), engine::Color3B(255, 255, 255)) << "the flash lasts 0.1 s";
        }
        hit(shot, 50);
        ASSERT_TRUE(shot->isKilled);
        EXPECT_EQ(NPC::killed_id, (std::vector<int>{c.id}));
        EXPECT_EQ(BattleRunningData::data.score, 1);
        EXPECT_EQ(shot->bodySprite->getColor(), c.blast);
        if (c.flyer) {
            frames(13);
            EXPECT_EQ(static_cast<NpcBoss16Fly*>(shot)->shadowSprite->getOpacity(), 0) << "gone in 0.2 s";
        }
        // Had it kept falling, the bullet would have reached the line in about 1 s, so 2 s without
        // a loss show that a destroyed bullet does no harm.
        frames(120);
        EXPECT_EQ(handle.get(), nullptr);
        EXPECT_EQ(hpLost(), 0.f);
    }
}

TEST_F(Boss16, TheBossBulletsAndFlyersAreHitInTheirBoxesBoundsIncluded) {
    NpcBoss16* b = boss16(320, 600);
    NpcBoss16Bullet* bullet = place(NpcBoss16Bullet::create(1, 5), 100, 600);
    // A fall speed of 0 keeps the flyer where it is put.
    NpcBoss16Fly* flyer = place(NpcBoss16Fly::create(20, 3, 0), 540, 600);
    const struct {
        NPC* npc;
        float low, high, half;
    } boxes[] = {{b, 40, 128, 36}, {bullet, 23, 72, 24}, {flyer, 20, 75, 28}};
    // The low and high bounds are heights above the position and half is the reach to either side.
    // The boss at (320, 600) is hit from 640 to 728 in height and from 284 to 356 across; a point
    // on the edge hits, half a pixel beyond it misses.
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.npc->enemyId);
        const float x = box.npc->getPositionX(), y = box.npc->getPositionY();
        EXPECT_TRUE(bulletHits(box.npc, x, y + box.low));
        EXPECT_TRUE(bulletHits(box.npc, x + box.half, y + box.high));
        EXPECT_TRUE(bulletHits(box.npc, x - box.half, y + box.low));
        EXPECT_FALSE(bulletHits(box.npc, x, y + box.low - 0.5f));
        EXPECT_FALSE(bulletHits(box.npc, x, y + box.high + 0.5f));
        EXPECT_FALSE(bulletHits(box.npc, x + box.half + 0.5f, y + box.high));
    }
}

TEST_F(Boss16, ItsBulletsAndFlyersOutliveIt) {
    Boss16Args a;
    // Bullets come at 0.1 and 0.3 s, inside the first 20 frames, and the flyer 0.4 s into the
    // attack, inside the next 30. From a height of 900 the first bullet is still well above the
    // line when the test ends.
    a.shotIntervals = {100, 0.2f, 0.1f};
    NpcBoss16* b = boss16(320, 900, a);
    frames(20);
    b->activeAttack();
    frames(30);
    ASSERT_FALSE(bullets().empty());
    ASSERT_FALSE(flyers().empty());
    engine::NodeHandle<NpcBoss16Bullet> bullet(bullets()[0]);
    engine::NodeHandle<NpcBoss16Fly> flyer(flyers()[0]);
    hit(b, 5000);
    ASSERT_TRUE(b->isKilled);
    const float y = flyer.get()->getPositionY();
    frames(10);
    ASSERT_NE(flyer.get(), nullptr);
    ASSERT_NE(bullet.get(), nullptr);
    EXPECT_LT(flyer.get()->getPositionY(), y) << "still falling";
    EXPECT_TRUE(flyer.get()->isActive);
}

TEST_F(Boss16, KilledInItsAttackItDiesAtFullOpacity) {
    const struct {
        const char* name;
        int framesIntoAttack;
    } cases[] = {{"faded out", 40}, {"in the middle of its fade", 6}};
    // After 40 frames the fade of 0.4 s is complete; after 6 it is a quarter done and still
    // running, so the death has to stop it as well as restore the opacity.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcBoss16* b = boss16(320, 700);
        frames(2);
        b->activeAttack();
        frames(c.framesIntoAttack);
        hit(b, 5000);
        ASSERT_TRUE(b->isKilled);
        frames(13);  // the death animation at 0.2 s
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
        EXPECT_EQ(b->skeleton->getOpacity(), 255);
        // Another second gives a fade that was not stopped the time to lower the opacity again.
        frames(60);
        EXPECT_EQ(b->skeleton->getOpacity(), 255) << "no fade left running";
        EXPECT_FALSE(b->hpBar->isVisible());
        b->removeFromParentAndCleanup(true);
        // The flyers do not go with the boss and have to be removed separately.
        removeAll<NpcBoss16Fly>();
    }
}

TEST_F(Boss16, TheBarShowsTheHitsTakenWhileItWasHidden) {
    Boss16Args a;
    a.childNumber = 1;
    NpcBoss16* b = boss16(320, 700, a);
    frames(2);
    b->activeAttack();
    frames(30);
    hit(b, 300);
    // The second hit is an automatic one, so both kinds must reach the hidden bar: 300 and 100 off
    // 1000 leave 600, a scale of 0.6.
    hit(b, 100, 0, true);
    EXPECT_FALSE(b->hpBar->isVisible());
    // With one flyer the attack lasts 0.8 s and 0.5 s of it has gone, so the limit of 120 frames
    // is not reached in a normal run.
    secondsUntilStep(b, kWander, 120);
    ASSERT_EQ(b->stepFunc, kWander);
    EXPECT_TRUE(b->hpBar->isVisible());
    EXPECT_FLOAT_EQ(b->hpBar->getBar()->getScaleX(), 0.6f);
}

TEST_F(Boss16, NoMovingFloorCarriesTheBossItsBulletsOrFlyers) {
    NpcBoss16* b = boss16(320, 700);
    NpcBoss16Bullet* bullet = place(NpcBoss16Bullet::create(1, 5), 200, 600);
    NpcBoss16Fly* flyer = place(NpcBoss16Fly::create(20, 3, 0), 400, 600);
    std::atomic<float> belt{5.f};
    for (NPC* npc : std::vector<NPC*>{b, bullet, flyer}) {
        npc->setOtherDis(&belt);
        EXPECT_EQ(npc->otherDis.load(), nullptr);
        NPC::RegistryLock lock;
        // The range is wide enough to hold every position used here, so false means that the node
        // refuses to be moved and not that it stands outside the floor.
        EXPECT_FALSE(npc->forceMove(-10000, 10000));
    }
}

}  // namespace
