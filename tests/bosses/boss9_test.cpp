// Bosses 9 and 13 on the built package, what they share, and boss 9's own:
// their files and values, the action mix, acting only above y 480, the dash
// cut's moments and its break, the knives' fall, cost and kill, the death
// queued behind what plays; boss 9's five spinning knives, its split and
// its copy; the sample levels.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BossPictures.h"
#include "NinjaBossFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/EnemyWave.h"
#include "engine/SpriteFrameCache.h"

namespace {

using boss_test::NinjaBossFixture;
using Pair = SkeletalBoss::Pair;
// One frame's time; the checks use it to tell the first frame past a moment from the one before.
constexpr float kDt = 1.f / 60;
constexpr float kOffGrid = 0.005f;  // a first step that keeps the clock off the moments

class Boss9 : public NinjaBossFixture {
protected:
    // Counted from maxHp, so a loop that runs several cases has to put hp back to 100 before the
    // next one.
    float hpLost() const { return BattleRunningData::data.maxHp - BattleRunningData::data.hp; }
    // The boss 9s on the world other than b.
    std::vector<NpcBoss9*> othersThan(const NpcBoss9* b) const {
        std::vector<NpcBoss9*> found;
        // The search goes by exact type, so a boss 13, which is also an NpcBoss9, is not taken for
        // a copy.
        for (NpcBoss9* n : exactlyOnWorld<NpcBoss9>())
            if (n != b) found.push_back(n);
        return found;
    }
};

// Both bosses slide for 0.2 s and strike 0.4 s after arriving; boss 13 merely begins 0.9 s sooner.
// The tests run the same checks with either row.
struct KindCase {
    bool thirteen;
    float slide, arrival, strike;  // the cut's moments
};
const KindCase kKinds[] = {{false, 1.8f, 2.0f, 2.4f}, {true, 0.9f, 1.1f, 1.5f}};

TEST_F(Boss9, EachBossHasItsFilesValuesAndHitBox) {
    const struct {
        bool thirteen;
        int id, point;
        // The address of the static pointer and not its value, so the check reads whatever the
        // class holds at that time.
        engine::SkeletonData* const* data;
    } cases[] = {{false, 92090, boss_test::kBoss9Point, &NpcBoss9::_skeletonData},
                 {true, 92130, boss_test::kBoss13Point, &NpcBoss13::_skeletonData}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thirteen ? "boss 13" : "boss 9");
        NpcBoss9* b = makeEither(c.thirteen, 320, 700);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(*c.data, nullptr);
        EXPECT_FALSE((*c.data)->isPlaceholder());
        EXPECT_EQ(b->skeleton->getSkeletonData(), *c.data);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yidong");
        EXPECT_EQ(b->skeleton->getTimeScale(), 1.f);
        EXPECT_EQ(b->enemyId, c.id);
        EXPECT_EQ(b->score, static_cast<unsigned>(c.point));
        EXPECT_EQ(b->coinCount, 30u);
        EXPECT_EQ(b->hitRadius, 0);
        EXPECT_TRUE(b->countsAsEnemy);
        EXPECT_TRUE(b->splitPending);
        EXPECT_EQ(b->hp, 900.f);
        EXPECT_EQ(b->maxHp, 900.f);
        EXPECT_EQ(b->attackDamage, 8.f);
        ASSERT_NE(b->hpBar, nullptr);
        EXPECT_EQ(b->hpBar->getPosition(), engine::Vec2(0, 160));
        const struct {
            float dx, dy;
            bool hits;
        } box[] = {{0, 0, true},   {0, 136, true},  {0, 137, false},  {0, -1, false},
                   {28, 60, true}, {29, 60, false}, {-28, 136, true}, {-29, 60, false}};
        for (const auto& p : box)
            EXPECT_EQ(bulletHits(b, 320 + p.dx, 700 + p.dy), p.hits) << p.dx << ", " << p.dy;
        // Only the split flag differs from the defaults, so the change in countsAsEnemy can come
        // from nothing else.
        Args copy;
        copy.split = false;
        NpcBoss9* other = makeEither(c.thirteen, 320, 700, copy);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->countsAsEnemy) << "one that will not split never counts";
        world->removeAllChildren();
    }
}

