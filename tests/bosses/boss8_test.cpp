// Boss 8 on the built package: the part boxes with the bob and the order
// the shots find them in, plates and blast factors, the laser's ticks, the
// rockets and their puffs, the stop on a core hit, and the death blasts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpriteBossFixture.h"
#include "enemies/NPCCoinDroper.h"
#include "enemies/NpcWalker.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::SpriteBossFixture;

// The boss's place in most tests; expected boxes and launch points are written as offsets from it.
constexpr float X = 320, Y = 600;

class Boss8 : public SpriteBossFixture {
protected:
    // The boss at (X, Y), still, with its actions far off.
    NpcBoss8* still(const GuardedArgs& a = GuardedArgs()) { return boss8(X, Y, a); }
    // Laser (0 zeros... 10) or rockets (0) at every action, the first after 1 s.
    static GuardedArgs acting(int laserSlots) {
        GuardedArgs a;
        // Equal ends again: every wait is exactly 1 s in either phase, so the tests can count
        // frames to an action.
        a.actionTime1 = a.actionTime2 = {1000, 1000};
        a.attackType1 = a.attackType2 = {laserSlots, 0};
        return a;
    }
    static void kill(NPC* npc) {
        // Kind 0 is set first because the side parts and blockers lose nothing to kind 3. One more
        // than the hp left kills whatever was lost before.
        npc->hitKind = 0;
        npc->getHits(npc->hp + 1, 1);
    }
};

TEST_F(Boss8, PartBoxesLieOnTheScreenAndSinkWithTheBobWhileTheCoreStays) {
    NpcBoss8* b = still();
    ASSERT_NE(b, nullptr);
    struct Box {
        NpcBoss8Item* part;
        float left, right, bottom, top;
    };
    // Each blocker is 56 px wide and 48 high and sits 30 px above the last, so neighbours overlap
    // by 18 px. The body plates are not mirrored: the left one ends 26 px from the middle, the
    // right one starts 30 px from it.
    const Box boxes[] = {
        {b->blockers[0], X - 28, X + 28, Y + 1.5f, Y + 49.5f},  {b->blockers[1], X - 28, X + 28, Y + 31.5f, Y + 79.5f},
        {b->blockers[2], X - 28, X + 28, Y + 61.5f, Y + 109.5f}, {b->sides[0], X - 152, X - 86, Y + 69.5f, Y + 190.5f},
        {b->sides[1], X + 86, X + 152, Y + 69.5f, Y + 190.5f},   {b->bodyPlates[0], X - 86, X - 26, Y + 9.5f, Y + 229.5f},
        {b->bodyPlates[1], X + 30, X + 90, Y + 9.5f, Y + 229.5f},
    };
    // The bob's lowest point comes after 0.1 s.
    for (float sink : {0.f, 8.f}) {
        SCOPED_TRACE("sunk " + std::to_string(sink));
        if (sink > 0) frames(6);
        // Checks the bob itself first, so that a wrong box below can only be the box's fault and
        // not that of a body in another place.
        ASSERT_NEAR(b->bodySprite->getPositionY(), NpcBoss8::kBodyY - sink, 0.01f);
        // The boxes read below are the published ones, so they are published again after the
        // frames have moved the body.
        NPC::publishHitViews();
        for (const Box& box : boxes) {
            ASSERT_NE(box.part, nullptr);
            const engine::Rect r = box.part->publishedBox();
            EXPECT_NEAR(r.getMinX(), box.left, 0.01f);
            EXPECT_NEAR(r.getMaxX(), box.right, 0.01f);
            // The sink is taken off the heights only; the bob does not move a part sideways.
            EXPECT_NEAR(r.getMinY(), box.bottom - sink, 0.01f);
            EXPECT_NEAR(r.getMaxY(), box.top - sink, 0.01f);
        }
        // The core's box stays.
        EXPECT_TRUE(bulletHits(b, X + 28, Y + 128));
        EXPECT_TRUE(bulletHits(b, X - 28, Y + 192));
        EXPECT_FALSE(bulletHits(b, X, Y + 127.5f));
        EXPECT_FALSE(bulletHits(b, X, Y + 192.5f));
        EXPECT_FALSE(bulletHits(b, X + 28.5f, Y + 150));
        // A part answers from its box only, not from its place on the body.
        EXPECT_FALSE(bulletHits(b->blockers[1], 152, 46));
    }
}

