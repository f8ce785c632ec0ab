// The machine gun: random pellets inside the spread, bullets and flashes of
// a pull, its art registry, its cadence on the logic clock, and a bullet key
// without art.

#include <gtest/gtest.h>

#include <cmath>

#include "WeaponFixture.h"
#include "engine/AnimationCache.h"
#include "weapons/DamageView.h"
#include "weapons/MachineGun.h"
#include "weapons/WeaponController.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Each test builds a gun from a slot, sets the aim in GUN's static fields, fires one pull with
// openFireType and then looks for the bullets among the children of batch. Tests about hits go on
// to step frames until the bullet arrives, while the cadence test leaves the firing to a
// WeaponController and a held touch. The aim, the critical chance and the pull records are static,
// so a test sets or clears the ones it depends on before it fires.
class MachineGunTest : public WeaponFixture {
protected:
    // The defaults give one pellet with no spread, so a caller that names no arguments gets a
    // predictable shot. The returned plain pointer stays valid for the whole test because made
    // holds a reference.
    MachineGun* gun(float spread = 0, int pellets = 1, const char* key = "bullet_m_0") {
        WeaponData d = machineGunSlot();
        d.wAngle = spread;
        d.wNumber = pellets;
        d.bulletName = key;
        MachineGun* g = MachineGun::create(d);
        made.emplace_back(g);
        return g;
    }
    // Flight angle of a bullet, degrees clockwise from straight up.
    static float flightAngle(const Bullet* b) {
        // The arguments are swapped against the usual y, x order, which puts zero at straight up
        // and lets angles grow clockwise: a velocity of (1200, 0) gives 90, and (0, 1200) gives 0.
        return std::atan2(b->velocity.x, b->velocity.y) * 180.f / 3.14159265f;
    }
    std::vector<engine::RefPtr<MachineGun>> made;
};

TEST_F(MachineGunTest, WithoutSpreadEveryPelletFliesExactlyAlongTheAim) {
    GUN::_targetRotation = 35;
    gun(0, 5)->openFireType();
    const std::vector<Bullet*> bullets = inBatch<Bullet>();
    ASSERT_EQ(bullets.size(), 5u);
    for (Bullet* b : bullets) {
        // The rotation is compared exactly because no random offset may be added, while speed and
        // flight angle get a tolerance for the rounding of the velocity's components.
        EXPECT_EQ(b->getRotation(), 35.f);
        EXPECT_NEAR(b->velocity.length(), 1200, 1e-2);
        EXPECT_NEAR(flightAngle(b), 35, 1e-3);
        EXPECT_EQ(b->getPosition(), GUN::getFirePoint());
        EXPECT_EQ(b->getLocalZOrder(), GUN::kBulletZ);
        EXPECT_EQ(b->weaponId, 101);
    }
    EXPECT_TRUE(GUN::_used_M);
}

TEST_F(MachineGunTest, ASpreadOf10AtAim60GivesAnglesFrom50To70InTenthsOfADegree) {
    GUN::_targetRotation = 60;
    // So many pellets make the checks near the ends dependable. If the offsets are spread evenly
    // over the 20 degrees, the chance that none of 400 lands in the last 2 degrees is 0.9 to the
    // power 400, practically nil.
    MachineGun* g = gun(10, 400);
    g->openFireType();
    // Both start beyond the opposite end of the range, so the first pellet replaces them. With no
    // pellets at all they would stay 90 and 0 and fail the two narrower checks below.
    float lowest = 90, highest = 0;
    for (Bullet* b : inBatch<Bullet>()) {
        const float a = b->getRotation();
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        // A pellet at 63.7 gives 37, a whole number; one at 63.75 would give 37.5 and fail. The
        // tolerance absorbs float rounding.
        const float tenths = (a - 60) * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3) << a;
    }
    EXPECT_GE(lowest, 50.f);
    EXPECT_LE(highest, 70.f);
    EXPECT_GT(highest, 68.f) << "the aim clamp does not limit the pellets";
    EXPECT_LT(lowest, 52.f);
}

TEST_F(MachineGunTest, APullOfThreeMakesThreeBulletsThreeFlashesAndOneRecordThatAnyHitMarks) {
    // Critical hits are kept out so that the 15 health outlasts the first pellet; a stronger first
    // hit could kill alone and spoil the count.
    Bullet::_crity_chance = 0;
    GUN::_targetRotation = 0;
    EXPECT_EQ(GUN::getHitRate(), 100) << "no pull yet";
    enemy(320, 400, 15);  // the second pellet kills it
    gun(0, 3)->openFireType();
    EXPECT_EQ(inBatch<Bullet>().size(), 3u);
    size_t flashes = 0;
    // Flashes and bullets are children of the same batch, so the z order tells them apart; each
    // comparison adds 0 or 1.
    for (engine::Node* n : batch->getChildren()) flashes += n->getLocalZOrder() == GUN::kFlashZ;
    EXPECT_EQ(flashes, 3u);
    ASSERT_EQ(GUN::_hit_count.size(), 1u);
    frames(60);
    EXPECT_EQ(NPC::killed_id.size(), 1u);
    // Two pellets struck, yet the value is 1: the record marks that the pull hit and does not
    // count pellets.
    EXPECT_EQ(GUN::_hit_count[0]->hit, 1);
    EXPECT_EQ(GUN::getHitRate(), 100);
    GUN::_targetRotation = -60;  // far from the enemy
    gun(0, 1)->openFireType();
    frames(30);
    // Two pulls, one of them a hit, make 50.
    EXPECT_EQ(GUN::getHitRate(), 50);
}

