// Boss 10 on the built package: the descent and the pacing, the spit, the
// two kinds of missile with their hits, blasts and landing, the pictures by
// height, and the death's blast, coins and removal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpriteBossFixture.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/NodeHandle.h"
#include "engine/SpriteFrameCache.h"

namespace {

using boss_test::SpriteBossFixture;

class Boss10 : public SpriteBossFixture {
protected:
    // Every missile of that kind, the first spit after 0.5 s.
    static Boss10Args spitting(int kind, float hitSpeed = 150) {
        // Both later phases get the same settings, so the outcome does not depend on the boss's
        // health. A first entry of 10 makes each missile kind 0; a first entry of 0 makes it kind
        // 1. The 500 in both places of the time pair leaves no spread: the pause is exactly 0.5 s.
        Boss10Args a;
        a.actionTime1 = a.actionTime2 = {500, 500};
        a.attackType1 = a.attackType2 = {kind == 0 ? 10 : 0, 0};
        a.hitSpeed = hitSpeed;
        return a;
    }
    // The missile has 20 health, costs the player 7 when it lands and blasts with 30, the same
    // numbers as the defaults in Boss10Args, so the tests below can expect them whether a missile
    // was spat or placed by hand.
    NpcBoss10Item* missile(int kind, float y, float hitSpeed = 150, float x = 320) {
        return place(NpcBoss10Item::create(20, 7, 30, hitSpeed, kind), x, y);
    }
    static void kill(NPC* npc) {
        // One point more than the remaining health makes a single hit deadly.
        npc->hitKind = 0;
        npc->getHits(npc->hp + 1, 1);
    }
};

TEST_F(Boss10, WalksDownTo720ThenPacesBetween160And480_SpawnedLowerItPacesAtOnce) {
    NpcBoss10* b = boss10(300, 800);
    ASSERT_NE(b, nullptr);
    frame();
    // At 100 px a second one frame moves it 100 / 60 = 1.67 px, from 800 to about 798.33, and x
    // stays untouched during the descent.
    EXPECT_NEAR(b->getPositionY(), 800 - 100.f / 60, 0.01f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 300.f);
    // The 80 px down to 720 take about 0.8 s, or 48 frames, so the limit of 120 is reached only if
    // the change of step never comes. The last step may overshoot by up to 1.67 px, hence the
    // lower bound of 718.
    framesUntil([b] { return b->stepFunc == static_cast<NPC::StepFunc>(&NpcBoss10::motionStep); }, 120);
    EXPECT_LE(b->getPositionY(), 720.f);
    EXPECT_GT(b->getPositionY(), 718.f);
    // The starting values lie beyond the far ends on purpose, so the first sample replaces both.
    // Eight seconds are enough for both turning points: at most 180 px to the first and 320 px to
    // the second, together 5 s at 100 px a second.
    float lowest = 640, highest = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        frame();
        EXPECT_FLOAT_EQ(b->getPositionY(), 720.f);
        lowest = std::min(lowest, b->getPositionX());
        highest = std::max(highest, b->getPositionX());
    }
    EXPECT_NEAR(lowest, 160, 2);
    EXPECT_NEAR(highest, 480, 2);

    NpcBoss10* low = boss10(200, 500);
    ASSERT_NE(low, nullptr);
    // The first step merely switches to motionStep; the height is corrected by the second, which
    // is why two separate frames are run.
    frame();
    EXPECT_EQ(low->stepFunc, static_cast<NPC::StepFunc>(&NpcBoss10::motionStep)) << "no descent";
    frame();
    EXPECT_FLOAT_EQ(low->getPositionY(), 720.f) << "the pacing snaps it to 720";
}

