// The rocket launcher and its rockets: where a rocket stops and blows up,
// its target mark, blast scale and blast (with and without victims), one
// roll for all, the edge of the blast (a blast also shakes the world; the
// shake itself is tested with the bosses), the explosion without flight,
// the smoke trail, a launcher without flight art, leaving
// the field in flight, and the art registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WeaponFixture.h"
#include "engine/AnimationCache.h"
#include "engine/Random.h"
#include "support/StageRoot.h"
#include "weapons/DamageView.h"
#include "weapons/RSmoke.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Tests get their rockets in two ways: fireUp sends one from a new launcher to a point above the
// muzzle, and boomAt places an explosion that has no flight. They then step frames until the blast
// and read the enemies, the damage numbers, the pull records and the sounds. A rocket leaves the
// batch by itself once its blast has played, so the fixture holds references to rockets and
// launchers to keep them readable. Aim, critical chance and records are static state that the
// tests set before firing.
class RocketTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // The node that a blast shakes. It goes into the world as a child, and the shake test
        // reads its running actions and scale.
        holder = Rocket::createWorldHolder();
        world->addChild(holder);
    }
    RocketGun* gun(float radius = 120, float damage = 10, const char* bullet = "bullet_b_0") {
        WeaponData d = gunSlot(3, radius);
        d.wAtk = damage;
        d.bulletName = bullet;
        RocketGun* g = RocketGun::create(d);
        made.emplace_back(g);
        return g;
    }
    // One rocket fired straight up at a point `up` px above the muzzle.
    Rocket* fireUp(float up, float radius = 120, float damage = 10, const char* bullet = "bullet_b_0") {
        GUN::_targetRotation = 0;
        // Direction and distance are set before the shot, because the rocket's velocity, its mark
        // and its stopping point all come from them.
        GUN::aimPoint = GUN::getFirePoint() + Vec2(0, up);
        // Rockets of earlier shots can still be playing their blast in the batch, so the new one
        // is found as the difference between before and after.
        const std::vector<Rocket*> before = inBatch<Rocket>();
        gun(radius, damage, bullet)->openFireType();
        std::vector<Rocket*> fresh;
        for (Rocket* r : inBatch<Rocket>())
            if (std::find(before.begin(), before.end(), r) == before.end()) fresh.push_back(r);
        EXPECT_EQ(fresh.size(), 1u);
        if (fresh.empty()) return nullptr;
        // Without this reference the caller's pointer could dangle once the rocket leaves the
        // batch, and untilBlast reads the scale after that moment.
        held.emplace_back(fresh[0]);
        return fresh[0];
    }
    // Frames until the rocket has blown up (its blast step ran).
    bool untilBlast(Rocket* r, int limit = 240) {
        // A rocket in flight has scale 1 and its blast sets at least 1.44, so a changed scale
        // shows that the blast step ran. A rocket that vanished without one also ends the wait,
        // and so does the limit.
        framesUntil([&] { return r->getScale() != 1.f || !r->getParent(); }, limit);
        // Tells the possible ends of the wait apart: true for a blast, false for a rocket that was
        // removed unexploded or is still flying.
        return r->getScale() != 1.f;
    }
    // A still explosion without flight at p, on the batch, held.
    Rocket* boomAt(const Vec2& p, float damage, float radius, engine::Animation* blast) {
        // The null stands for the flight animation. The blast may be null as well, and then the
        // rocket goes without playing anything.
        Rocket* r = Rocket::createBoom(nullptr, blast, p, damage, radius);
        held.emplace_back(r);
        batch->addChild(r, 1);
        return r;
    }
    std::vector<DamageView*> numbers() const { return inBatch<DamageView>(); }

    engine::Node* holder = nullptr;
    std::vector<engine::RefPtr<RocketGun>> made;
    std::vector<engine::RefPtr<Rocket>> held;
};