TEST_F(Boss9, TheClassesLoadOnceAndBoss13BringsBoss9sArtEveryTime) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(NpcBoss9Knife::_frame_body.get(), cache->getSpriteFrameByName("boss_ninja_knife_0.png"));
    EXPECT_EQ(NpcBoss13Knife::_frame_body.get(), cache->getSpriteFrameByName("boss_ninja_knife_1.png"));
    ASSERT_NE(NpcBoss9Knife::_anim_boom.get(), nullptr);
    // Boss 13's knives have their own picture but share boss 9's blast animation.
    EXPECT_EQ(NpcBoss13Knife::_anim_boom.get(), NpcBoss9Knife::_anim_boom.get());
    const engine::SkeletonData* nine = NpcBoss9::_skeletonData;
    const engine::SkeletonData* thirteen = NpcBoss13::_skeletonData;
    ASSERT_NE(nine, nullptr);
    ASSERT_NE(thirteen, nullptr);
    EXPECT_NE(nine, thirteen);
    NpcBoss9::preloadStyles();
    NpcBoss13::preloadStyles();
    EXPECT_EQ(NpcBoss9::_skeletonData, nine);
    EXPECT_EQ(NpcBoss13::_skeletonData, thirteen) << "loaded once";
    // Boss 9's art alone is dropped here. Boss 13's preload has to bring it back while keeping its
    // own data, so a boss 13 loaded first does not hide that boss 9's is missing.
    NpcBoss9::removeStyles();
    EXPECT_EQ(NpcBoss9::_skeletonData, nullptr);
    NpcBoss13::preloadStyles();
    EXPECT_NE(NpcBoss9::_skeletonData, nullptr) << "boss 13's preload brings boss 9's again";
    EXPECT_EQ(NpcBoss13::_skeletonData, thirteen);
    // This one call clears both classes, as the checks on boss 9's statics after it show.
    NpcBoss13::removeStyles();
    EXPECT_EQ(NpcBoss9::_atlas, nullptr);
    EXPECT_EQ(NpcBoss9::_stateData, nullptr);
    EXPECT_EQ(NpcBoss13::_attachmentLoader, nullptr);
    EXPECT_EQ(NpcBoss13::_skeletonData, nullptr);
}

TEST_F(Boss9, TheFirstAttackTypeValueIsHowManyTenthsOfTheActionsAreThrows) {
    const struct {
        int attackType;
        bool throws;
    } cases[] = {{0, false}, {10, true}, {12, true}};
    for (const KindCase& k : kKinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.thirteen ? "boss 13, " : "boss 9, ") + std::to_string(c.attackType));
            Args a;
            // A wait of zero makes every boss act in its first frame.
            a.actionTime0 = a.actionTime1 = a.actionTime2 = {0, 0};
            a.attackType = {c.attackType, 0};
            std::vector<NpcBoss9*> bosses;
            // The choice is drawn at random, so one boss proves little. Ten of them make a single
            // wrong slot in the table far more likely to show.
            for (int i = 0; i < 10; ++i) bosses.push_back(makeEither(k.thirteen, 320, 700, a));
            frame();
            for (NpcBoss9* b : bosses) {
                EXPECT_EQ(throwing(b), c.throws);
                EXPECT_EQ(cutting(b), !c.throws);
            }
            world->removeAllChildren();
        }
}

TEST_F(Boss9, ItActsOnlyAboveY480AndThenInItsFirstFrameThere) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.thirteen ? "boss 13" : "boss 9");
        Args a;
        a.actionTime0 = a.actionTime1 = a.actionTime2 = {0, 0};
        // The wait is zero, so for these 30 frames only its height keeps it from acting.
        NpcBoss9* b = makeEither(k.thirteen, 320, 470, a);
        frames(30);
        EXPECT_TRUE(wandering(b));
        b->setPositionY(480);
        frame();
        EXPECT_TRUE(wandering(b)) << "480 is not above";
        // Half a pixel more than the line is enough, and the action comes in the very next frame
        // because the wait ran out long ago.
        b->setPositionY(480.5f);
        frame();
        EXPECT_TRUE(cutting(b));
        world->removeAllChildren();
    }
}

