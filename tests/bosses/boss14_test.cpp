// Boss 14 on the built package: the three sizes, the bob that carries the
// hit circle, the volleys and their pauses by size, the split of a killed
// ball and the burst of the smallest, and a whole wave of 21 balls.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TemplateBossFixture.h"
#include "battle/BattleWave.h"

namespace {

using boss_test::BallArgs;
using boss_test::TemplateBossFixture;

// Puts balls on a test world at chosen places, steps them frame by frame and reads size, height,
// hits, shots and offspring straight from the nodes. A killed ball stays on the world while it
// shrinks or bursts, so a count taken right after a kill includes the dead one. Tests with several
// cases clear the world at the end of each, so that the next case counts only its own nodes.
class Boss14 : public TemplateBossFixture {
protected:
    static BallArgs ofSize(int size) {
        BallArgs a;
        a.size = size;
        return a;
    }
    // Whether a shot at height dy above the position (and dx aside) hits.
    static bool hitsAt(NpcBoss14* b, float dx, float dy) {
        // The offsets start at the ball's ground position, not at the drawn body, so a test that
        // aims at the middle of the hit circle has to add the ball's current height itself.
        return bulletHits(b, b->getPositionX() + dx, b->getPositionY() + dy);
    }
};

// A given size outside 0 to 2 ends as size 0: both 3 and -1 must show the small ball's values
// throughout. Range, body and shadow shrink together, to about two thirds for size 1 and one third
// for size 0.
TEST_F(Boss14, TheSizeTableSetsRangeScalesAndBar_AnyOtherSizeIsTheSmallBallThatNeverSplits) {
    const struct {
        int given, size;
        float range, body, shadow;
        bool bar;
    } cases[] = {
        {2, 2, 70, 1.0f, 0.7f, true},
        {1, 1, 46.662f, 0.6666f, 0.4666f, true},
        {0, 0, 23.333f, 0.3333f, 0.2333f, false},
        {3, 0, 23.333f, 0.3333f, 0.2333f, false},
        {-1, 0, 23.333f, 0.3333f, 0.2333f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        NpcBoss14* b = ball(320, 600, ofSize(c.given));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->sizeLevel, c.size);
        EXPECT_FLOAT_EQ(b->hitRange, c.range);
        EXPECT_FLOAT_EQ(b->bodySprite->getScale(), c.body);
        EXPECT_FLOAT_EQ(b->shadowSprite->getScale(), c.shadow);
        EXPECT_EQ(b->hpBar->isVisible(), c.bar);
        EXPECT_EQ(b->enemyId, 92140);
        EXPECT_EQ(b->score, static_cast<unsigned>(boss_test::kBoss14Point));
        EXPECT_FALSE(b->countsAsEnemy) << "its wave makes the first one count";
        EXPECT_EQ(hit(b, 30), 30) << "hurt from the start";
        // Every size starts with 100 hit points, so the hit of 30 leaves 70, which a shown bar
        // gives as a scale of 0.7.
        EXPECT_FLOAT_EQ(b->hp, 70.f);
        EXPECT_FLOAT_EQ(b->hpBar->getBar()->getScaleX(), c.bar ? 0.7f : 1.f) << "a hidden bar is left alone";
        kill(b);
        frame();
        // The killed ball is still counted one frame later: itself and four children make 5, a
        // small ball alone makes 1.
        EXPECT_EQ(onWorld<NpcBoss14>().size(), c.size > 0 ? 5u : 1u) << "four smaller balls, or none";
        frames(60);
        removeAll<NpcBoss14>();
    }
}

TEST_F(Boss14, ItBobs16PxAround128AndItsHitCircleGoesWithIt) {
    NpcBoss14* b = ball(320, 600);
    ASSERT_NE(b, nullptr);
    for (int n : {24, 48}) {  // 0.4 s (near the top) and 1.2 s (near the bottom)
        SCOPED_TRACE(n);
        // The loop values are absolute frame counts on the ball's own timer, so only the frames
        // still lacking are run: the second round adds 48 - 24 = 24.
        frames(n - static_cast<int>(std::lround(b->animTimer * 60)));
        // At 0.4 s the sine takes 4 * 0.4 = 1.6 rad and is almost 1, which puts the body near 144.
        const float h = 128 + 16 * std::sin(4 * b->animTimer);
        EXPECT_NEAR(b->bodyHeight, h, 0.001f);
        EXPECT_FLOAT_EQ(b->bodySprite->getPositionY(), b->bodyHeight);
        EXPECT_FLOAT_EQ(b->hpBar->getPositionY(), b->bodyHeight + 72);
        EXPECT_TRUE(hitsAt(b, 0, h + 69.9f));
        EXPECT_FALSE(hitsAt(b, 0, h + 70.1f));
        EXPECT_TRUE(hitsAt(b, -69.9f, h));
        // This point is 70.7 px from the centre, just outside the radius of 70, though each offset
        // alone is well within it.
        EXPECT_FALSE(hitsAt(b, 50, h - 50)) << "a circle, not a box";
        EXPECT_FALSE(hitsAt(b, 0, h - 70.1f));
    }
}

TEST_F(Boss14, AVolleyIsFiveShotsFrom0314HitRangesBelowTheCircle_ThePausesGoBySizeWhateverTheHealth) {
    const struct {
        int size;
        float hp;  // of 100
        float pause;
    } cases[] = {{2, 100, 1.2f}, {2, 10, 1.2f}, {1, 100, 0.9f}, {0, 30, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size * 1000 + c.hp);
        BallArgs a = ofSize(c.size);
        // Equal bounds leave nothing to chance in the pause. The three values differ so that the
        // measured pause tells which one was read: size 0 takes the first, size 1 the second, size
        // 2 the third.
        a.actionTime0 = {600, 600};
        a.actionTime1 = {900, 900};
        a.actionTime2 = {1200, 1200};
        NpcBoss14* b = ball(320, 600, a);
        ASSERT_NE(b, nullptr);
        const float made = LogicTimer::getCurrentS();
        b->hp = c.hp;
        // The references keep counted shots alive, so a later shot cannot reuse the address of an
        // earlier one and be taken for it.
        std::vector<engine::RefPtr<NpcBoss14Bullet>> seen;
        std::vector<float> times;
        for (int i = 0; i < 60 * 4; ++i) {
            frame();
            for (NpcBoss14Bullet* s : fresh<NpcBoss14Bullet>(&seen)) {
                times.push_back(LogicTimer::getCurrentS());
                // For the big ball this is 0.314 * 70, about 22 px below the middle of the circle.
                // The ball bobs, so the height is compared in the very frame the shot appears.
                EXPECT_NEAR(s->bodyHeight, b->bodyHeight - 0.314f * b->hitRange, 0.001f);
                EXPECT_FLOAT_EQ(s->bodySprite->getPositionY(), s->bodyHeight);
                EXPECT_EQ(s->getPosition(), engine::Vec2(320, 590));
                EXPECT_FLOAT_EQ(s->damage, 4.f);
                EXPECT_EQ(s->getLocalZOrder(), b->getLocalZOrder() + 10);
            }
        }
        // Six shots cover a whole volley of five and the first shot of the next, which is what the
        // two pause checks below need.
        ASSERT_GE(times.size(), 6u);
        // A shot may not come early, but it may come up to three and a half frames late, since
        // timers are only looked at once a frame and several waits add up.
        const auto expectDue = [](float got, float want) {
            EXPECT_GE(got, want - 0.001f);
            EXPECT_LE(got, want + 3.5f / 60);
        };
        // The first shot waits one shot gap on top of the pause: 1.2 + 0.15 = 1.35 s for the big
        // ball. The next volley's first shot falls due the same way, counted from the fifth shot.
        expectDue(times[0] - made, c.pause + 0.15f);
        for (size_t k = 1; k < 5; ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.15f, 1.5f / 60) << k;
        expectDue(times[5] - times[4], c.pause + 0.15f);
        removeAll<NpcBoss14>();
        removeAll<NpcBoss14Bullet>();
    }
}

TEST_F(Boss14, AKilledBigBallBurstsAtOnceIntoFourFullMiddleBallsAndShrinksAwayIn04s) {
    BallArgs a = ofSize(2);
    a.speed = 50;
    NpcBoss14* b = ball(300, 650, a);
    ASSERT_NE(b, nullptr);
    b->weaponFactors = {0.1f, 0.2f, 0.3f, 0.4f};
    frames(10);
    // The parent is left with 40 of 100 hit points before it dies, so that children born with 100
    // show that they do not inherit its health.
    hit(b, 600);  // 60 after the factor
    const engine::Vec2 at = b->getPosition();
    // The cell outlives the node and turns null when the node goes, so the end can be checked
    // without touching b again.
    const std::shared_ptr<engine::Node*> life = b->getLifeCell();
    hit(b, 1000);
    EXPECT_TRUE(b->isKilled);
    EXPECT_TRUE(b->splitDone);
    std::vector<NpcBoss14*> born;
    for (NpcBoss14* n : onWorld<NpcBoss14>())
        if (n != b) born.push_back(n);
    ASSERT_EQ(born.size(), 4u) << "at once";
    std::set<std::pair<float, float>> headings;
    for (NpcBoss14* n : born) {
        EXPECT_EQ(n->sizeLevel, 1);
        EXPECT_FLOAT_EQ(n->hp, 100.f) << "the level's full hit points";
        EXPECT_FLOAT_EQ(n->maxHp, 100.f);
        EXPECT_FLOAT_EQ(n->attackDamage, 4.f);
        EXPECT_EQ(n->getPosition(), at);
        EXPECT_EQ(n->getLocalZOrder(), b->getLocalZOrder() - 1);
        EXPECT_EQ(n->weaponFactors, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_FALSE(n->countsAsEnemy);
        EXPECT_NEAR(n->velocity.length(), 50, 0.01f);
        headings.insert({n->velocity.x, n->velocity.y});
    }
    // The headings are drawn at random and may coincide, so the test asks only that the four are
    // not all the same. Their speed is the parent's 50 in every case.
    EXPECT_GT(headings.size(), 1u) << "drawn apart";
    EXPECT_FALSE(b->hpBar->isVisible());
    // 12 frames are 0.2 s, halfway through the shrinking; the 14 after that bring it to 0.43 s,
    // just past the end.
    frames(12);
    EXPECT_GT(b->bodySprite->getScale(), 0.f);
    EXPECT_LT(b->bodySprite->getScale(), 1.f);
    frames(14);
    EXPECT_EQ(*life, nullptr) << "shrunk away and gone";
    EXPECT_EQ(onWorld<NpcBoss14>().size(), 4u);
}

TEST_F(Boss14, ASmallBallExplodesAtFullSize_AForcedKillNeverSplits) {
    NpcBoss14* small = ball(320, 600, ofSize(0));
    ASSERT_NE(small, nullptr);
    kill(small);
    EXPECT_FLOAT_EQ(small->bodySprite->getScale(), 1.f);
    EXPECT_EQ(small->bodySprite->getNumberOfRunningActions(), 1u) << "the burst plays";
    EXPECT_EQ(onWorld<NpcBoss14>().size(), 1u);
    frames(12);
    EXPECT_LT(small->shadowSprite->getOpacity(), 40) << "the shadow fades in 0.2 s";
    frames(60);
    EXPECT_TRUE(onWorld<NpcBoss14>().empty());

    NpcBoss14* big = ball(320, 600, ofSize(2));
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(NPC::forceDeadOne());
    frame();
    EXPECT_FALSE(big->splitDone);
    // The one ball counted is the big one itself, still on the world after its forced end.
    EXPECT_EQ(onWorld<NpcBoss14>().size(), 1u) << "no new balls";
    hit(big, 1000);
    EXPECT_EQ(onWorld<NpcBoss14>().size(), 1u) << "not even when hit afterwards";
}

TEST_F(Boss14, TheSampleWaveGives21BallsOnlyTheFirstCounts_TheVictoryWaitsForAll) {
    EnemyWave::setWorldNode(world);
    EnemyWave::loadWave("boss_14", BattleWave::options);
    ASSERT_FALSE(EnemyWave::currentBattleList.empty());
    auto* first = dynamic_cast<NpcBoss14*>(EnemyWave::currentBattleList.back()->createNpc());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->countsAsEnemy);
    EXPECT_EQ(first->sizeLevel, 2);
    place(first, 320, 700);
    // Only the first ball counts as an enemy, so the battle total is 1. It drops to 0 with the
    // first kill and must not go lower with the other twenty.
    BattleRunningData::data.setTotalEnemies(1);
    std::vector<engine::RefPtr<NpcBoss14>> seen;
    int killed = 0;
    // Three rounds kill 1, then 4, then 16 balls, and the fourth finds none alive and leaves the
    // loop. The limit of 30 only stops a run in which balls keep coming.
    for (int round = 0; round < 30; ++round) {
        fresh<NpcBoss14>(&seen);
        // The living are gathered before any is killed, because each kill can add four balls to
        // the world; those wait for the next round. Dead balls still shrinking are left out by
        // isActive.
        std::vector<NpcBoss14*> living;
        for (NpcBoss14* n : onWorld<NpcBoss14>())
            if (n->isActive) living.push_back(n);
        if (living.empty()) break;
        EXPECT_FALSE(NPC::allNpcKilled());
        for (NpcBoss14* n : living) {
            kill(n);
            ++killed;
            EXPECT_EQ(BattleRunningData::data.enemiesLeft, 0) << "only the first one counted";
        }
        frame();
    }
    EXPECT_EQ(seen.size(), 21u);
    EXPECT_EQ(killed, 21);
    EXPECT_EQ(NPC::killed_id.size(), 21u);
    EXPECT_TRUE(NPC::allNpcKilled());
    EXPECT_EQ(BattleRunningData::data.score, 21 * boss_test::kBoss14Point);
    frames(60);
    EXPECT_TRUE(onWorld<NpcBoss14>().empty());
}

}  // namespace
