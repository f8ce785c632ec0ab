// Boss 19 on the built package: the slide into place, the geometry from the
// screen's height, the core that swallows hits until the fourth part
// falls, the doors and the main gun, bursts, rockets and shots, the death.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpriteBossFixture.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::SpriteBossFixture;

class Boss19 : public SpriteBossFixture {
protected:
    void TearDown() override {
        SpriteBossFixture::TearDown();
        // The screen height lives in the shared director. Dropping the view after the base class
        // has cleaned up gives the next test the plain 1136 again.
        engine::Director::getInstance()->setOpenGLView(nullptr);
    }
    // The visible height H the next boss sees: 1136, or 1387 on a tall phone.
    static void screenHeight(float h) {
        if (h == 1136) {
            engine::Director::getInstance()->setOpenGLView(nullptr);
            return;
        }
        engine::RefPtr<engine::GLView> view(engine::GLView::createWithFrameSize("tall", engine::Size(1080, 2340)));
        // With the width fixed at 640 the scale is 1080 / 640 = 1.6875, so the visible height
        // becomes 2340 / 1.6875 = 1386.7, taken as 1387.
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::FixedWidth);
        engine::Director::getInstance()->setOpenGLView(view.get());
    }
    // A boss in place: 2 s of its slide.
    NpcBoss19* settled(const GuardedArgs& a = GuardedArgs()) {
        NpcBoss19* b = boss19(a);
        // 120 frames outlast the slide of about 1.8 s. A failed creation is passed on as null,
        // which the callers must check.
        if (b) frames(120);
        return b;
    }
    static GuardedArgs acting(int burstSlots, int ms = 1000) {
        GuardedArgs a;
        // Both action times hold the same value twice, so the wait before an action is fixed, and
        // both health phases get the same settings.
        a.actionTime1 = a.actionTime2 = {ms, ms};
        a.attackType1 = a.attackType2 = {burstSlots, 0};
        return a;
    }
    static void kill(NPC* npc) {
        npc->hitKind = 0;
        // One more than the remaining health, so a single call is enough whatever damage came
        // before.
        npc->getHits(npc->hp + 1, 1);
    }
    static void downAll(NpcBoss19* b) {
        // The parts fall one after another with no frame between them, so the boss finds all four
        // gone in its next step.
        for (NpcBoss19Item* part : {b->sides[0], b->guns[1], b->sides[1], b->guns[0]}) kill(part);
    }
};