TEST_F(Boss8, ShotsUpTheCoreColumnEndOnTheLowestStandingBlockerThenTheCore) {
    NpcBoss8* b = still();
    ASSERT_NE(b, nullptr);
    {
        NPC::RegistryLock lock;
        // Whole lists are compared, so the order counts as well as the members: the core first and
        // the lowest blocker last.
        const std::vector<NPC*> expected = {b, b->sides[0], b->bodyPlates[0], b->sides[1], b->bodyPlates[1],
                                            b->blockers[2], b->blockers[1], b->blockers[0]};
        EXPECT_EQ(NPC::LivingNPCs, expected);
    }
    // The lowest height of the column at which a shot finds something, and what.
    const auto rising = [] {
        // Climbs in half pixels, which lands exactly on box edges such as 1.5 and 31.5. The plates
        // begin 26 and 30 px aside, so at x = X only the blockers and the core can answer.
        for (float y = Y - 10; y < Y + 260; y += 0.5f)
            if (NPC* hit = firstHit(X, y)) return std::make_pair(hit, y);
        // Nothing in the whole column gives a null pointer, which fails the comparison with the
        // expected target.
        return std::make_pair(static_cast<NPC*>(nullptr), 0.f);
    };
    const struct {
        int blocker;  // killed before the shot, -1 none
        float firstAt;
    } steps[] = {{-1, Y + 1.5f}, {0, Y + 31.5f}, {1, Y + 61.5f}, {2, Y + 128}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.blocker);
        if (s.blocker >= 0) {
            kill(b->blockers[static_cast<size_t>(s.blocker)]);
            EXPECT_TRUE(b->blockers[static_cast<size_t>(s.blocker)]->destroyed);
        }
        const auto [hit, at] = rising();
        EXPECT_FLOAT_EQ(at, s.firstAt);
        // Row -1 expects blocker 0, row 0 blocker 1 and row 1 blocker 2; the last row expects the
        // boss. The cast gives both branches the one pointer type the conditional needs.
        NPC* expected = s.blocker < 2 ? static_cast<NPC*>(b->blockers[static_cast<size_t>(s.blocker + 1)]) : b;
        EXPECT_EQ(hit, expected);
    }
    // A destroyed blocker stays on the body, showing nothing.
    EXPECT_EQ(b->blockers[0]->getParent(), b->bodySprite);
    EXPECT_EQ(b->blockers[0]->getSpriteFrame(), NpcBoss8::_frame_empty.get());
    EXPECT_EQ(b->hp, 1000.f) << "the blockers' kills cost the boss nothing";
}

TEST_F(Boss8, PlatesTakeNothingButCountACombo_PartsIgnoreBlasts_TheCoreAndRocketsDoNot) {
    GuardedArgs a;
    // The fourth factor is the one for blasts, kind 3. The rockets get 0.5 and the boss 0.25, so
    // the two cannot be taken for each other.
    a.rocketWeapon = {1, 1, 1, 0.5f};
    NpcBoss8* b = still(a);
    ASSERT_NE(b, nullptr);
    b->weaponFactors = {1, 1, 1, 0.25f};
    const struct {
        NPC* npc;
        int kind;
        float lost;
        bool combo;
    } cases[] = {
        {b->bodyPlates[0], 0, 0, true}, {b->bodyPlates[1], 2, 0, true}, {b->bodyPlates[0], 3, 0, false},
        {b->sides[0], 3, 0, false},     {b->blockers[1], 3, 0, false},  {b->sides[1], 0, 40, true},
        {b, 3, 10, false},              {b, 0, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind));
        // Read again for every row, because the same parts are hit more than once.
        const float before = c.npc->hp;
        const int combo = BattleRunningData::data.combo;
        hit(c.npc, 40, c.kind, c.kind == 3);
        EXPECT_FLOAT_EQ(before - c.npc->hp, c.lost);
        EXPECT_EQ(BattleRunningData::data.combo, combo + (c.combo ? 1 : 0));
    }
    b->attack1();
    std::vector<NpcBoss8Rocket*> rockets = onWorld<NpcBoss8Rocket>();
    // One rocket from each side, as both sides still stand after the hits above.
    ASSERT_EQ(rockets.size(), 2u);
    hit(rockets[0], 4, 3, true);
    // 4 * 0.5 = 2 is taken from the rocket's 10 hp.
    EXPECT_FLOAT_EQ(rockets[0]->hp, 8.f) << "rockets take half of a blast";
    // The plates die only with the boss.
    EXPECT_FALSE(b->bodyPlates[0]->destroyed);
    kill(b);
    EXPECT_TRUE(b->bodyPlates[0]->destroyed);
    EXPECT_TRUE(b->bodyPlates[1]->destroyed);
}