TEST_F(RocketTest, AimedStraightUp500PxItStopsAtMostAbout18PxPastAndBlowsUpThere) {
    Rocket* r = fireUp(500);
    ASSERT_NE(r, nullptr);
    const Vec2 aim = GUN::aimPoint;
    EXPECT_NEAR(r->velocity.y, 600, 1e-3);
    EXPECT_EQ(r->getLocalZOrder(), RocketGun::kRocketZ);
    ASSERT_TRUE(untilBlast(r));
    // Height alone measures the overshoot, since the shot goes straight up. The allowance adds 18
    // px for a 30 ms step, 10 px for a frame of a sixtieth of a second, and half a pixel of slack.
    const float past = r->getPositionY() - aim.y;
    EXPECT_GE(past, 0.f);
    // One 30 ms measuring step at 600 px/s, and the frame that reads it.
    EXPECT_LE(past, 18.f + 10.f + 0.5f);
    EXPECT_NEAR(r->getPositionX(), aim.x, 1e-3);
    // The blast gives up the flight's z order for one taken from its height, cut to a whole
    // number: at y 700.4 it is 436. Blasts lower on the field therefore lie in front of higher
    // ones.
    EXPECT_EQ(r->getLocalZOrder(), static_cast<int>(1137 - r->getPositionY()));
    EXPECT_TRUE(GUN::_used_B);
}

TEST_F(RocketTest, TheMarkSits29PxBeyondTheAimAndShrinksTowardsHalfSize) {
    Rocket* r = fireUp(500);
    ASSERT_NE(r, nullptr);
    engine::Sprite* mark = r->targetMark.get();
    ASSERT_NE(mark, nullptr);
    const float far = 500 + 29;
    EXPECT_NEAR(mark->getPosition().distance(GUN::getFirePoint() + Vec2(0, far)), 0, 1e-3);
    EXPECT_EQ(mark->getParent(), batch);
    EXPECT_EQ(mark->getLocalZOrder(), Rocket::kMarkZ);
    // For this shot 529 / 1136 + 0.5 gives about 0.966; the first term shrinks with the distance
    // left, which is why the size tends to a half.
    EXPECT_FLOAT_EQ(mark->getScale(), far / 1136 + 0.5f);
    float last = mark->getScale();
    // The blast takes the mark off the batch and the rocket lets go of it, so this reference keeps
    // it alive for the last check.
    engine::RefPtr<engine::Sprite> keep(mark);
    while (r->targetMark.get()) {
        frame();
        // The frame just stepped may have been the blast; last then keeps the size from the final
        // frame in flight.
        if (!r->targetMark.get()) break;
        EXPECT_LE(mark->getScale(), last + 1e-6f);
        last = mark->getScale();
    }
    // By the same formula this tolerance stands for 20 px of remaining distance.
    EXPECT_NEAR(last, 0.5f, 20.f / 1136);
    EXPECT_EQ(mark->getParent(), nullptr) << "gone with the blast";
}

TEST_F(RocketTest, TheBlastScaleIsTheRadiusOver96AndAtLeast1Point44) {
    // 138 / 96 is 1.4375, just under the floor, so it still gives 1.44, while 144 / 96 gives 1.5.
    const std::pair<float, float> cases[] = {{40, 1.44f}, {138, 1.44f}, {144, 1.5f}, {192, 2.0f}};
    for (const auto& [radius, scale] : cases) {
        SCOPED_TRACE(radius);
        Rocket* r = fireUp(200, radius);
        ASSERT_NE(r, nullptr);
        // The value is known as soon as the rocket is fired, but the node takes it as its scale at
        // the blast; until then it stays 1.
        EXPECT_FLOAT_EQ(r->blastScale, scale);
        ASSERT_TRUE(untilBlast(r));
        EXPECT_FLOAT_EQ(r->getScale(), scale);
        EXPECT_EQ(r->getRotation(), 0.f);
        held.clear();
        GUN::clearGunShoot();
    }
}

