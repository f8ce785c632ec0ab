// The gun base on the logic clock: cadence after a pause, heat and the
// overheat lock, the reload notice, fans of pellets, hit rate, and what the
// table values that make no sense to a clock or a bar turn into.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "WeaponFixture.h"
#include "battle/BattleRunningData.h"
#include "weapons/WeaponController.h"

namespace {

using namespace weapon_test;

// Fires guns on stepped frames and compares pull times, heat, pellet angles and hit records with
// figures worked out by hand. A test describes a table row with slot, hands the gun made from it
// to the controller through push, then either holds a touch while frames pass or calls the gun's
// methods directly to get round the cadence. Pull times and angles belong to one gun, while the
// hit records, aim and callbacks are GUN statics shared between guns, so a test that loops over
// cases has to allow for what earlier cases left there.
class GunBase : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        controller = placeController();
    }
    // The first gun pushed fires without a switch; tests that push more in a loop must call
    // switchWeapon before the touch, or an earlier gun would answer it.
    FanGun* push(const WeaponData& d) {
        FanGun* g = FanGun::create(d);
        controller->pushWeapon(g);
        return g;
    }
    // The rate is in pulls per minute, so 120 gives 0.5 s and 600 gives 0.1 s. With the default
    // hotAdd of 0 the gun gains no heat, which keeps the lock out of tests about cadence.
    static WeaponData slot(float rate, float hotAdd = 0, float hotCd = 0, float hotTime = 2) {
        WeaponData d = machineGunSlot();
        d.wRate = rate;
        d.hotAdd = hotAdd;
        d.hotCd = hotCd;
        d.hotTime = hotTime;
        return d;
    }
    WeaponController* controller = nullptr;
};