TEST_F(Boss19, SlidesDown560PxIntoPlaceInAbout1800MsWhereverItIsSpawned) {
    for (float spawn : {1140.f, 300.f}) {
        SCOPED_TRACE(spawn);
        NpcBoss19* b = boss19(GuardedArgs(), spawn);
        ASSERT_NE(b, nullptr);
        frame();
        EXPECT_FLOAT_EQ(b->getPositionX(), 320.f);
        // 560 px less one frame at 300 px a second, which is 5. Both spawn heights give 555, so
        // the spawn height is overwritten and does not shift the path.
        EXPECT_NEAR(b->getPositionY(), 555, 0.01f);
        // Comparing a float with exactly 0 works here because the last jump puts the boss on its
        // final height instead of adding up steps.
        const int n = framesUntil([b] { return b->getPositionY() == 0; }, 200);
        EXPECT_NEAR((n + 1) / 60.f, 1.8f, 4.f / 60) << "560 px at 300 px/s, then the last jump";
        frames(30);
        EXPECT_EQ(b->getPosition(), engine::Vec2(320, 0));
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss19, TheBoxesAndBarFollowTheScreensHeight) {
    for (float H : {1136.f, 1387.f}) {
        SCOPED_TRACE(H);
        screenHeight(H);
        NpcBoss19* b = settled();
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->screenHeight, H);
        EXPECT_EQ(b->hpBar->getPosition(), engine::Vec2(0, H - 256));
        EXPECT_EQ(b->bodySprite->getPositionY() + 8 > H - 185 - 0.01f, true);
        // Boxes are read from published views, so the views must be published after the slide,
        // when the parts are in place.
        NPC::publishHitViews();
        // With H at 1136 the pods span y 886 to 966 and the guns 936 to 1096. The pods mirror each
        // other about x 320, but the guns do not: 26 px from the left edge against 640 - 618 = 22
        // from the right.
        const struct {
            NpcBoss19Item* part;
            engine::Rect box;
        } parts[] = {{b->sides[0], {0, H - 250, 170, 80}},
                     {b->guns[0], {26, H - 200, 72, 160}},
                     {b->sides[1], {470, H - 250, 170, 80}},
                     {b->guns[1], {546, H - 200, 72, 160}}};
        for (const auto& p : parts) {
            const engine::Rect r = p.part->publishedBox();
            EXPECT_EQ(r.origin, p.box.origin);
            EXPECT_EQ(r.size, p.box.size);
        }
        // The core's box runs from x 180 to 460 and starts at H - 360, edges included. One pixel
        // lower or one to the left finds nothing, since the pods begin higher up, at H - 250.
        EXPECT_EQ(firstHit(180, H - 360), b);
        EXPECT_EQ(firstHit(460, H + 400), b) << "no upper bound";
        EXPECT_EQ(firstHit(320, H - 361), nullptr);
        EXPECT_EQ(firstHit(179, H - 300), nullptr);
        // The top right corner of the left gun: 26 + 72 = 98 and H - 200 + 160 = H - 40.
        EXPECT_EQ(firstHit(98, H - 40), b->guns[0]);
        {
            NPC::RegistryLock lock;
            const std::vector<NPC*> expected = {b, b->sides[0], b->guns[0], b->sides[1], b->guns[1]};
            // The vectors are compared element by element, so this fixes the order of registration
            // too: the core first, then pod and gun of the left side, then of the right.
            EXPECT_EQ(NPC::LivingNPCs, expected);
        }
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss19, TheCoreSwallowsHitsUntilTheFourthPartFalls_TheDoorsOpenInTheNextStepInAnyOrder) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 1, 0, 2}, {2, 3, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0]);
        NpcBoss19* b = settled();
        ASSERT_NE(b, nullptr);
        NpcBoss19Item* parts[4] = {b->sides[0], b->guns[0], b->sides[1], b->guns[1]};
        // Before each of the four kills the core takes two hits of 500, together its full 1000 hp.
        // Full health in every round shows that the hits are dropped, not put off.
        for (size_t k = 0; k < order.size(); ++k) {
            const int combo = BattleRunningData::data.combo;
            EXPECT_EQ(hit(b, 500), 0);
            EXPECT_EQ(hit(b, 500, 3, true), 0);
            EXPECT_FLOAT_EQ(b->hp, 1000.f);
            EXPECT_EQ(BattleRunningData::data.combo, combo) << "no combo";
            EXPECT_EQ(b->bossSprite->getColor(), engine::Color3B(255, 255, 255)) << "no flash";
            kill(parts[order[k]]);
            EXPECT_TRUE(parts[order[k]]->destroyed);
            // This holds even right after the fourth kill: the kill marks the part, and the boss
            // opens the doors in its own next step.
            EXPECT_FALSE(b->doorsOpen);
        }
        frame();
        EXPECT_TRUE(b->doorsOpen);
        EXPECT_EQ(hit(b, 100), 100);
        EXPECT_FLOAT_EQ(b->hp, 900.f);
        EXPECT_EQ(b->bossSprite->getColor(), engine::Color3B(255, 0, 0));
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss19, OpenDoorsStopTheBurstsAndRockets_TheMainGunFires2sLaterEvery66Ms) {
    NpcBoss19* b = settled(acting(10, 300));
    ASSERT_NE(b, nullptr);
    // The wait is 0.3 s, so a burst starts well within these 60 frames.
    framesUntil([b] { return b->firing; }, 60);
    ASSERT_TRUE(b->firing);
    frames(20);  // a burst under way
    downAll(b);
    // Shots already in the air are cleared, so one found later was fired after the four parts
    // fell.
    removeAll<NpcBoss19Bullet>();
    frame();
    ASSERT_TRUE(b->doorsOpen);
    const float opened = LogicTimer::getCurrentS();
    const float due = b->nextShotTime;
    EXPECT_NEAR(due - opened, 2.0f, 0.001f);
    // 110 frames stop short of the 2 s delay. A burst that kept going, with volleys 0.15 s apart,
    // would have shown itself long before.
    frames(110);  // 1.83 s: nothing yet
    EXPECT_TRUE(onWorld<NpcBoss19Bullet>().empty());
    EXPECT_TRUE(onWorld<NpcBoss19Rocket>().empty());
    // Then a stream from the main gun, 3 px right of the centre, one every 0.0666 s.
    std::vector<float> times;
    size_t seen = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        const std::vector<NpcBoss19Bullet*> shots = onWorld<NpcBoss19Bullet>();
        if (shots.size() > seen) times.push_back(LogicTimer::getCurrentS());
        for (size_t k = seen; k < shots.size(); ++k) {
            EXPECT_FLOAT_EQ(shots[k]->getPositionX(), 323.f);
            // The boss stands at y 0, so the shot's body starts at 1136 - 294 + 40 = 882. The shot
            // keeps this height as an offset from its node.
            EXPECT_FLOAT_EQ(shots[k]->bodyOffset, 0 + 1136 - 294 + 40);
        }
        seen = shots.size();
    }
    ASSERT_GE(times.size(), 20u);
    EXPECT_NEAR(times.front() - opened, 2.0f, 2.f / 60);
    // Single gaps are whole frames and jump about, so the mean over the whole stream is compared:
    // the time from first to last shot divided by the number of gaps, one less than the number of
    // shots.
    EXPECT_NEAR((times.back() - times.front()) / static_cast<float>(times.size() - 1), 0.0666f, 0.006f);
    EXPECT_TRUE(onWorld<NpcBoss19Rocket>().empty());
}

