// Bosses 9 and 13 against real bullet workers and blasts: a hit that
// splits a boss, or kills a boss 13 that leaves a boss 9, registers a new
// enemy from inside the hit, so hits must be dealt with the registry's lock
// let go. Run under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "NinjaBossFixture.h"
#include "engine/Clock.h"
#include "weapons/Bullet.h"

namespace {

using boss_test::NinjaBossFixture;
using Wall = std::chrono::steady_clock;

class Boss9Threads : public NinjaBossFixture {
protected:
    void SetUp() override {
        NinjaBossFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    }
    void TearDown() override {
        if (world) world->removeAllChildren();
        const auto start = Wall::now();
        while (engine::Clock::liveWorkers() > 0 && Wall::now() - start < std::chrono::seconds(3))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
        director()->mainLoop(0);
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
        NinjaBossFixture::TearDown();
    }
    // One frame, then the rest of 1/60 s asleep.
    void realFrame() {
        const auto start = Wall::now();
        frame();
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    // Real frames until pred holds, at most limit; whether it held.
    template <class Pred>
    bool realFramesUntil(Pred pred, int limit) {
        for (int i = 0; i < limit && !pred(); ++i) realFrame();
        return pred();
    }
    // A still machine-gun bullet of that damage at (x, y) on the world, its worker started.
    void bulletAt(float x, float y, float damage) {
        Bullet* b = Bullet::create(nullptr, nullptr);
        ASSERT_NE(b, nullptr);
        b->weaponId = 101;
        world->addChild(b, 1300);
        b->setPosition(engine::Vec2(x, y));
        b->active(damage, 0, 0);
    }
};

TEST_F(Boss9Threads, ABulletSplitsBothBossesAndABlastKillsBoss13sIntoBoss9s) {
    NpcBoss9* nine = make<NpcBoss9>(160, 700);
    NpcBoss13* thirteen = make<NpcBoss13>(480, 700);
    ASSERT_NE(nine, nullptr);
    ASSERT_NE(thirteen, nullptr);
    nine->hp = thirteen->hp = 301;  // the next hit takes each below a third
    Bullet::_crity_chance = 0;
    bulletAt(160, 760, 10);
    bulletAt(480, 760, 10);
    ASSERT_TRUE(realFramesUntil(
        [&] { return exactlyOnWorld<NpcBoss9>().size() == 2 && exactlyOnWorld<NpcBoss13>().size() == 3; }, 120))
        << "the hits were dealt and their copies made";
    EXPECT_EQ(registered(), 5u);
    EXPECT_EQ(nine->hp, 300.f);
    EXPECT_EQ(thirteen->hp, 300.f);

    // A blast over the three boss 13s kills them; each leaves a boss 9 from inside the blast's hit.
    realFrame();  // the copies are published: the blast's worker sees them
    Rocket* blast = Rocket::createBoom(nullptr, nullptr, engine::Vec2(480, 700), 1000, 40);
    ASSERT_NE(blast, nullptr);
    world->addChild(blast, 1300);
    ASSERT_TRUE(realFramesUntil([&] { return exactlyOnWorld<NpcBoss9>().size() == 5; }, 120));
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{92130, 92130, 92130}));
    EXPECT_EQ(registered(), 5u) << "two boss 9s of boss 9, three left by the boss 13s";
    EXPECT_EQ(nine->hp, 300.f) << "out of the blast's reach";
}

TEST_F(Boss9Threads, RealTimeBulletsAgainstBoss13AndAllItBecomesEndWithSixKills) {
    Args a;
    a.speed = 120;
    a.actionTime0 = a.actionTime1 = a.actionTime2 = {300, 600};
    a.attackType = {5, 0};
    a.blockDamage = 100000;
    NpcBoss13* b = make<NpcBoss13>(320, 800, a);
    ASSERT_NE(b, nullptr);
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 1e9f;
    const int left = BattleRunningData::data.enemiesLeft;
    int n = 0;
    for (; n < 1200 && !(NPC::killed_id.size() >= 6 && registered() == 0); ++n) {
        // Every few frames a bullet into each boss and a stray one.
        if (n % 3 == 0) {
            std::vector<engine::Vec2> at;
            for (NpcBoss9* boss : onWorld<NpcBoss9>())
                if (!boss->isKilled) at.push_back(boss->getPosition());
            for (const engine::Vec2& p : at) bulletAt(p.x, p.y + 60, 40);
            bulletAt(static_cast<float>(n % 640), 500, 40);
        }
        realFrame();
    }
    size_t bosses = 0;
    for (int id : NPC::killed_id) bosses += id == 92130 || id == 92090 ? 1 : 0;
    EXPECT_EQ(bosses, 6u) << "three boss 13s and the three boss 9s they left, after " << n << " frames";
    EXPECT_EQ(BattleRunningData::data.enemiesLeft, left - 1);
}

}  // namespace