TEST_F(GunBase, AfterAPauseTheFirstPullComesOneFrameLaterThenEveryIntervalWithoutABurst) {
    for (float timeScale : {1.f, 0.2f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        LogicTimer::setTimeScale(timeScale);  // slow motion does not slow the guns
        FanGun* gun = push(slot(120));         // 0.5 s
        controller->switchWeapon(gun);
        // Five seconds is ten intervals; a gun that saved up missed pulls would release them in a
        // burst at the press.
        frames(300);  // a long pause
        down(0, 320, 700);
        const float pressed = LogicTimer::currentLogic;
        EXPECT_TRUE(gun->pullTimes.empty()) << "no pull in the frame of the press";
        // Within 2.83 s the pulls fall just after 0, 0.5, 1, 1.5, 2 and 2.5 s, six in all; the
        // seventh would need 3 s.
        frames(170);  // 2.83 s
        up(0, 320, 700);
        ASSERT_EQ(gun->pullTimes.size(), 6u);
        EXPECT_NEAR(gun->pullTimes[0], pressed + 1.f / 60.f, 1e-4) << "one frame after the press";
        for (size_t k = 1; k < gun->pullTimes.size(); ++k) {
            // Due times count from the press, not from the pull before, so the up to one frame of
            // lateness allowed below cannot add up over the pulls.
            const float due = pressed + 0.5f * static_cast<float>(k);
            EXPECT_GT(gun->pullTimes[k], due);
            EXPECT_LE(gun->pullTimes[k], due + 1.f / 60.f + 1e-4f);
        }
    }
}

TEST_F(GunBase, TheFifthPullOf02ReachesOneTheSixthOverheatsFiresAndLocks) {
    // A hotCd of 0 means no cooling between pulls, so the heat is simply 0.2 times the number of
    // pulls.
    FanGun* gun = push(slot(600, 0.2f, 0, 1.5f));
    int overheats = 0;
    GUN::_on_over_hot = [&] { ++overheats; };
    BattleRunningData::data.combo = 7;
    down(0, 320, 700);
    framesUntil([&] { return gun->pullTimes.size() == 5; }, 200);
    // Exactly 1 is still allowed; only the sixth pull, which would bring 1.2, goes over and locks.
    EXPECT_EQ(gun->heat, 1.0f);
    EXPECT_TRUE(gun->usable);
    EXPECT_EQ(overheats, 0);
    EXPECT_EQ(BattleRunningData::data.combo, 7);

    framesUntil([&] { return gun->pullTimes.size() == 6; }, 200);
    const float lockedAt = LogicTimer::currentLogic;
    EXPECT_FALSE(gun->usable);
    EXPECT_EQ(overheats, 1);
    EXPECT_EQ(BattleRunningData::data.combo, 0) << "an overheat breaks the combo";
    EXPECT_EQ(GUN::_hit_count.size(), 6u) << "the overheating pull is fired";

    framesUntil([&] { return gun->usable; }, 400);
    EXPECT_NEAR(LogicTimer::currentLogic - lockedAt, 1.5f, 1.5f / 60.f);
    EXPECT_EQ(gun->pullTimes.size(), 6u) << "no pull during the lock";
    // The heat falls evenly from 1 to 0 over the 1.5 s lock, so one frame is worth 1/90, about
    // 0.011, and no more than that may be left.
    EXPECT_LE(gun->heat, 1.f / 60.f / 1.5f) << "the heat bar has run down with the lock";
}

TEST_F(GunBase, TheReloadNoticeComesOnlyForAWaitAbove04Seconds) {
    struct Case {
        float wait;
        bool notice;
    };
    for (const Case& c : {Case{0.5f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.wait);
        FanGun* gun = push(slot(60));
        std::vector<float> waits;
        GUN::_on_touch_reload = [&](const engine::Vec2& at, float wait) {
            EXPECT_EQ(at, GUN::aimPoint);
            waits.push_back(wait);
        };
        // The wait is set by hand and openFire called in the same logic instant, so the callback
        // should report exactly this difference.
        gun->nextFire = LogicTimer::currentLogic + c.wait;
        gun->openFire();
        ASSERT_EQ(waits.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_NEAR(waits[0], c.wait, 1e-5);
        }
    }
}

TEST_F(GunBase, PelletsFanOutSpreadApartAroundTheAimBeyondTheClamp) {
    struct Case {
        float aim;
        std::vector<float> angles;
    };
    // With three pellets 10 degrees apart the offsets are -10, 0 and 10. An aim of 60 therefore
    // sends the outer pellet to 70, and it must not be pulled back.
    const Case cases[] = {{20, {10, 20, 30}}, {60, {50, 60, 70}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim);
        WeaponData d = slot(600);
        d.wNumber = 3;
        d.wAngle = 10;
        FanGun* gun = FanGun::create(d);
        GUN::_targetRotation = c.aim;
        gun->openFireType();
        ASSERT_EQ(gun->angles.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(gun->angles[i], c.angles[i], 1e-4);
    }
    EXPECT_EQ(GUN::_hit_count.size(), 2u) << "one record per pull";
}

TEST_F(GunBase, TheFirePointIs39PixelsFromThePivotAlongTheAim) {
    GUN::_targetRotation = 30;
    const engine::Vec2 p = GUN::getFirePoint();
    // The angle is measured from straight up, so x takes the sine (0.5 at 30 degrees) and y the
    // cosine.
    EXPECT_NEAR(p.x, 320 + 39 * 0.5f, 1e-3);
    EXPECT_NEAR(p.y, 143 + 39 * std::sqrt(3.f) / 2, 1e-3);
}

TEST_F(GunBase, AHiddenLockedGunCoolsAndUnlocksOnTime) {
    // Two pulls of 0.6 make 1.2, so the second one locks the gun for 1 s.
    FanGun* first = push(slot(600, 0.6f, 0, 1.f));
    FanGun* second = push(slot(600));
    down(0, 320, 700);
    framesUntil([&] { return !first->usable; }, 100);
    ASSERT_FALSE(first->usable);
    up(0, 320, 700);
    controller->switchWeapon(second);
    ASSERT_FALSE(first->isVisible());
    // Counting starts after the switch, so the whole wait is spent hidden; a gun that cooled only
    // while shown would run into the 200-frame limit.
    const int n = framesUntil([&] { return first->usable; }, 200);
    EXPECT_NEAR(n / 60.f, 1.f, 2.f / 60.f);
    EXPECT_EQ(first->heat, 0.f);
}

TEST_F(GunBase, TableValuesWithoutSenseGiveNoPelletsNoPullsAndNoNaN) {
    struct Case {
        const char* what;
        int pellets;
        float rate, hotAdd, hotTime;
    };
    // Each row spoils one value and keeps the others sound. The rate and lock rows add 0.6 heat
    // per pull, so at 600 a minute the second pull locks, while a rate of 0 or less must not get
    // as far as a first pull.
    const Case cases[] = {
        {"no pellets", 0, 600, 0, 2},
        {"negative pellets", -3, 600, 0, 2},
        {"pellets at the int range", INT_MAX, 600, 0, 2},
        {"rate 0: never due", 1, 0, 0.6f, 2},
        {"negative rate", 1, -60, 0.6f, 2},
        {"lock of 0", 1, 600, 0.6f, 0},
        {"negative lock", 1, 600, 0.6f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are shared by all guns, and the counts below are meant for this case alone.
        GUN::clearGunShoot();
        WeaponData d = slot(c.rate, c.hotAdd, 0, c.hotTime);
        d.wNumber = c.pellets;
        FanGun* gun = push(d);
        controller->switchWeapon(gun);
        down(0, 320, 700);
        bool locked = false;
        // Stops in the frame of the lock, so that the single frame stepped further down is the one
        // that has to end a lock of 0 or less.
        for (int i = 0; i < 60 && !locked; ++i) {
            frame();
            locked = !gun->usable;
            ASSERT_FALSE(std::isnan(gun->heat));
            ASSERT_FALSE(std::isnan(gun->getBulletProgress()));
        }
        up(0, 320, 700);
        if (c.pellets > int(GUN::kMaxPellets)) {
            // Without a pull the comparison below would hold as 0 equal to 0.
            ASSERT_FALSE(GUN::_hit_count.empty());
            EXPECT_EQ(gun->angles.size(), GUN::kMaxPellets * GUN::_hit_count.size()) << "each pull at the cap";
        }
        if (c.pellets <= 0) {
            EXPECT_TRUE(gun->angles.empty());
            // One second at 0.1 s per pull gives about ten; nine leaves room for frame rounding.
            EXPECT_GE(GUN::_hit_count.size(), 9u) << "the pulls are recorded";
            EXPECT_EQ(GUN::getHitRate(), 0) << "pulls that cannot hit lower the hit rate";
        }
        if (c.rate <= 0) {
            EXPECT_EQ(GUN::_hit_count.size(), 0u);
            EXPECT_EQ(gun->getBulletProgress(), 0.f);
        }
        if (c.hotTime <= 0) {
            ASSERT_TRUE(locked);
            frame();
            EXPECT_TRUE(gun->usable) << "the lock ends at the next cooling step";
            EXPECT_EQ(gun->heat, 0.f);
        }
    }
}

TEST_F(GunBase, AutoSwitchAndResetMoveTheNextPull) {
    FanGun* gun = push(slot(60));
    frames(60);
    gun->autoSwitchByHot();
    // Progress is the part of the interval already waited: 0.4 s left of 1 s gives 0.6.
    EXPECT_NEAR(gun->getBulletProgress(), 1 - 0.4f, 1e-4) << "0.4 s of a 1 s interval still to wait";
    gun->usable = false;
    gun->heat = 0.7f;
    gun->resetFireTime();
    EXPECT_TRUE(gun->usable);
    EXPECT_EQ(gun->heat, 0.f);
    // Zero lies in the past of the logic clock, so the next pull is due at once.
    EXPECT_EQ(gun->nextFire, 0.f);
}

}  // namespace