TEST_F(RocketTest, WithNoEnemyInRangeItStillBlastsShakesSoundsAndMarksThePull) {
    TestEnemy* far = enemy(100, 1000);
    Rocket* r = fireUp(300);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(untilBlast(r));
    EXPECT_GT(holder->getNumberOfRunningActions(), 0u) << "the world shakes";
    EXPECT_TRUE(r->victims.empty());
    EXPECT_TRUE(numbers().empty());
    EXPECT_FLOAT_EQ(far->hp, 100);
    ASSERT_EQ(GUN::_hit_count.size(), 1u);
    // A rocket marks its pull as a hit when it blows up, even with nobody in range, so a blast
    // without victims does not lower the hit rate.
    EXPECT_EQ(GUN::_hit_count[0]->hit, 1);
    frames(2);  // the sound's worker
    EXPECT_EQ(effects("sfx_b_explode"), 1);
    frames(60);
    EXPECT_EQ(r->getParent(), nullptr) << "the blast played and the rocket went";
    EXPECT_FLOAT_EQ(holder->getScale(), 1.f);
}

TEST_F(RocketTest, OneCriticalRollCoversEveryVictimOfABlast) {
    Bullet::_crity_chance = 50;
    int critical = 0, normal = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding before the shot makes each pass repeatable, and ten different seeds give both
        // outcomes a chance to appear.
        engine::Random::seed(seed);
        const Vec2 aim = GUN::getFirePoint() + Vec2(0, 400);
        std::vector<TestEnemy*> group;
        // All four stand 40 px from the aim, well within the radius of 120, so one blast catches
        // them together.
        for (const Vec2& off : {Vec2(-40, 0), Vec2(40, 0), Vec2(0, 40), Vec2(0, -40)}) {
            group.push_back(enemy(aim.x + off.x, aim.y + off.y, 1000));
            // The fourth factor is the one applied to rockets; at 1 it leaves the damage of 10
            // unchanged.
            group.back()->weaponFactors = {0.f, 0.f, 0.f, 1.f};
        }
        Rocket* r = fireUp(400, 120, 10);
        ASSERT_TRUE(untilBlast(r));
        EXPECT_EQ(numbers().size(), 4u);
        // Separate rolls would sooner or later leave one victim at 985 and another at 990 after
        // the same blast.
        for (TestEnemy* e : group) EXPECT_FLOAT_EQ(e->hp, group[0]->hp);
        // A normal hit takes 10 from the 1000, a critical one 15.
        EXPECT_TRUE(group[0]->hp == 990 || group[0]->hp == 985) << group[0]->hp;
        (group[0]->hp == 985 ? critical : normal) += 1;
        for (TestEnemy* e : group) e->removeFromParentAndCleanup(true);
        // Old numbers would otherwise be counted among the four expected from the next blast.
        for (DamageView* n : numbers()) n->removeFromParentAndCleanup(true);
        held.clear();
        settleWorkers();
    }
    EXPECT_GT(critical, 0);
    EXPECT_GT(normal, 0);
}

TEST_F(RocketTest, AnEnemyExactlyAtTheRadiusPlusItsHitRadiusIsMissed) {
    const Vec2 centre(320, 600);
    // The blast radius of 100 and the hit radius of 10 reach 110 px. The limit itself is outside,
    // so 110 is missed while 109.5 is caught.
    const std::pair<float, bool> cases[] = {{110, false}, {109.5f, true}, {60, true}, {200, false}};
    for (const auto& [distance, caught] : cases) {
        SCOPED_TRACE(distance);
        TestEnemy* e = enemy(centre.x + distance, centre.y, 1000);
        e->hitRadius = 10;
        frame();  // its view is published
        // With no blast animation the rocket leaves the batch right after its hit, so the wait
        // below watches for the missing parent instead of a scale.
        Rocket* r = boomAt(centre, 50, 100, nullptr);
        framesUntil([&] { return !r->getParent(); }, 30);
        EXPECT_EQ(e->hp < 1000, caught);
        e->removeFromParentAndCleanup(true);
        held.clear();
        settleWorkers();
    }
}