TEST_F(Boss19, ABurstIsTenVolleysFromTheLivingGuns015sApartAndANewOneRestartsAtTen) {
    // The volley must shrink to the guns still standing: two shots at x 60 and 580, or one from
    // the gun that is left.
    const struct {
        int downGun;  // -1 none
        std::vector<float> xs;
    } cases[] = {{-1, {60, 580}}, {0, {580}}, {1, {60}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downGun);
        NpcBoss19* b = settled();
        ASSERT_NE(b, nullptr);
        if (c.downGun >= 0) kill(b->guns[static_cast<size_t>(c.downGun)]);
        // The burst is started by hand, so its first volley is due at a known time, 0.15 s from
        // here.
        b->attack0();
        EXPECT_EQ(b->shotsLeft, 10);
        std::vector<int> volleyFrames;
        std::vector<engine::RefPtr<NpcBoss19Bullet>> seen;  // held, so no shot is taken for another
        const auto isNew = [&seen](NpcBoss19Bullet* s) {
            for (const auto& old : seen)
                if (old.get() == s) return false;
            return true;
        };
        for (int i = 1; i <= 160; ++i) {
            frame();
            std::vector<NpcBoss19Bullet*> fresh;
            for (NpcBoss19Bullet* s : onWorld<NpcBoss19Bullet>())
                if (isNew(s)) fresh.push_back(s);
            if (!fresh.empty()) {
                volleyFrames.push_back(i);
                ASSERT_EQ(fresh.size(), c.xs.size());
                for (size_t k = 0; k < c.xs.size(); ++k) EXPECT_FLOAT_EQ(fresh[k]->getPositionX(), c.xs[k]);
                for (NpcBoss19Bullet* s : fresh) seen.emplace_back(s);
            }
            if (i == 40) {
                // Frame 40 is 0.67 s, after volleys at 0.15, 0.3, 0.45 and 0.6 s, so 6 of 10 are
                // left. A new burst sets the count back to 10 and does not add to it, which would
                // give 16.
                EXPECT_EQ(b->shotsLeft, 6);
                b->attack0();  // starts over
                EXPECT_EQ(b->shotsLeft, 10);
            }
        }
        // Four volleys before the restart and ten after. The last falls at about 0.67 + 1.5 = 2.17
        // s, inside the 2.67 s that the loop runs.
        EXPECT_EQ(volleyFrames.size(), 4u + 10u);
        for (size_t k = 1; k < volleyFrames.size(); ++k) {
            // The fifth volley comes 0.15 s after the restart at frame 40.
            const int from = k == 4 ? 40 : volleyFrames[k - 1];
            EXPECT_NEAR((volleyFrames[k] - from) / 60.f, 0.15f, 1.5f / 60) << k;
        }
        EXPECT_EQ(b->shotsLeft, 0);
        removeAll<NpcBoss19>();
        removeAll<NpcBoss19Bullet>();
    }
}

