// The shotgun: its even fan, pellets that end after their own share of the
// range (also in slow motion), one record per pull, no friendly skip, the
// enemies' shotgun factor, and its art registry.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WeaponFixture.h"
#include "engine/AnimationCache.h"
#include "weapons/ShotBullet.h"
#include "weapons/ShotGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Fires a shotgun through openFireType and then reads the pellets straight out of the world batch,
// so the tests see what one pull really put on the field.
class ShotGunTest : public WeaponFixture {
protected:
    // The spread is the angle between neighbouring pellets, not the width of the whole fan. The
    // list keeps a reference, so the raw pointer handed back stays valid until the test ends.
    ShotGun* gun(int pellets, float spread, float range = 300) {
        WeaponData d = gunSlot(1, range);
        d.wNumber = pellets;
        d.wAngle = spread;
        ShotGun* g = ShotGun::create(d);
        made.emplace_back(g);
        return g;
    }
    std::vector<engine::RefPtr<ShotGun>> made;
};

TEST_F(ShotGunTest, FivePelletsOfSpread8AtAim0FlyAtMinus16To16) {
    GUN::_targetRotation = 0;
    gun(5, 8)->openFireType();
    const std::vector<ShotBullet*> pellets = inBatch<ShotBullet>();
    ASSERT_EQ(pellets.size(), 5u);
    // Pellet i flies at (i - 2) * 8 degrees: the middle one keeps the aim and the outer ones lie
    // two steps away, at -16 and 16.
    const float expected[] = {-16, -8, 0, 8, 16};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(pellets[i]->getRotation(), expected[i]);
        const Vec2 v = pellets[i]->velocity;
        EXPECT_NEAR(v.length(), 960, 1e-2);
        // With x as the first argument, atan2 measures from straight up and grows to the right,
        // which is how getRotation counts.
        EXPECT_NEAR(std::atan2(v.x, v.y) * 180 / 3.14159265f, expected[i], 1e-3);
        EXPECT_EQ(pellets[i]->getPosition(), GUN::getFirePoint());
        EXPECT_EQ(pellets[i]->getLocalZOrder(), GUN::kBulletZ);
        EXPECT_EQ(pellets[i]->weaponId, 201);
    }
    EXPECT_TRUE(GUN::_used_S);
    EXPECT_FALSE(GUN::_used_M);
}

TEST_F(ShotGunTest, Range300EndsUnhitPelletsAfter300To450PxEachWithItsOwnFactorAlsoInSlowMotion) {
    for (float timeScale : {1.f, 0.2f}) {
        SCOPED_TRACE(timeScale);
        LogicTimer::setTimeScale(timeScale);
        GUN::_targetRotation = 0;
        gun(24, 0)->openFireType();
        // These references keep the pellets readable after they have left the batch; inBatch gives
        // only raw pointers.
        std::vector<engine::RefPtr<ShotBullet>> pellets;
        for (ShotBullet* p : inBatch<ShotBullet>()) pellets.emplace_back(p);
        ASSERT_EQ(pellets.size(), 24u);
        const Vec2 start = GUN::getFirePoint();
        std::set<float> lives;
        for (const auto& p : pellets) {
            // Life is in seconds: the range over the speed of 960, times a factor from 1 to 1.5.
            // That gives 300 / 960 = 0.3125 s up to 450 / 960 = 0.469 s.
            EXPECT_GE(p->life, 300.f / 960 - 1e-6f);
            EXPECT_LE(p->life, 450.f / 960 + 1e-6f);
            lives.insert(p->life);
        }
        EXPECT_GT(lives.size(), 8u) << "each pellet draws its own factor";
        framesUntil([&] { return inBatch<ShotBullet>().empty(); }, 600);
        for (const auto& p : pellets) {
            EXPECT_FALSE(p->inRange.load());
            const float flown = p->getPosition().distance(start);
            // The bounds are in pixels, so they hold for both time scales. A life of 0.3125 s
            // allows from 300 px to 300 + 28.8 + 16 + 1 = 345.8 px.
            EXPECT_GE(flown, p->life * 960 - 1e-2f) << "not before its life is used up";
            // One 30 ms test and one frame at most beyond it.
            EXPECT_LE(flown, p->life * 960 + 0.030f * 960 + 960.f / 60 + 1) << "soon after";
        }
        EXPECT_EQ(effects(""), 0) << "nothing was hit";
        for (auto& p : pellets) p.reset();
        settleWorkers();
    }
}

TEST_F(ShotGunTest, OneHitAmongFivePelletsMarksThePullAndAFriendlyEnemyTakesItsShotgunFactor) {
    Bullet::_crity_chance = 0;
    GUN::_targetRotation = 0;
    TestEnemy* civilian = enemy(320, 400, 1000);
    civilian->friendly = true;
    // The factor is picked by hit kind. Only index 1 is not zero, so a hit counted as another kind
    // would leave the hp at 1000.
    civilian->weaponFactors = {0.f, 2.f, 0.f, 0.f};
    gun(5, 8, 2000)->openFireType();
    ASSERT_EQ(GUN::_hit_count.size(), 1u);
    framesUntil([&] { return inBatch<ShotBullet>().empty(); }, 300);
    EXPECT_FLOAT_EQ(civilian->hp, 1000 - 2 * 10) << "one pellet, hit kind 1, friends not skipped";
    EXPECT_EQ(GUN::_hit_count[0]->hit, 1);
    // The rate counts pulls, not pellets: one pellet that hits makes it 100, where counting
    // pellets would give 20.
    EXPECT_EQ(GUN::getHitRate(), 100);
}

TEST_F(ShotGunTest, TheArtRegistryBorrowsTheMachineGunsHitEffects) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // Indexed by bullet number: bullet_s_3 and bullet_s_4 both use weapon_bullet_hit_2.
    const int hits[] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int i = 0; i <= 8; ++i) {
        const std::string key = "bullet_s_" + std::to_string(i);
        SCOPED_TRACE(key);
        // The [] operator adds an empty entry for an unknown key, so this must stop the test
        // before the pointer is used.
        ASSERT_TRUE(ShotGun::bulletFrames[key]);
        EXPECT_EQ(ShotGun::bulletFrames[key]->getName(), key + "_0.png");
        EXPECT_EQ(ShotGun::effectAnimations[key].get(), cache->getAnimation("weapon_bullet_hit_" + std::to_string(hits[i])));
    }
    for (int i = 0; i <= 4; ++i) {
        engine::Animation* a = cache->getAnimation("fire_s_" + std::to_string(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getFrames().size(), 11u);
        EXPECT_NEAR(a->getDelayPerUnit(), 0.033f, 1e-6);
        EXPECT_EQ(a->getLoops(), 1u);
    }
    ShotGun* g = gun(1, 0, 312.9f);
    // The fraction is cut off, not rounded: 312.9 becomes 312.
    EXPECT_EQ(g->range, 312);
    EXPECT_EQ(g->bulletFrame.get(), ShotGun::bulletFrames["bullet_s_0"].get());
    EXPECT_EQ(g->fireAnimation.get(), cache->getAnimation("fire_s_0"));
}

}  // namespace