TEST_F(RocketTest, AnExplosionWithoutFlightShowsNothingFirstThenHitsByAIAtScale2) {
    Bullet::_crity_chance = 1000;  // no roll at all: never critical
    BattleRunningData::data.combo = 0;
    TestEnemy* e = enemy(330, 500, 30);
    e->enemyId = 77;
    frame();
    engine::Animation* blast = RocketGun::effectAnimations["boom_air_rush"].get();
    Rocket* r = boomAt(Vec2(320, 500), 50, 140, blast);
    EXPECT_EQ(r->getContentSize(), engine::Size(0, 0)) << "nothing before the blast's first frame";
    EXPECT_FALSE(r->targetMark.get());
    // The scale is a fixed 2 here; radius over 96 would give only about 1.46 for 140.
    framesUntil([&] { return r->getScale() == 2.f; }, 30);
    // framesUntil also returns when its limit runs out, so the condition has to be checked again.
    EXPECT_FLOAT_EQ(r->getScale(), 2.f);
    ASSERT_EQ(numbers().size(), 1u);
    // 50 damage against 30 health kills without a critical hit, and the id set above identifies
    // the victim.
    EXPECT_EQ(NPC::killed_id, std::vector<int>{77});
    EXPECT_TRUE(NPC::attached_weapon.empty()) << "an automatic attacker's kill";
    EXPECT_EQ(BattleRunningData::data.combo, 0);
    EXPECT_GT(r->getContentSize().width, 0.f) << "the blast's frames show";
    frames(2);
    EXPECT_EQ(effects("sfx_item_plane_explode"), 1);
    EXPECT_EQ(effects("sfx_b_explode"), 0);
}

TEST_F(RocketTest, APuffEvery0Point016BattleSecondsEachLivingAboutHalfASecond) {
    Rocket* r = fireUp(900);
    ASSERT_NE(r, nullptr);
    auto puffs = [&] { return inBatch<RSmoke>(); };
    // 0.008 s frames: a puff every second frame.
    frames(40, 0.008f);
    // 40 frames of 0.008 s are 0.32 s, and a puff each 0.016 s makes 20. One either way is allowed
    // because rounding can move a puff across a frame border.
    EXPECT_NEAR(static_cast<int>(puffs().size()), 20, 1);
    RSmoke* first = puffs().front();
    EXPECT_EQ(first->getLocalZOrder(), Rocket::kSmokeZ);
    engine::RefPtr<RSmoke> keep(first);
    // 40 frames have run and the puff appeared during the first, so 39 of them, 0.312 s, already
    // count towards its life.
    float lived = 39 * 0.008f;  // made in the first frame
    while (first->getParent() && lived < 1) {
        frame(0.008f);
        lived += 0.008f;
    }
    // 255 / 512 s of fading, then the step that sees it gone.
    EXPECT_NEAR(lived, 0.5f, 0.025f);
    EXPECT_GT(first->getScale(), 0.9f);
    EXPECT_LT(first->getScale(), 1.1f);
}

TEST_F(RocketTest, ALauncherWithoutFlightArtFiresRocketsThatDrawNothingAndBlowUpAsUsual) {
    TestEnemy* e = enemy(320, GUN::getFirePoint().y + 300, 1000);
    e->weaponFactors = {0.f, 0.f, 0.f, 1.f};
    // The registry has flight animations for nine keys, 0 to 8. This key has none, yet the blast
    // has its own art and the damage needs neither.
    Rocket* r = fireUp(300, 120, 10, "bullet_b_9");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(made.back()->flightAnimation);
    frames(5);
    EXPECT_EQ(r->getContentSize(), engine::Size(0, 0));
    ASSERT_TRUE(untilBlast(r));
    EXPECT_LT(e->hp, 1000.f);
}