TEST_F(Boss19, RocketsLeaveThePodsFannedOut12PxHigherEachAndWeaveTowardsTheCentre) {
    NpcBoss19* b = settled();
    ASSERT_NE(b, nullptr);
    b->attack1();
    std::vector<NpcBoss19Rocket*> rockets = onWorld<NpcBoss19Rocket>();
    ASSERT_EQ(rockets.size(), 8u);
    // Left and right alternate. The first pair lies 224 px from the centre at 320, and each later
    // pair 29 px further out: 96, 67, 38, 9 and 544, 573, 602, 631.
    const float xs[8] = {96, 544, 67, 573, 38, 602, 9, 631};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(rockets[i]->getPositionX(), xs[i]);
        // The integer division gives both rockets of a pair the same height: indices 4 and 5 give
        // 2, so 736 + 24 = 760.
        EXPECT_FLOAT_EQ(rockets[i]->getPositionY(), 1136 - 400 + 12.f * static_cast<float>(i / 2));
        EXPECT_EQ(rockets[i]->getLocalZOrder(), b->getLocalZOrder() - 1);
    }
    // The first salvo is cleared, so the next count holds just the rockets launched after the
    // right pod fell.
    removeAll<NpcBoss19Rocket>();
    kill(b->sides[1]);
    b->attack1();
    rockets = onWorld<NpcBoss19Rocket>();
    ASSERT_EQ(rockets.size(), 4u) << "a fallen pod launches none";
    for (NpcBoss19Rocket* r : rockets) EXPECT_LT(r->getPositionX(), 320.f);
    // The left one turns right (heading down from 180 towards 90) at 90 deg/s.
    NpcBoss19Rocket* r = rockets[0];
    frames(30);
    // Half a second at 90 degrees a second takes the heading from 180 to 135.
    EXPECT_NEAR(r->heading, 180 - 90 * 0.5f, 0.01f);
    // Turning changes the direction and not the speed, so the velocity's length stays at 420.
    EXPECT_NEAR(r->flightVelocity.length(), 420, 0.01f);
    EXPECT_GT(r->flightVelocity.x, 0);
    EXPECT_FLOAT_EQ(r->bodySprite->getRotation(), r->heading + 180);
    EXPECT_FALSE(onWorld<NpcBoss19Smoke>().empty());
    // Its box: 96..142 px above, 24 aside.
    EXPECT_TRUE(bulletHits(r, r->getPositionX() + 24, r->getPositionY() + 96));
    EXPECT_FALSE(bulletHits(r, r->getPositionX(), r->getPositionY() + 95));
    EXPECT_FALSE(bulletHits(r, r->getPositionX(), r->getPositionY() + 143));
}

TEST_F(Boss19, AShotCostsTheDamageAsItsBodyPassesY154AndDiesFromAnyHit) {
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 100;
    NpcBoss19Bullet* s = place(NpcBoss19Bullet::create(1, 6, 900), 100, 0);
    ASSERT_NE(s, nullptr);
    // The node is at y 0 and the body 900 above it, so the box's upper edge is 900 + 24 = 924,
    // edge included.
    EXPECT_TRUE(bulletHits(s, 124, 924));
    EXPECT_FALSE(bulletHits(s, 100, 925));
    const int n = framesUntil([] { return BattleRunningData::data.hp < 100; }, 120);
    // 746 px at 15 px a frame.
    EXPECT_EQ(n, 50);
    EXPECT_FLOAT_EQ(playerHp(), 94.f);
    EXPECT_TRUE(shaking());
    NpcBoss19Bullet* t = place(NpcBoss19Bullet::create(1, 6, 900), 100, 0);
    ASSERT_NE(t, nullptr);
    hit(t, 1);
    EXPECT_TRUE(t->isKilled);
    // Twice the time and more that the first shot needed, so an unharmed second shot would have
    // cost its 6 by now.
    frames(120);
    EXPECT_FLOAT_EQ(playerHp(), 94.f);
}

TEST_F(Boss19, Death_100CoinsAtMidScreen_TheWreckRisesBurningAndIsRemoved) {
    NpcBoss19* b = settled();
    ASSERT_NE(b, nullptr);
    engine::NodeHandle<NpcBoss19> held(b);
    downAll(b);
    // The doors open in this frame. Without it the core would still swallow the hit that follows,
    // and the boss would not die.
    frame();
    kill(b);
    EXPECT_EQ(b->bossSprite->getSpriteFrame(), NpcBoss19::_frame_boss[1].get());
    const std::vector<NPCCoinDroper*> coins = onWorld<NPCCoinDroper>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(b->coinCount, 100u);
    // The coins drop at a fixed height of 640, although the boss's own position is y 0.
    EXPECT_FLOAT_EQ(coins[0]->getPositionY(), 640.f);
    frames(24);  // 0.4 s
    // The wreck has not moved yet after 0.4 s; the rise comes later, which is why the next wait
    // stops just short of its 3 s.
    EXPECT_NEAR(b->getPositionY(), 0, 0.5f);
    frames(60 * 3 - 10);  // near the end of the 3 s rise
    ASSERT_NE(held.get(), nullptr);
    EXPECT_GT(b->getPositionY(), 450.f);
    EXPECT_LT(b->getPositionY(), 570.f);
    // A result below the limit of 60 means that the wreck went by itself and the wait did not just
    // run out.
    const int n = framesUntil([&held] { return !held.get(); }, 60);
    EXPECT_LT(n, 60) << "the wreck is removed after its rise";
}

}  // namespace