TEST_F(Boss9, ACutWindsUpSlidesIntoTheGunAndStrikesForItsDamage) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.thirteen ? "boss 13" : "boss 9");
        Args a;
        a.actionTime0 = a.actionTime1 = a.actionTime2 = {0, 0};
        NpcBoss9* b = makeEither(k.thirteen, 200, 700, a);
        frame();
        ASSERT_TRUE(cutting(b));
        // The way from the gun at (320, 144) to the boss: 200 - 320 = -120 and 700 - 144 = 556.
        // The slide shrinks this offset to nothing.
        EXPECT_EQ(b->dashOffset, engine::Vec2(-120, 556));
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "gongji2_1");
        float last = 0;
        bool arrivedSeen = false;
        for (int i = 0; i < 400 && cutting(b); ++i) {
            frame();
            // The frame that strikes also ends the cut and sets a new timer, so its values must
            // not be checked against the cut's moments.
            if (!cutting(b)) break;
            const float t = b->stateTimer;
            last = t;
            EXPECT_EQ(hpLost(), 0.f) << t;
            if (t <= k.slide) {
                EXPECT_EQ(b->getPosition(), engine::Vec2(200, 700)) << t;
            } else if (t <= k.arrival) {
                // The square of the share of the 0.2 s still to go, so the slide starts fast and
                // eases into the gun. For boss 9 at 1.9 s it is 0.01 / 0.04 = 0.25, which puts it
                // at (290, 283).
                const float kk = (k.arrival - t) * (k.arrival - t) / 0.04f;
                EXPECT_NEAR(b->getPositionX(), 320 - 120 * kk, 1e-3f) << t;
                EXPECT_NEAR(b->getPositionY(), 144 + 556 * kk, 1e-3f) << t;
                EXPECT_FALSE(b->dashArrived);
            } else {
                EXPECT_EQ(b->getPosition(), engine::Vec2(320, 144)) << t;
                EXPECT_TRUE(b->dashArrived);
                arrivedSeen = true;
            }
        }
        EXPECT_TRUE(arrivedSeen);
        // The last frame seen in the cut was not past the strike, and one more frame takes it
        // past. So the strike came neither early nor a frame late.
        EXPECT_LE(last, k.strike);
        EXPECT_GT(last + kDt, k.strike - 1e-4f) << "the strike comes in the first frame past its moment";
        EXPECT_EQ(hpLost(), 8.f);
        EXPECT_TRUE(shaking());
        EXPECT_TRUE(wandering(b));
        EXPECT_FALSE(b->dashArrived);
        EXPECT_EQ(b->stateTimer, 1.f) << "a second of the next wait already counted";
        EXPECT_EQ(b->velocity, engine::Vec2());
        EXPECT_EQ(b->turnInterval, 0.5f);
        // Below 480 it does not act again, however its wait runs.
        frames(20);
        EXPECT_TRUE(wandering(b));
        EXPECT_EQ(hpLost(), 8.f);
        world->removeAllChildren();
        // The shake runs on the world node itself, so removing the children does not end it. Left
        // alone it could answer for the next boss's strike.
        world->stopAllActions();
        BattleRunningData::data.hp = 100;
    }
}

