// The sniper rifle: piercing bullets that hit each enemy once, tested at
// the last and the current position (never at the field's corner), one
// roll per step, the gunners' bullet passing friends, the streak's growth,
// a busy hand-over lock, the enemies' sniper factor and the art registry.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "WeaponFixture.h"
#include "engine/AnimationCache.h"
#include "engine/Random.h"
#include "weapons/SniperBullet.h"
#include "weapons/SniperBulletAI.h"
#include "weapons/SniperGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Sends one sniper bullet at a time up the field and steps frames until it is gone, then compares
// the enemies' hp. Rifles and bullets stay referenced here, so a bullet's own state can still be
// read after it has left the batch.
class SniperTest : public WeaponFixture {
protected:
    SniperGun* gun(float damage = 10) {
        WeaponData d = gunSlot(2);
        d.wAtk = damage;
        SniperGun* g = SniperGun::create(d);
        made.emplace_back(g);
        return g;
    }
    // One shot straight up; its bullet, held until the test ends.
    SniperBullet* shootUp(float damage = 10) {
        GUN::_targetRotation = 0;
        gun(damage)->openFireType();
        const std::vector<SniperBullet*> bullets = inBatch<SniperBullet>();
        // ASSERT cannot be used in a function that returns a value, hence the check and the null
        // return. The count also means that earlier bullets must have left the batch before the
        // next shot.
        EXPECT_EQ(bullets.size(), 1u);
        if (bullets.empty()) return nullptr;
        held.emplace_back(bullets[0]);
        return bullets[0];
    }
    // Only the sniper factor counts, so a hit of any other kind shows.
    TestEnemy* sniperTarget(float x, float y, float w, float h) {
        TestEnemy* e = TestEnemy::create(x, y, 100, w, h);
        e->weaponFactors = {0.f, 0.f, 1.f, 0.f};
        world->addChild(e);
        return e;
    }
    void flyOut() {
        // Running into the limit of 300 frames is not reported here; the checks after the call
        // have to show it.
        framesUntil([&] { return inBatch<SniperBullet>().empty(); }, 300);
    }
    std::vector<engine::RefPtr<SniperGun>> made;
    std::vector<engine::RefPtr<SniperBullet>> held;
};

TEST_F(SniperTest, AnEnemyOnTheFieldsCornerIsNotHitByAShotStraightUp) {
    // The shot rises from the fire point, so this enemy could lose hp only if some step were
    // tested near (0, 0).
    TestEnemy* corner = sniperTarget(0, 0, 40, 40);
    shootUp();
    flyOut();
    EXPECT_FLOAT_EQ(corner->hp, 100);
}

TEST_F(SniperTest, AColumnOfThreeIsDamagedOnceEachAndTheBulletFliesOnToTheTop) {
    // Tall boxes: the bullet stays in each for several tests.
    Bullet::_crity_chance = 0;
    TestEnemy* column[] = {sniperTarget(320, 400, 40, 200), sniperTarget(320, 650, 40, 200),
                           sniperTarget(320, 900, 40, 200)};
    SniperBullet* b = shootUp(10);
    flyOut();
    // One hit takes 10 * 1 from 100. A second hit on the same enemy would leave 80.
    for (TestEnemy* e : column) EXPECT_FLOAT_EQ(e->hp, 90) << "once, by the sniper factor";
    EXPECT_TRUE(b->flewOut.load());
    EXPECT_GT(b->getPositionY(), Bullet::kTop);
    EXPECT_EQ(b->touched.size(), 3u);
    ASSERT_EQ(GUN::_hit_count.size(), 1u);
    // Three enemies were hit by one pull, and its record still says 1.
    EXPECT_EQ(GUN::_hit_count[0]->hit, 1);
    EXPECT_TRUE(GUN::_used_R);
}

TEST_F(SniperTest, TwoEnemiesOfOneStepAreBothCriticalOrBothNot) {
    Bullet::_crity_chance = 50;
    int critical = 0, normal = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        // The two stand 8 px to either side of x = 320 at the same height, so the bullet reaches
        // both in the same step and one roll has to serve both.
        TestEnemy* left = sniperTarget(312, 600, 40, 40);
        TestEnemy* right = sniperTarget(328, 600, 40, 40);
        shootUp(10);
        flyOut();
        EXPECT_FLOAT_EQ(left->hp, right->hp);
        // A normal hit takes 10 and leaves 90; a critical one takes 15 and leaves 85.
        EXPECT_TRUE(left->hp == 90 || left->hp == 85) << left->hp;
        (left->hp == 85 ? critical : normal) += 1;
        // The pair goes before the next seed, or the next bullet would meet these enemies as well
        // as the new ones.
        left->removeFromParentAndCleanup(true);
        right->removeFromParentAndCleanup(true);
        held.clear();
        settleWorkers();
    }
    // Equal hp proves little if only one outcome ever came up, so the twelve seeds must show both.
    EXPECT_GT(critical, 0);
    EXPECT_GT(normal, 0);
}