TEST_F(RocketTest, ARocketThatLeavesTheFieldInFlightDoesNoDamageAndPlaysNothing) {
    TestEnemy* e = enemy(320, GUN::getFirePoint().y + 300, 1000);
    engine::RefPtr<TestEnemy> keepEnemy(e);  // read after the field has gone
    Rocket* r = fireUp(300);
    // Ten frames carry the rocket about 100 of its 300 px, so it is still in flight when the field
    // goes.
    frames(10);
    holdline_test::leaveStageRoot(world);
    // Work still queued is finished before the checks, so a late explosion or sound would show up
    // in them.
    settleWorkers();
    EXPECT_FALSE(r->exploded.load());
    EXPECT_FLOAT_EQ(e->hp, 1000);
    EXPECT_EQ(effects("sfx_b_explode"), 0);
    // Gives the fixture's TearDown a world again, in place of the one that was left.
    world = holdline_test::enterStageRoot();
}

TEST_F(RocketTest, TheArtRegistryNamesEveryAnimation) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // One expected cache entry: its name, number of frames, seconds per frame, whether it repeats
    // without end, and the picture it opens with.
    struct Named {
        const char* name;
        size_t frames;
        float delay;
        bool endless;
        const char* first;
    };
    const Named table[] = {
        {"bullet_b_0", 2, 0.033f, true, "bullet_b_0_0.png"},
        {"bullet_b_8", 2, 0.033f, true, "bullet_b_8_0.png"},
        {"fire_b_0", 8, 0.04f, false, "fire_b_0_0.png"},
        {"fire_b_4", 8, 0.04f, false, "fire_b_4_0.png"},
        {"weapon_boom_rocket_0", 28, 0.033f, false, "boom_1_0.png"},
        {"weapon_boom_airrush_0", 29, 0.03f, false, "boom_0_0.png"},
        {"rocket_ai_defult_body", 2, 0.033f, true, "bullet_b_ai_0.png"},
        {"weapon_boom_boss_effect_0", 14, 0.03f, false, "boss_fj_boom01.png"},
    };
    for (const Named& n : table) {
        SCOPED_TRACE(n.name);
        engine::Animation* a = cache->getAnimation(n.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getFrames().size(), n.frames);
        EXPECT_NEAR(a->getDelayPerUnit(), n.delay, 1e-6);
        // Any loop count above 1000 passes as endless, so the test does not depend on the exact
        // large number used.
        EXPECT_EQ(a->getLoops() > 1000, n.endless);
        EXPECT_FALSE(a->getRestoreOriginalFrame());
        EXPECT_EQ(a->getFrames().front()->getSpriteFrame()->getName(), n.first);
    }
    EXPECT_EQ(RocketGun::rocketAnimations.size(), 9u);
    // Here and below the registry and the cache must share one object, since the pointers
    // themselves are compared.
    EXPECT_EQ(RocketGun::rocketAnimations["bullet_b_3"].get(), cache->getAnimation("bullet_b_3"));
    EXPECT_EQ(RocketGun::effectAnimations["boom_r"].get(), cache->getAnimation("weapon_boom_rocket_0"));
    EXPECT_EQ(RocketGun::effectAnimations["boom_air_rush"].get(), cache->getAnimation("weapon_boom_airrush_0"));
    EXPECT_EQ(RocketGun::_defult_boom.get(), RocketGun::effectAnimations["boom_r"].get());
    EXPECT_EQ(RocketGun::_defult_body.get(), cache->getAnimation("rocket_ai_defult_body"));
    ASSERT_TRUE(Rocket::_redLocater && Rocket::smokeFrame);
    EXPECT_EQ(Rocket::_redLocater->getName(), "target_bazuka_red_mark.png");
    EXPECT_EQ(Rocket::smokeFrame->getName(), "bullet_b_smoke.png");
    RocketGun* g = gun(120.7f);
    // The fraction is cut off, not rounded: 120.7 becomes 120, where rounding would give 121.
    EXPECT_EQ(g->blastRadius, 120);
    EXPECT_EQ(g->flightAnimation.get(), RocketGun::rocketAnimations["bullet_b_0"].get());
    EXPECT_EQ(g->blastAnimation.get(), RocketGun::effectAnimations["boom_r"].get());
    EXPECT_EQ(g->fireAnimation.get(), cache->getAnimation("fire_b_0"));
    EXPECT_EQ(g->weaponId, 401);
}

}  // namespace