TEST_F(Boss10, ItSpitsWithTheMouthUp56PxIn400MsAndTheMouthBackInAbout400Ms) {
    NpcBoss10* b = boss10(320, 720, spitting(1));
    ASSERT_NE(b, nullptr);
    b->moveSpeed = 0;
    framesUntil([b] { return b->missileSprite->isVisible(); }, 60);
    ASSERT_TRUE(b->missileSprite->isVisible());
    const float x = b->getPositionX();
    float top = 0;
    int n = 0;
    // Counts the frames from the missile picture showing at the mouth to the real missile standing
    // on the world. About 24 are expected for 0.4 s; the cap of 60 ends the loop should no missile
    // come.
    while (onWorld<NpcBoss10Item>().empty() && n < 60) {
        frame();
        ++n;
        // The peak is tracked frame by frame, because the mouth moves back once the missile has
        // left.
        top = std::max(top, b->mouthSprite->getPositionY());
        EXPECT_FLOAT_EQ(b->getPositionX(), x) << "it stands while it spits";
    }
    EXPECT_NEAR(n / 60.f, 0.4f, 2.f / 60);
    EXPECT_NEAR(top - NpcBoss10::kSpriteY, 56, 3);
    EXPECT_FALSE(b->missileSprite->isVisible());
    const std::vector<NpcBoss10Item*> out = onWorld<NpcBoss10Item>();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->missileKind, 1);
    EXPECT_FLOAT_EQ(out[0]->hp, 20.f);
    EXPECT_FALSE(out[0]->countsAsEnemy);
    // One layer above the boss, so the missile is drawn over the mouth it came from.
    EXPECT_EQ(out[0]->getLocalZOrder(), b->getLocalZOrder() + 1);
    EXPECT_NEAR(out[0]->getPositionY(), 719, 4);
    const int back = framesUntil([b] { return b->stepFunc == static_cast<NPC::StepFunc>(&NpcBoss10::motionStep); }, 60);
    EXPECT_NEAR(back / 60.f, 0.4f, 2.f / 60);
    EXPECT_FLOAT_EQ(b->mouthSprite->getPositionY(), NpcBoss10::kSpriteY);
}

// Above half health the first entry of attackType1 decides, at half or below that of attackType2.
// In the third case the boss is hit from 1000 down to 500, which already counts as half: table 2
// holds 10, so the kind is 0, although table 1 would have given 1.
TEST_F(Boss10, MissileKindsComeFromThePhaseTables) {
    const struct {
        int zeros1, zeros2;
        bool halfHealth;
        int kind;
    } cases[] = {{0, 10, false, 1}, {10, 0, false, 0}, {0, 10, true, 0}, {10, 0, true, 1}};
    for (const auto& c : cases) {
        Boss10Args a;
        a.attackType1 = {c.zeros1, 0};
        a.attackType2 = {c.zeros2, 0};
        NpcBoss10* b = boss10(320, 720, a);
        ASSERT_NE(b, nullptr);
        if (c.halfHealth) hit(b, 500);
        // With one outcome possible per table, repeating the choice must give the same kind each
        // time.
        for (int i = 0; i < 5; ++i) {
            b->activeMotion();
            EXPECT_EQ(b->missileKind, c.kind);
        }
        // Each case makes its own boss; the old one has to leave before the next is placed on the
        // same spot.
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss10, AKindZeroMissileLosesNothingEachHitPushesItUpAndAbove710ItBlastsAtTheBoss) {
    NpcBoss10* b = boss10(320, 720);
    ASSERT_NE(b, nullptr);
    b->moveSpeed = 0;
    // With this much health a blast shows up as a loss without killing the boss.
    b->hp = b->maxHp = 100000;
    NpcBoss10Item* m = missile(0, 600, 500);
    ASSERT_NE(m, nullptr);
    // The push is added to the current speed, not put in its place. The missile starts at -200 px
    // a second, so one hit of 500 turns it to +300, which covers the 110 px from 600 to 710 in
    // under half a second.
    const float before = m->verticalSpeed;
    const int combo = BattleRunningData::data.combo;
    EXPECT_EQ(hit(m, 50), 0);
    EXPECT_FLOAT_EQ(m->hp, 20.f);
    EXPECT_FLOAT_EQ(m->verticalSpeed, before + 500);
    EXPECT_EQ(BattleRunningData::data.combo, combo) << "a hit on it counts nothing";
    EXPECT_EQ(m->getColor(), engine::Color3B(255, 0, 0));
    hit(m, 50, 3, true);
    // The missile removes itself after its blast, so the end of the test asks the handle, which
    // then yields null, and no longer touches m.
    engine::NodeHandle<NpcBoss10Item> held(m);
    const int n = framesUntil([this] { return !blasts().empty(); }, 60);
    ASSERT_LT(n, 60);
    const std::vector<Rocket*> blast = blasts();
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]->getPosition(), engine::Vec2(320, 710));
    EXPECT_FLOAT_EQ(blast[0]->damage, 30.f) << "the boss's damage";
    EXPECT_FALSE(m->isVisible());
    frames(20);
    EXPECT_LT(b->hp, 100000.f) << "the boss is within 140 + 64 px";
    frames(30);
    EXPECT_EQ(held.get(), nullptr);
}