TEST_F(Boss9, MoreThanTheBlockDamageUntilTheArrivalBreaksTheCut) {
    const struct {
        std::vector<float> hits;
        bool automatic, lastFrame, broken;
    } cases[] = {
        {{100}, false, false, false},  {{101}, false, false, true}, {{50, 51}, false, false, true},
        {{101}, true, false, true},    {{100}, false, true, false}, {{101}, false, true, true},
        {{60, 41}, true, true, true},
    };
    for (const KindCase& k : kKinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.thirteen ? "boss 13, " : "boss 9, ") + std::to_string(c.hits.size()) +
                         " hits" + (c.automatic ? ", automatic" : "") + (c.lastFrame ? ", last frame" : ""));
            Args a;
            a.speed = 60;
            a.actionTime0 = a.actionTime1 = a.actionTime2 = {500, 500};
            // Enough hp that 101 damage comes nowhere near a third, where the split would
            // interfere.
            a.hp = 100000;
            NpcBoss9* b = makeEither(k.thirteen, 200, 700, a);
            // Starts the cut directly, so it does not depend on the wait or the draw.
            b->activeAttack2();
            frame(kOffGrid);
            if (c.lastFrame)
                while (b->stateTimer + 2 * kDt < k.arrival) frame();
            else
                frames(10);
            for (float d : c.hits) hit(b, d, 0, c.automatic);
            frame();
            if (!c.broken) {
                EXPECT_TRUE(cutting(b));
                // Some 3.3 s, enough for either boss to reach its strike, the later being at 2.4
                // s.
                framesUntil([b] { return !cutting(b); }, 200);
                EXPECT_EQ(hpLost(), 8.f) << "the cut strikes";
            } else {
                ASSERT_TRUE(wandering(b));
                EXPECT_EQ(b->velocity, engine::Vec2());
                EXPECT_EQ(b->turnInterval, 1.f);
                // The pair gives 0.5 s, and the broken cut adds 1 s to it.
                EXPECT_FLOAT_EQ(b->actionDelay, 1.5f) << "a second more than the pair gives";
                EXPECT_EQ(b->stateTimer, 0.f);
                // It stands for its second, then wanders off; no strike comes.
                const engine::Vec2 at = b->getPosition();
                // 58 frames are 0.97 s, still inside the pause; four more make 1.03 s. The speed
                // of 60 is there so that wandering on shows as a change of place.
                frames(58);
                EXPECT_EQ(b->getPosition(), at);
                frames(4);
                EXPECT_NE(b->getPosition(), at);
                EXPECT_EQ(hpLost(), 0.f);
            }
            world->removeAllChildren();
            world->stopAllActions();
            BattleRunningData::data.hp = 100;
        }
}