TEST_F(SniperTest, TheGunnersBulletPassesFriendlyEnemiesAndHitsTheOthers) {
    Bullet::_crity_chance = 0;
    // The friendly enemy stands below the other, in the bullet's way, so the bullet has to pass it
    // to reach the walker at 800.
    TestEnemy* civilian = sniperTarget(320, 500, 40, 40);
    civilian->friendly = true;
    TestEnemy* walker = sniperTarget(320, 800, 40, 40);
    // No gun is involved here, so the test itself does the placing: it adds the bullet to the
    // batch, sets its position and only then activates it.
    SniperBulletAI* b = SniperBulletAI::create(engine::AnimationCache::getInstance()->getAnimation("bullet_r_npc"));
    ASSERT_NE(b, nullptr);
    engine::RefPtr<SniperBullet> keep(b);
    b->weaponId = -1;
    batch->addChild(b, GUN::kBulletZ);
    b->setPosition(320, 200);
    b->active(10, 0, 1600);
    flyOut();
    EXPECT_FLOAT_EQ(civilian->hp, 100);
    EXPECT_FLOAT_EQ(walker->hp, 90);
}

TEST_F(SniperTest, TheStreakIsFullAfterAQuarterSecondAndKeepsItsScale) {
    struct Case {
        const char* what;
        bool gunner;
    };
    for (const Case c : {Case{"rifle", false}, Case{"gunner", true}}) {
        SCOPED_TRACE(c.what);
        SniperBullet* b = nullptr;
        if (c.gunner) {
            b = SniperBulletAI::create(nullptr);
            held.emplace_back(b);
            batch->addChild(b, GUN::kBulletZ);
            b->setPosition(320, 143);
            b->active(10, 0, 1600);
        } else {
            b = shootUp();
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getScale(), 0.f);
        // The anchor is the middle of the top edge, so the position marks the tip and the streak
        // grows backwards from it.
        EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 1.0f));
        float seconds = 0;
        while (!b->flewOut.load() && seconds < 0.6f) {
            frame(1.f / 60);
            seconds += 1.f / 60;
            // Frame 14, at 0.233 s, must still be below full size and frame 17, at 0.283 s, must
            // be full. Frame 15 falls on 0.25 s itself and is left unchecked, since the summed
            // floats may land on either side.
            if (seconds < 0.25f - 1e-4f)
                EXPECT_LT(b->getScale(), 1.f) << seconds;
            else if (seconds > 0.25f + 1.f / 60)
                EXPECT_FLOAT_EQ(b->getScale(), 1.f) << seconds;
        }
        EXPECT_FLOAT_EQ(b->getScale(), 1.f);
        held.clear();
        settleWorkers();
    }
}

TEST_F(SniperTest, ABusyHitLockDelaysTheHitByAFrameAndLosesNothing) {
    Bullet::_crity_chance = 0;
    TestEnemy* e = sniperTarget(320, 400, 40, 40);
    SniperBullet* b = shootUp(10);
    // Takes the same lock as the hand-over, so it must not be called while the holder thread below
    // has it: the main thread would wait for a release that only it can trigger.
    auto pendingCount = [&] {
        std::lock_guard<std::mutex> lock(b->hitLock);
        return b->pending.size();
    };
    // Stops on the frame that queued the hit, before a later frame has applied it.
    ASSERT_LT(framesUntil([&] { return pendingCount() > 0; }, 30), 30);
    // Another thread holds the lock through the next frame.
    std::mutex m;
    std::condition_variable cv;
    bool holding = false, letGo = false;
    std::thread holder([&] {
        // The hit lock is taken before holding is set, so once the main thread sees the flag the
        // lock is certainly busy.
        std::lock_guard<std::mutex> hit(b->hitLock);
        std::unique_lock<std::mutex> lock(m);
        holding = true;
        cv.notify_all();
        cv.wait(lock, [&] { return letGo; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return holding; });
    }
    // This frame must get past the busy lock without waiting. If it blocked, letGo would never be
    // set and the test would hang.
    frame();
    EXPECT_FLOAT_EQ(e->hp, 100) << "busy: the hit waits";
    {
        std::lock_guard<std::mutex> lock(m);
        letGo = true;
    }
    cv.notify_all();
    // The thread gives up the hit lock as it ends, so after the join the count can be read without
    // a wait.
    holder.join();
    EXPECT_EQ(pendingCount(), 1u);
    frame();
    EXPECT_FLOAT_EQ(e->hp, 90);
    EXPECT_EQ(pendingCount(), 0u);
}

TEST_F(SniperTest, TheArtRegistryHoldsTheBulletsTheGunnersStreakAndTheFlashes) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (int i = 0; i <= 8; ++i) {
        const std::string key = "bullet_r_" + std::to_string(i);
        ASSERT_TRUE(SniperGun::bulletFrames[key]) << key;
        EXPECT_EQ(SniperGun::bulletFrames[key]->getName(), key + "_0.png");
    }
    ASSERT_TRUE(SniperGun::bulletFrames["bullet_r_npc"]);
    EXPECT_EQ(SniperGun::bulletFrames["bullet_r_npc"]->getName(), "bullet_r_npc_0.png");
    // The key bullet_r_npc is used twice: for a single frame in the rifle's own map and for this
    // two-frame animation in the cache.
    engine::Animation* streak = cache->getAnimation("bullet_r_npc");
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getFrames().size(), 2u);
    EXPECT_EQ(streak->getLoops(), 1u);
    for (int i = 0; i <= 4; ++i) {
        engine::Animation* a = cache->getAnimation("fire_r_" + std::to_string(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getFrames().size(), 4u);
        EXPECT_NEAR(a->getDelayPerUnit(), 0.033f, 1e-6);
    }
}

}  // namespace