TEST_F(Boss8, TheLaserTicksInPairsFrom1386MsTo4950MsAndIsNotRestartedWhileActive) {
    NpcBoss8* b = still(acting(10));
    ASSERT_NE(b, nullptr);
    // The player gets far more hp than the laser's 40, so the battle goes on to the last tick.
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 1000;
    // The first action comes in the first frame past 1 s.
    const int toStart = framesUntil([b] { return b->laserActive; }, 120);
    ASSERT_TRUE(b->laserActive);
    // With 10 laser slots every action is a laser, so no rocket's cost can mix with the ticks.
    EXPECT_EQ(onWorld<NpcBoss8Rocket>().size(), 0u);
    const float start = static_cast<float>(toStart) / 60;
    EXPECT_NEAR(start, 1.0f, 2.f / 60);
    std::vector<std::pair<float, float>> ticks;  // time after the start, hp lost that frame
    float last = playerHp();
    for (int i = 1; i <= 60 * 5; ++i) {
        frame();
        // Records the frames in which hp fell, not the single losses, so two beams ticking
        // together make one entry with the sum of both.
        if (playerHp() != last) ticks.emplace_back(static_cast<float>(i) / 60, last - playerHp());
        last = playerHp();
        if (i < 4.9f * 60) {
            EXPECT_TRUE(b->laserActive) << i;
        }
    }
    EXPECT_FALSE(b->laserActive);
    ASSERT_EQ(ticks.size(), 10u) << "the two beams tick in the same frame";
    EXPECT_NEAR(ticks.front().first, 1.386f, 2.f / 60);
    EXPECT_NEAR(ticks.back().first, 4.95f, 2.f / 60);
    // Each tick costs a twentieth of the 40 damage. Two beams make 4 a frame, and ten such frames
    // add up to the whole 40.
    for (const auto& t : ticks) EXPECT_FLOAT_EQ(t.second, 2 * 40.f / 20);
    EXPECT_FLOAT_EQ(1000 - playerHp(), 40.f) << "one whole laser, though four more actions came meanwhile";
}

TEST_F(Boss8, ALaserRunningAtTheDeathTicksOnUntilTheRemoval) {
    NpcBoss8* b = still(acting(10));
    ASSERT_NE(b, nullptr);
    // The handle can still be asked after the boss has been freed, when the plain pointer b must
    // not be touched.
    engine::NodeHandle<NpcBoss8> held(b);
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 1000;
    framesUntil([b] { return b->laserActive; }, 120);
    frames(60 * 1.5f);  // a few ticks in
    const float before = playerHp();
    ASSERT_LT(before, 1000.f);
    kill(b);
    // Looks for an empty handle first and then for a missing parent, so either way of leaving the
    // world ends the wait.
    const int toRemoval = framesUntil([&held] { return !held.get() || !held.get()->getParent(); }, 120);
    EXPECT_NEAR(toRemoval / 60.f, 1.2f, 2.f / 60);
    EXPECT_LT(playerHp(), before) << "it ticked after the killing hit";
    const float gone = playerHp();
    // 1.5 s, 1.2 s and these 2 s make 4.7 s since the laser started, still short of its last tick
    // at 4.95 s. A beam left behind would have gone on costing hp.
    frames(120);
    EXPECT_EQ(playerHp(), gone) << "the beams went with the boss";
}