TEST_F(Boss9, Boss9ThrowsFiveSpinningKnives02SApartAtTimeScale3667) {
    Args a;
    a.attackType = {10, 0};
    NpcBoss9* b = make<NpcBoss9>(250, 700, a);
    ASSERT_NE(b, nullptr);
    b->activeAttack();
    EXPECT_FLOAT_EQ(b->skeleton->getTimeScale(), 3.666667f);
    frame(kOffGrid);
    std::vector<float> thrownAt;
    size_t seen = 0;
    for (int i = 0; i < 120 && throwing(b); ++i) {
        // The timer is read before the frame because the fifth throw ends the attack, after which
        // it no longer tells the time of the throw.
        const float before = b->stateTimer;
        frame();
        const std::vector<NpcBoss9Knife*> knives = exactlyOnWorld<NpcBoss9Knife>();
        ASSERT_LE(knives.size(), seen + 1) << "at most one a frame";
        if (knives.size() > seen) {
            thrownAt.push_back(before + kDt);
            // The frame before had not yet passed this knife's moment. With the check after the
            // loop, that puts knife n in the first frame past 0.2 * n, the last one just after 1
            // s.
            EXPECT_LE(before, 0.2f * static_cast<float>(knives.size()));
            NpcBoss9Knife* k = knives.back();
            EXPECT_EQ(k->getPositionX(), 250.f);
            // A knife may already have fallen for the frame in which it was thrown, which is 480 /
            // 60 = 8 px at most.
            EXPECT_GE(k->getPositionY(), 700 - 480 * kDt - 1e-3f) << "from the boss's place";
            EXPECT_EQ(k->getLocalZOrder(), b->getLocalZOrder());
            EXPECT_EQ(k->weaponFactors, a.childWeapon);
            EXPECT_EQ(k->hp, 20.f);
            EXPECT_EQ(k->damage, 3.f);
            EXPECT_EQ(k->enemyId, 92091);
            EXPECT_EQ(k->score, 1u);
            EXPECT_FALSE(k->countsAsEnemy);
            EXPECT_EQ(k->bodySprite->getSpriteFrame(), NpcBoss9Knife::_frame_body.get());
            seen = knives.size();
        }
    }
    ASSERT_EQ(thrownAt.size(), 5u);
    for (size_t i = 0; i < thrownAt.size(); ++i) EXPECT_GT(thrownAt[i], 0.2f * static_cast<float>(i + 1)) << i;
    EXPECT_TRUE(wandering(b)) << "the wander resumes with the fifth";
    EXPECT_EQ(b->skeleton->getTimeScale(), 1.f);
    // Each knife falls at 480 px/s and spins 900 degrees a second; its shadow turns with it.
    NpcBoss9Knife* k = exactlyOnWorld<NpcBoss9Knife>().front();
    const float y = k->getPositionY(), turned = k->bodySprite->getRotation();
    // 0.1 s: 48 px at 480 px a second and 90 degrees at 900 a second.
    frames(6);
    EXPECT_NEAR(k->getPositionY(), y - 48, 1e-3f);
    EXPECT_NEAR(k->bodySprite->getRotation(), turned + 90, 1e-3f);
    EXPECT_EQ(k->shadowSprite->getRotation(), k->bodySprite->getRotation());
    EXPECT_EQ(k->shadowSprite->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(k->shadowSprite->getOpacity(), 64);
    EXPECT_LT(k->shadowSprite->getLocalZOrder(), k->bodySprite->getLocalZOrder());
    EXPECT_EQ(k->bodySprite->getPosition(), engine::Vec2(0, 64));
    EXPECT_EQ(k->shadowSprite->getPosition(), engine::Vec2(0, 0));
}

TEST_F(Boss9, KnivesCostTheirDamageOnceBelowZeroAndShotDownBlowUpForAScoreOfOne) {
    const struct {
        bool thirteen;
        int id;
    } cases[] = {{false, 92091}, {true, 92131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto knife = [&](float y) -> NpcBoss9Knife* {
            // Boss 13's knife takes two more values but is an NpcBoss9Knife too, so the same
            // checks serve both.
            if (c.thirteen) return place(NpcBoss13Knife::create(20, 7, 480, 0, 200), 200, y);
            return place(NpcBoss9Knife::create(20, 7, 480), 200, y);
        };
        // It falls 8 px a frame: from 30 to 6 in three frames, and to -2 in the fourth, where the
        // cost comes.
        NpcBoss9Knife* k = knife(30);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->enemyId, c.id);
        EXPECT_EQ(registered(), 1u);
        const struct {
            float dx, dy;
            bool hits;
        } box[] = {{0, 36, true}, {0, 35, false}, {0, 92, true}, {0, 93, false}, {28, 60, true}, {-29, 60, false}};
        for (const auto& p : box)
            EXPECT_EQ(bulletHits(k, 200 + p.dx, 30 + p.dy), p.hits) << p.dx << ", " << p.dy;
        frames(3);
        EXPECT_NEAR(k->getPositionY(), 6, 1e-3f);
        EXPECT_EQ(hpLost(), 0.f);
        frame();
        EXPECT_EQ(hpLost(), 7.f);
        EXPECT_TRUE(shaking());
        EXPECT_EQ(registered(), 0u);
        // The two exact searches are added up so the check does not depend on the kind. The knife
        // has left the registry but is still on the world.
        EXPECT_EQ(exactlyOnWorld<NpcBoss9Knife>().size() + exactlyOnWorld<NpcBoss13Knife>().size(), 1u)
            << "gone 0.1 s later";
        // Seven frames are 0.117 s, just past the 0.1 s it stays.
        frames(7);
        EXPECT_TRUE(onWorld<NpcBoss9Knife>().empty());
        EXPECT_EQ(hpLost(), 7.f) << "once";
        // A knife that fell through is not a kill, so its id is not noted; the one shot down below
        // is.
        EXPECT_TRUE(NPC::killed_id.empty());
        // Shot down: a blast, a score of one, no coins and no cost.
        k = knife(10);
        const int score = BattleRunningData::data.score;
        hit(k, 20);
        EXPECT_EQ(NPC::killed_id, std::vector<int>{c.id});
        EXPECT_EQ(BattleRunningData::data.score, score + 1);
        EXPECT_FALSE(k->shadowSprite->isVisible());
        frames(120);
        EXPECT_TRUE(onWorld<NpcBoss9Knife>().empty());
        EXPECT_EQ(hpLost(), 7.f);
        EXPECT_EQ(BattleRunningData::data.droppedCoins, 0);
        // The list of kills is static and would carry over into the next kind's check that it is
        // empty.
        NPC::killed_id.clear();
        world->stopAllActions();
        BattleRunningData::data.hp = 100;
    }
}

TEST_F(Boss9, Boss9SplitsOnceBelowAThirdIntoTwoFullBossesOfThatThird) {
    const struct {
        std::vector<float> hits;
        bool splits, lethal;
    } cases[] = {{{600}, false, false}, {{600, 1}, true, false}, {{601}, true, false}, {{1000}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hits));
        NpcBoss9* b = waveBoss<NpcBoss9>();
        ASSERT_NE(b, nullptr);
        for (float d : c.hits) hit(b, d);
        const std::vector<NpcBoss9*> copies = othersThan(b);
        if (!c.splits) {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(b->hp, 300.f);
            EXPECT_EQ(b->maxHp, 900.f);
            EXPECT_TRUE(b->splitPending);
            world->removeAllChildren();
            continue;
        }
        ASSERT_EQ(copies.size(), 1u);
        NpcBoss9* copy = copies[0];
        EXPECT_EQ(b->isKilled, c.lethal) << "a lethal hit splits too";
        // Both hp and maxHp are set to the third, so the 299 left after 600 and 1 goes back up to
        // a full 300.
        EXPECT_EQ(b->hp, 300.f);
        EXPECT_EQ(b->maxHp, 300.f);
        EXPECT_FALSE(b->splitPending);
        expectLeftBy(copy, b);
        EXPECT_EQ(copy->attackType, b->attackType);
        // Once only.
        if (!c.lethal) {
            // This leaves 50 of 300, below a third of the new maximum as well, and still no second
            // copy may come.
            hit(b, 250);
            EXPECT_EQ(othersThan(b).size(), 1u);
        }
        world->removeAllChildren();
    }
}