// Three ways of missing the 710 px line: no push at all for either kind, and a push that is too
// weak. With 100 per hit the speed after 15 frames is -200 - 50 + 300 = +50, so the missile climbs
// a few pixels from about 269 and then still falls to the ground in roughly 1.9 s.
TEST_F(Boss10, AMissileHitTooLittleFallsAndCostsTheChildDamageAtYZeroWithoutABlast) {
    const struct {
        int kind;
        float hitSpeed;
    } cases[] = {{0, 0}, {1, 0}, {0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.hitSpeed));
        // Health is refilled per case so that 100 - 7 = 93 holds each time.
        BattleRunningData::data.hp = BattleRunningData::data.maxHp = 100;
        NpcBoss10Item* m = missile(c.kind, 300, c.hitSpeed);
        ASSERT_NE(m, nullptr);
        for (int i = 0; i < 3; ++i) {
            frames(5);
            // Hits of 1 leave a kind 1 missile at 17 of its 20 health; a stronger one could
            // destroy it in the air and there would be no landing.
            hit(m, 1);
        }
        // 15 frames are 0.25 s, in which the pull of 200 px per second squared adds -50 to the
        // starting -200.
        if (c.hitSpeed == 0) EXPECT_NEAR(m->verticalSpeed, -200 - 200 * 15.f / 60, 0.01f) << "its fall is kept";
        const int n = framesUntil([] { return BattleRunningData::data.hp < 100; }, 240);
        ASSERT_LT(n, 240);
        EXPECT_FLOAT_EQ(playerHp(), 93.f);
        EXPECT_TRUE(shaking());
        EXPECT_TRUE(blasts().empty());
        // Ten more frames show that the missile is gone and that the landing is charged a single
        // time.
        frames(10);
        EXPECT_TRUE(onWorld<NpcBoss10Item>().empty());
        EXPECT_FLOAT_EQ(playerHp(), 93.f);
    }
}

// The push has the opposite sign to that of kind 0, and this kind does lose health: 20 - 5 = 15.
TEST_F(Boss10, AKindOneMissileSpeedsDownPerHitAndBlastsWhereItDies) {
    NpcBoss10Item* m = missile(1, 500, 120, 200);
    ASSERT_NE(m, nullptr);
    const float before = m->verticalSpeed;
    hit(m, 5);
    EXPECT_FLOAT_EQ(m->verticalSpeed, before - 120);
    EXPECT_FLOAT_EQ(m->hp, 15.f);
    // A frame is run first so that the missile has left its starting point; the position is noted
    // before the kill, since the blast has to stand exactly there.
    frame();
    const engine::Vec2 at = m->getPosition();
    kill(m);
    const std::vector<Rocket*> blast = blasts();
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]->getPosition(), at);
    EXPECT_FLOAT_EQ(blast[0]->damage, 30.f);
    EXPECT_FLOAT_EQ(blast[0]->blastRadius, 140.f);
}