TEST_F(MachineGunTest, TheArtRegistryNamesEveryFrameAndAnimation) {
    for (int i = 0; i <= 8; ++i) {
        const std::string key = "bullet_m_" + std::to_string(i);
        // The assertion ends the test on a missing frame, before the next line reads through the
        // pointer.
        ASSERT_TRUE(MachineGun::bulletFrames[key]) << key;
        EXPECT_EQ(MachineGun::bulletFrames[key]->getName(), key + "_0.png");
    }
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (int i = 0; i <= 4; ++i) {
        engine::Animation* a = cache->getAnimation("fire_m_" + std::to_string(i));
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->getFrames().size(), 4u);
        EXPECT_NEAR(a->getDelayPerUnit(), 0.033f, 1e-6);
        EXPECT_EQ(a->getLoops(), 1u);
    }
    // Each key maps to its hit animation's number and frame count. Apart from key 0, neighbours
    // share one: the number is (key + 1) / 2 rounded down, so 5 and 6 both use 3.
    const std::map<std::string, std::pair<int, size_t>> hits = {
        {"bullet_m_0", {0, 5}},  {"bullet_m_1", {1, 7}},  {"bullet_m_2", {1, 7}},
        {"bullet_m_3", {2, 6}},  {"bullet_m_4", {2, 6}},  {"bullet_m_5", {3, 15}},
        {"bullet_m_6", {3, 15}}, {"bullet_m_7", {4, 15}}, {"bullet_m_8", {4, 15}}};
    for (const auto& [key, hit] : hits) {
        SCOPED_TRACE(key);
        engine::Animation* named = cache->getAnimation("weapon_bullet_hit_" + std::to_string(hit.first));
        ASSERT_NE(named, nullptr);
        // Pointers are compared, so the registry has to hold the cache's own object and not an
        // equal copy.
        EXPECT_EQ(MachineGun::effectAnimations[key].get(), named);
        EXPECT_EQ(named->getFrames().size(), hit.second);
        EXPECT_EQ(named->getFrames().back()->getSpriteFrame()->getName(),
                  "hit_" + std::to_string(hit.first) + "_" + std::to_string(hit.second - 1) + ".png");
    }
    for (int d = 0; d <= 9; ++d) {
        ASSERT_TRUE(DamageView::viewFrames_0[d] && DamageView::viewFrames_1[d]);
        EXPECT_EQ(DamageView::viewFrames_0[d]->getName(), "battle_score_" + std::to_string(d) + ".png");
        EXPECT_EQ(DamageView::viewFrames_1[d]->getName(), "battle_score_crit_" + std::to_string(d) + ".png");
    }
    EXPECT_EQ(Bullet::_bigTexture.get(), GUN::bulletTexture.get());
    EXPECT_EQ(DamageView::_bigTexture.get(), GUN::bulletTexture.get());
}

TEST_F(MachineGunTest, SixHundredAMinutePullsEveryTenthOfALogicSecondAlsoInSlowMotion) {
    WeaponController* controller = placeController();
    MachineGun* g = gun();
    controller->pushWeapon(g);
    for (float scale : {1.f, 0.2f}) {
        SCOPED_TRACE(scale);
        LogicTimer::setTimeScale(scale);
        // Drops the records of the previous pass, so the count below covers this pass alone.
        GUN::clearGunShoot();
        down(0, 320, 1100);
        frames(60);  // one logic second
        up(0, 320, 1100);
        // 600 a minute is 10 a second. A cadence that followed the slowed time would make about 2
        // pulls at scale 0.2.
        EXPECT_EQ(GUN::_hit_count.size(), 10u);
    }
}

TEST_F(MachineGunTest, ABulletKeyWithoutArtDrawsNothingAndGoesAtOnceWhenItHits) {
    Bullet::_crity_chance = 0;
    // The registry's keys end at bullet_m_8, so this one finds neither a frame nor a hit
    // animation, and the gun must still be created and fire.
    MachineGun* g = gun(0, 1, "bullet_m_9");
    EXPECT_FALSE(g->bulletFrame);
    EXPECT_FALSE(g->hitAnimation);
    GUN::_targetRotation = 0;
    TestEnemy* e = enemy(320, 190);
    g->openFireType();
    ASSERT_EQ(inBatch<Bullet>().size(), 1u);
    EXPECT_EQ(inBatch<Bullet>()[0]->getContentSize(), engine::Size(0, 0));
    // Stepping stops in the frame where the health drops, which lets the last check look at the
    // batch in that same frame. A result equal to the limit means that no hit came.
    const int n = framesUntil([&] { return e->hp < 100; }, 30);
    ASSERT_LT(n, 30);
    EXPECT_TRUE(inBatch<Bullet>().empty()) << "removed in the frame of its hit, unanimated";
}

TEST_F(MachineGunTest, ClearingTheRecordsWithABulletInFlightLeavesTheNewBattlesRateAlone) {
    Bullet::_crity_chance = 0;
    GUN::_targetRotation = 0;
    TestEnemy* e = enemy(320, 400);
    gun(0, 1)->openFireType();
    ASSERT_EQ(inBatch<Bullet>().size(), 1u);
    GUN::clearGunShoot();  // a new battle starts while the bullet still flies
    const int n = framesUntil([&] { return e->hp < 100; }, 60);
    ASSERT_LT(n, 60) << "the bullet still hits";
    // The late hit may neither bring back the old record nor add one, and without records the rate
    // reads 100, as before a first pull.
    EXPECT_TRUE(GUN::_hit_count.empty());
    EXPECT_EQ(GUN::getHitRate(), 100) << "the old pull's hit counts in no new record";
}

}  // namespace