TEST_F(Boss9, TheCopyDrops30CoinsAndScoresButOnlyTheWavesBossCounts) {
    NpcBoss9* b = make<NpcBoss9>(300, 700);
    // 200 hp are left, below a third, so the boss splits and both stand at 300. The hits of 300
    // further down are therefore each just enough to kill.
    hit(b, 700);
    ASSERT_EQ(othersThan(b).size(), 1u);
    NpcBoss9* copy = othersThan(b)[0];
    const int left = BattleRunningData::data.enemiesLeft;
    const int score = BattleRunningData::data.score;
    hit(copy, 300);
    EXPECT_TRUE(copy->isKilled);
    // The copy gives its score but takes nothing off the count of enemies left; the same kill of b
    // takes one off.
    EXPECT_EQ(BattleRunningData::data.enemiesLeft, left);
    EXPECT_EQ(BattleRunningData::data.score, score + boss_test::kBoss9Point);
    // The coins come only in the course of the death, so each kill gets 140 frames before they are
    // counted.
    frames(140);
    EXPECT_EQ(BattleRunningData::data.droppedCoins, 30);
    hit(b, 300);
    EXPECT_EQ(BattleRunningData::data.enemiesLeft, left - 1);
    frames(140);
    EXPECT_EQ(BattleRunningData::data.droppedCoins, 60);
    EXPECT_EQ(NPC::killed_id, (std::vector<int>{92090, 92090}));
}

TEST_F(Boss9, ItsDeathQueuesSiwangBehindWhatPlaysAtTimeScaleOneAndThrownKnivesFallOn) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.thirteen ? "boss 13" : "boss 9");
        Args a;
        // A lethal hit splits too, and a copy on the world could throw knives of its own and spoil
        // the count.
        a.split = false;
        // Killed in a throw: the time scale goes back to 1, the knives out fall on.
        NpcBoss9* b = makeEither(k.thirteen, 320, 900, a);
        b->activeAttack();
        frames(15);  // the first volley is out
        const std::vector<NpcBoss9Knife*> out = onWorld<NpcBoss9Knife>();
        ASSERT_FALSE(out.empty());
        hit(b, 1000);
        ASSERT_TRUE(b->isKilled);
        EXPECT_FALSE(b->hpBar->isVisible());
        // The kill itself leaves the fast throw running; the scale goes back to 1 only once the
        // red is over.
        EXPECT_FLOAT_EQ(b->skeleton->getTimeScale(), 3.666667f);
        frames(13);  // past the 0.2 s in red
        EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 255, 255));
        EXPECT_EQ(b->skeleton->getTimeScale(), 1.f);
        EXPECT_NE(b->skeleton->getCurrentAnimation(0), "siwang");
        EXPECT_GE(b->skeleton->getQueuedCount(0), 1u);
        EXPECT_EQ(onWorld<NpcBoss9Knife>().size(), out.size()) << "no more knives";
        // Thrown from about 900, the knives are still far above zero here, so the pointers kept in
        // out remain good.
        const float y = out[0]->getPositionY();
        frames(6);
        EXPECT_NEAR(out[0]->getPositionY(), y - 48, 1e-3f) << "thrown ones fall on";
        world->removeAllChildren();
        // Killed early in a cut: "siwang" waits for the cut's first animation to end.
        b = makeEither(k.thirteen, 320, 900, a);
        b->activeAttack2();
        frames(6);
        hit(b, 1000);
        frames(13);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "gongji2_1");
        EXPECT_EQ(b->skeleton->getQueuedCount(0), 1u);
        const int waited = framesUntil([b] { return b->skeleton->getCurrentAnimation(0) == "siwang"; }, 80);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
        // The cut's first animation lasts 60 frames. 6 ran before the hit and 13 after it, which
        // leaves about 41 to wait.
        EXPECT_NEAR(waited, 60 - 19, 2) << "the cut's first second is played out";
        world->removeAllChildren();
    }
}