TEST_F(Boss8, RocketsFallFromRestUnderLivingWingsWithPuffsAndHitBelowZero) {
    const struct {
        std::vector<int> destroyed;
        std::vector<float> xs;
    } cases[] = {{{}, {X - 103, X + 131}}, {{0}, {X + 131}}, {{1}, {X - 103}}, {{0, 1}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destroyed.size());
        NpcBoss8* b = still(acting(0));
        ASSERT_NE(b, nullptr);
        for (int side : c.destroyed) b->sides[static_cast<size_t>(side)]->goDeath();
        // The action is due after 60 frames. With both sides gone the wait runs out at 70, which
        // is long enough to show that no rocket came.
        framesUntil([this] { return !onWorld<NpcBoss8Rocket>().empty(); }, 70);
        std::vector<NpcBoss8Rocket*> rockets = onWorld<NpcBoss8Rocket>();
        ASSERT_EQ(rockets.size(), c.xs.size());
        for (size_t i = 0; i < rockets.size(); ++i) {
            EXPECT_FLOAT_EQ(rockets[i]->getPositionX(), c.xs[i]);
            // The rocket starts from rest, so in the frame in which it is found it has hardly
            // moved from its launch height.
            EXPECT_NEAR(rockets[i]->getPositionY(), Y + 78, 0.01f);
            EXPECT_EQ(rockets[i]->getLocalZOrder(), b->getLocalZOrder() - 1);
            EXPECT_FLOAT_EQ(rockets[i]->hp, 10.f);
            EXPECT_FALSE(rockets[i]->countsAsEnemy);
        }
        // Boss, rockets and puffs all go, so the next case counts only its own.
        removeAll<NpcBoss8>();
        removeAll<NpcBoss8Rocket>();
        removeAll<NpcBoss8Smoke>();
    }
}

TEST_F(Boss8, ARocketAccelerates200PxPerSecondSquaredPuffsEvery24MsAndCostsItsDamageBelowZero) {
    NpcBoss8Rocket* r = place(NpcBoss8Rocket::create(10, 5), 200, 300);
    ASSERT_NE(r, nullptr);
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 100;
    // 1 s in 60 steps: the drop is the sum of the speeds before each step.
    frames(60);
    float drop = 0;
    // Each step moves by the speed from before it, so the sum is 200 * 1770 / 3600, about 98.3 px,
    // and not the 100 px of the smooth formula.
    for (int i = 0; i < 60; ++i) drop += 200.f * static_cast<float>(i) / 60 / 60;
    EXPECT_NEAR(300 - r->getPositionY(), drop, 0.05f);
    EXPECT_NEAR(r->fallSpeed, 200, 0.05f);
    const size_t puffs = onWorld<NpcBoss8Smoke>().size();
    // 1 / 0.024 is 41.7, so between 40 and 42 puffs are allowed.
    EXPECT_GE(puffs, 40u) << "one a frame while behind, 1 s / 0.024 s in all";
    EXPECT_LE(puffs, 42u);
    // The nose takes shots 96 px up, 28 px aside.
    EXPECT_TRUE(bulletHits(r, r->getPositionX() + 28, r->getPositionY() + 96));
    EXPECT_FALSE(bulletHits(r, r->getPositionX(), r->getPositionY() + 96.5f));
    engine::NodeHandle<NpcBoss8Rocket> held(r);
    // Falling 300 px from rest takes about 1.73 s, so some 44 more frames are needed. The check
    // after it makes sure the wait did not simply run out.
    const int n = framesUntil([r] { return r->getPositionY() < 0; }, 120);
    ASSERT_LT(n, 120);
    // The wait ends in the first frame below zero; one more gives the rocket its turn to charge
    // the player and blow up.
    frame();
    EXPECT_FLOAT_EQ(playerHp(), 95.f);
    EXPECT_TRUE(shaking());
    EXPECT_FLOAT_EQ(r->getScale(), 2.f) << "it blows up";
    frames(120);
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_FLOAT_EQ(playerHp(), 95.f);
    // The puffs fade out within about a second each.
    EXPECT_TRUE(onWorld<NpcBoss8Smoke>().empty());
}