// Kind 0 uses floor(y / 6) modulo 7, plus 1; kind 1 runs through the same seven pictures
// backwards, 8 minus that number. At 36.1 the quotient is 6, giving 7 and 1; at 42.1 it is 7,
// which wraps to 1 and 7; at 300 it is 50, with remainder 1, giving 2 and 6.
TEST_F(Boss10, TheMissilePictureChangesEvery6PxOfHeight) {
    const struct {
        float y;
        int number0, number1;  // the picture numbers of kinds 0 and 1
    } cases[] = {{0.5f, 1, 7}, {5.9f, 1, 7}, {6.2f, 2, 6}, {36.1f, 7, 1}, {42.1f, 1, 7}, {300.f, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        for (int kind : {0, 1}) {
            // Placed 3.39 px above the wanted height (200 / 60 + 200 / 3600) and given a speed of
            // that distance times 60, about -203.3 px a second, so that a single frame covers it.
            // The heights lie close to the 6 px borders, so the landing is checked before the
            // picture is.
            NpcBoss10Item* m = missile(kind, c.y + 200.f / 60 + 200.f / 3600, 0);
            ASSERT_NE(m, nullptr);
            // One step lands it at c.y.
            m->verticalSpeed = -(200.f / 60 + 200.f / 3600) * 60;
            frame();
            ASSERT_NEAR(m->getPositionY(), c.y, 0.01f);
            const std::string name = std::string("boss_lz_gl") + (kind == 0 ? "1_" : "2_") +
                                     std::to_string(kind == 0 ? c.number0 : c.number1) + ".png";
            EXPECT_EQ(m->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                << name;
            m->removeFromParentAndCleanup(true);
        }
    }
}

TEST_F(Boss10, DeathBlastsWithTheChildDamageAt200Ms_CoinsAt2200Ms_GoneAt2600Ms) {
    NpcBoss10* b = boss10(320, 720);
    ASSERT_NE(b, nullptr);
    // The boss is removed within the test, so its end is watched through the handle.
    engine::NodeHandle<NpcBoss10> held(b);
    kill(b);
    EXPECT_EQ(b->headSprite->getColor(), engine::Color3B(255, 0, 0));
    // The three waits follow one another, so each time since death is a sum: blast at 0.2 s, coins
    // 2 s later, removal another 0.4 s after that.
    const int toBlast = framesUntil([this] { return !blasts().empty(); }, 60);
    EXPECT_NEAR((toBlast + 1) / 60.f, 0.2f, 2.f / 60);
    const std::vector<Rocket*> blast = blasts();
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_FLOAT_EQ(blast[0]->damage, 7.f) << "ChildDamage, not Damage";
    EXPECT_EQ(blast[0]->getPosition(), engine::Vec2(320, 718));
    EXPECT_FALSE(b->headSprite->isVisible());
    // At the blast the head is hidden and the body changes to the wreck picture, which then stays
    // until the removal.
    EXPECT_EQ(b->bodySprite->getSpriteFrame(), NpcBoss10::_frame_dead.get());
    const int toCoins = framesUntil([this] { return !onWorld<NPCCoinDroper>().empty(); }, 200);
    EXPECT_NEAR((toBlast + toCoins + 1) / 60.f, 2.2f, 3.f / 60);
    const int toGone = framesUntil([&held] { return !held.get(); }, 60);
    EXPECT_NEAR((toBlast + toCoins + toGone + 1) / 60.f, 2.6f, 3.f / 60);
}

}  // namespace

namespace {

using boss_test::SpriteBossFixture;

// A level's time pair may come with its longest value first: each boss
// draws between the two all the same.
TEST_F(SpriteBossFixture, ActionTimePairsAreDrawnInEitherOrder) {
    // The delay is drawn, so the check is repeated with fresh bosses. The pair {900, 100} in
    // milliseconds has to give 0.1 to 0.9 s; the other two pairs keep 100000, so a delay taken
    // from one of them would be 100 s and miss the upper bound.
    for (int i = 0; i < 20; ++i) {
        Boss10Args ten;
        ten.actionTime1 = {900, 100};
        NpcBoss10* b10 = boss10(320, 720, ten);
        GuardedArgs guarded;
        guarded.actionTime1 = {900, 100};
        NpcBoss8* b8 = boss8(320, 600, guarded);
        NpcBoss19* b19 = boss19(guarded);
        ASSERT_TRUE(b10 && b8 && b19);
        // Boss 10 is asked for its draw here, while the delays of 8 and 19 are read as they stand
        // after creation.
        b10->activeMotion();
        for (float delay : {b10->actionDelay, b8->actionDelay, b19->actionDelay}) {
            EXPECT_GE(delay, 0.1f - 1e-6f);
            EXPECT_LE(delay, 0.9f + 1e-6f);
        }
        world->removeAllChildren();
    }
}

}  // namespace