TEST_F(Boss9, TheSampleLevelsBringBosses9And13ThatLiveThroughTheBenchAndAttack) {
    const auto check = [](EnemyWave*, NPC* npc) {
        auto* b = dynamic_cast<NpcBoss9*>(npc);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->splitPending);
        EXPECT_GE(b->maxHp, 50000.f) << "outlasts the bench's sweep before its split";
        EXPECT_LE(b->attackDamage * 10, 50.f) << "the player outlives ten strikes";
        EXPECT_LE(b->childDamage * 20, 50.f) << "and twenty knives";
        EXPECT_LE(b->phaseActionTimes[1][1], 3000) << "attacks while measured";
        EXPECT_GE(b->blockDamage, 1000.f) << "the bench's one-damage bullets do not break every cut";
        // The first slot is zero and the last is not, so the table holds both kinds of action.
        EXPECT_GT(b->actionTable[0] + b->actionTable[9], 0) << "cuts as well as throws";
        EXPECT_EQ(b->actionTable[0], 0);
    };
    expectSampleLevels({{"boss_9", &NpcBoss9::_skeletonData,
                         [&check](EnemyWave* w, NPC* n) {
                             // A boss 13 would pass the cast to NpcBoss9 in check, so the exact
                             // type is compared first.
                             EXPECT_EQ(typeid(*n), typeid(NpcBoss9));
                             check(w, n);
                         }},
                        {"boss_13", &NpcBoss13::_skeletonData,
                         [&check](EnemyWave* w, NPC* n) {
                             EXPECT_EQ(typeid(*n), typeid(NpcBoss13));
                             check(w, n);
                         }}},
                       &NpcBoss13::removeStyles);
}

// Joins the ninja fixture's helpers with the screen set-up that the picture tests share.
class Boss9Pictures : public boss_test::BossPictures<NinjaBossFixture> {};

TEST_F(Boss9Pictures, ADashCutSlidingIntoTheGun) {
    Args a;
    // Waits of 100 s, so that nothing but the cut started below takes place.
    a.actionTime0 = a.actionTime1 = a.actionTime2 = {100000, 100000};
    NpcBoss9* b = NpcBoss9::create(a.hp, a.damage, a.childDamage, a.speed, &a.actionTime0, &a.actionTime1,
                                   &a.actionTime2, a.childHp, a.blockDamage, &a.childWeapon, &a.attackType, false);
    ASSERT_NE(b, nullptr);
    show(b, 200, 700);
    b->activeAttack2();
    frame(kOffGrid);
    // 1.93 s lies between the start of the slide at 1.8 and the arrival at 2.0, so the boss is
    // caught on the way, about 40 to 70 px above the gun's 144.
    framesUntil([b] { return b->stateTimer > 1.93f; }, 200);
    ASSERT_TRUE(cutting(b));
    const engine::Vec2 at = b->getPosition();
    EXPECT_LT(at.y, 700.f);
    EXPECT_GT(at.y, 144.f);
    // 60 px up is well inside the figure, whose hit box runs from 0 to 136 px above its position.
    EXPECT_FALSE(background(static_cast<int>(at.x), static_cast<int>(at.y) + 60)) << "the boss shows";
    save("boss9_dash_cut.png");
}

}  // namespace