TEST_F(Boss8, ACoreHitStopsItFor120MsThenItFliesOnInANewHeading) {
    GuardedArgs a;
    a.speed = 90;
    NpcBoss8* b = still(a);
    ASSERT_NE(b, nullptr);
    frame();
    EXPECT_FLOAT_EQ(b->velocity.y, -90.f);
    hit(b, 5);
    EXPECT_EQ(b->velocity, engine::Vec2(0, 0));
    EXPECT_EQ(b->bossSprite->getColor(), engine::Color3B(255, 0, 0));
    const engine::Vec2 at = b->getPosition();
    // The stop lasts 0.12 s. Six frames are 0.1 s and still inside it; two more make 0.133 s, past
    // its end.
    frames(6);  // 0.1 s
    EXPECT_EQ(b->getPosition(), at);
    frames(2);
    // Only the length is checked, since the heading after the stop is a new one.
    EXPECT_NEAR(b->velocity.length(), 90.f, 0.01f);
    EXPECT_EQ(b->bossSprite->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(Boss8, DeathDropsOntoTheShadowBlastsFiveTimesAndKillsWhatIsNear_CoinsAndRemovalAt1200Ms) {
    NpcBoss8* b = still();
    ASSERT_NE(b, nullptr);
    engine::NodeHandle<NpcBoss8> held(b);
    NpcWalker* near = NpcWalker::create(0, 600, 5, 0);
    NpcWalker* far = NpcWalker::create(0, 600, 5, 0);
    place(near, X + 150, Y);
    place(far, X + 400, Y);
    kill(b);
    EXPECT_EQ(b->bossSprite->getSpriteFrame(), NpcBoss8::_frame_boss[1].get());
    for (NpcBoss8Item* part : {b->sides[0], b->sides[1], b->bodyPlates[0], b->bodyPlates[1], b->blockers[0],
                               b->blockers[1], b->blockers[2]})
        EXPECT_TRUE(part->destroyed);
    {
        // All eight entries of the boss, its core and seven parts, have left the registry at the
        // hit itself, before any frame has run.
        NPC::RegistryLock lock;
        EXPECT_EQ(NPC::LivingNPCs.size(), 2u) << "only the walkers are left";
    }
    // The blasts and the coins must not come early: a second in, neither is there.
    frames(60);  // 1.0 s: in the drop
    EXPECT_TRUE(blasts().empty());
    EXPECT_TRUE(onWorld<NPCCoinDroper>().empty());
    const int n = framesUntil([&held] { return !held.get(); }, 30);
    EXPECT_NEAR((60 + n) / 60.f, 1.2f, 2.f / 60);
    const std::vector<Rocket*> five = blasts();
    ASSERT_EQ(five.size(), 5u);
    // One blast in the middle and four 80 px away from it. The near walker is 70 px from the
    // right-hand one; the far one is 320 px from its nearest, more than twice the radius of 140.
    const engine::Vec2 at[5] = {{X, Y}, {X, Y + 80}, {X + 80, Y}, {X, Y - 80}, {X - 80, Y}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(five[i]->getPositionX(), at[i].x, 0.01f);
        EXPECT_NEAR(five[i]->getPositionY(), at[i].y, 0.01f);
        EXPECT_FLOAT_EQ(five[i]->blastRadius, 140.f);
        EXPECT_FLOAT_EQ(five[i]->damage, 700.f);
    }
    EXPECT_EQ(onWorld<NPCCoinDroper>().size(), 1u);
    frames(30);
    EXPECT_TRUE(near->isKilled) << "three blasts of 700 reach it";
    EXPECT_FALSE(far->isKilled);
}

}  // namespace
