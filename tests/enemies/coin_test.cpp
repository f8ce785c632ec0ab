// Gold coins: counted at the drop, released 0.1 s apart, bouncing at their
// release height on logic time, flying to the counter (or off the top after
// a defeat), and the clink limit.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoin.h"
#include "enemies/NPCCoinDroper.h"

namespace {

using engine::Vec2;

// Coins and droppers are found by scanning the world's direct children, so a node that has left
// the world drops out of both counts. `run` is the shared battle data itself, not a copy.
class Coins : public enemy_test::EnemyFixture {
protected:
    // The pointers own nothing and hold good only while the coins stay in the world. Tests that
    // read a coin after it has left keep a RefPtr to it.
    std::vector<NPCCoin*> coins() const {
        std::vector<NPCCoin*> out;
        for (engine::Node* child : world->getChildren())
            if (auto* c = dynamic_cast<NPCCoin*>(child)) out.push_back(c);
        return out;
    }
    size_t droppers() const {
        size_t n = 0;
        for (engine::Node* child : world->getChildren()) n += dynamic_cast<NPCCoinDroper*>(child) != nullptr;
        return n;
    }
    // Puts a coin straight into the world without a dropper, so a test picks its height and moment
    // itself.
    NPCCoin* coinAt(float x, float y) {
        NPCCoin* c = NPCCoin::create(nullptr, Vec2(x, y));
        world->addChild(c);
        return c;
    }
    BattleRunningData& run = BattleRunningData::data;
};

// Six frames of 1/60 s gather 0.1 s, which is not yet more than 0.1, so the seventh releases. The
// gaps stay at seven because the timer restarts from zero; carrying the surplus over would bring
// the second coin at frame 13.
TEST_F(Coins, ThreeCoinsCountAtOnceAndComeATenthApart) {
    NpcWalker* w = walker(300, 600);
    w->coinCount = 3;
    w->dropCoin();
    EXPECT_EQ(run.droppedCoins, 3);
    ASSERT_EQ(droppers(), 1u);
    std::vector<int> releases;
    for (int n = 1; n <= 30; ++n) {
        const size_t before = coins().size();
        frame();
        if (coins().size() > before) releases.push_back(n);
    }
    EXPECT_EQ(releases, (std::vector<int>{7, 14, 21})) << "each once more than 0.1 s gathered";
    EXPECT_EQ(droppers(), 0u) << "gone the frame after its last coin";
    // The start position is compared, since the coins have been bouncing by now: 600 + 18 = 618.
    for (NPCCoin* c : coins()) EXPECT_EQ(c->startPos, Vec2(300, 618)) << "released at the feet plus 18";
}

TEST_F(Coins, ADropperOfNoCoinsGoesAtItsFirstUpdate) {
    NpcWalker* w = walker(300, 600);
    w->coinCount = 0;
    w->dropCoin();
    EXPECT_EQ(run.droppedCoins, 0);
    // One frame is far shorter than the 0.1 s between coins, so an empty dropper must not wait for
    // its first release time.
    frame();
    EXPECT_EQ(droppers(), 0u);
    EXPECT_TRUE(coins().empty());
}

TEST_F(Coins, TheFlightHomeTakesItsHeightAtAThousandPixelsASecond) {
    // The counter's height is 143: from 943 the way is 800 px, so 0.8 s. From 200 it would be
    // 0.057 s, and at or below 143 there is no height to fall, so 0.2 s is the least.
    const struct {
        float y;
        float flight;
    } cases[] = {{943, 0.8f}, {200, 0.2f}, {143, 0.2f}, {43, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        engine::RefPtr<NPCCoin> coin = coinAt(100, c.y);
        coin->clearOut();
        EXPECT_FLOAT_EQ(coin->lifeTime, c.flight);
        EXPECT_EQ(coin->getLocalZOrder(), 1200);
        const float dt = 0.01f;
        // Rounded, because a quotient such as 39.999 would otherwise be cut to 39 frames.
        const int half = static_cast<int>(std::lround(c.flight / 2 / dt));
        frames(half, dt);
        // From rest, gathering speed: a quarter of the way at half time.
        const Vec2 quarter = Vec2(100, c.y) + (NPCCoin::_end_pos - Vec2(100, c.y)) * 0.25f;
        // The share of the way is the square of the share of time, 0.5 * 0.5 = 0.25; from 943 the
        // coin is then at 743.
        EXPECT_NEAR(coin->getPositionX(), quarter.x, 0.5f);
        EXPECT_NEAR(coin->getPositionY(), quarter.y, 0.5f);
        const int rest = framesUntil([&] { return coin->getParent() == nullptr; }, 200, dt);
        EXPECT_NEAR((half + rest) * dt, c.flight, 2 * dt);
    }
}

TEST_F(Coins, ACoinNeverSinksBelowItsReleaseHeight) {
    engine::RefPtr<NPCCoin> coin = coinAt(320, 500);
    coin->lifeTime = 100;  // bounce for good
    float lowest = 500;
    int bounces = 0;
    // Starts at the launch speed, so the first bounce already has to be slower than the launch.
    float lastUp = coin->velocity.y;
    for (int n = 0; n < 600; ++n) {
        const float before = coin->velocity.y;
        frame(0.01f);
        lowest = std::min(lowest, coin->getPositionY());
        if (coin->velocity.y > 0 && before < 0) {
            ++bounces;
            // Gravity is added before the turn: falling at 290, one 0.01 s step makes it 300, and
            // the coin leaves upwards at 150.
            EXPECT_NEAR(coin->velocity.y, -0.5f * (before - 0.01f * 1000), 1e-3f) << "back up at half speed";
            // Later bounces need not shrink, as the 10 px/s gained per step weighs more and more:
            // falling at 5 turns into rising at 7.5.
            if (bounces <= 4) {
                EXPECT_LT(coin->velocity.y, lastUp) << "the first bounces die down";
            }
            lastUp = coin->velocity.y;
        }
    }
    EXPECT_GE(lowest, 500.f);
    EXPECT_GE(bounces, 3);
}

TEST_F(Coins, RunOnLogicTimeNotOnSlowMotion) {
    // Gathered time is 30/60 s times the logic scale, so a time scale of 0.2 still gives 0.5 s,
    // while a logic scale of 2 gives 1 s.
    const struct {
        float timeScale;
        float logicScale;
        float gathered;  // logic seconds after 30 frames of 1/60 s
    } cases[] = {{1, 1, 0.5f}, {0.2f, 1, 0.5f}, {1, 2, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        LogicTimer::setTimeScale(c.timeScale);
        LogicTimer::setLogicScale(c.logicScale);
        engine::RefPtr<NPCCoin> coin = coinAt(320, 500);
        coin->lifeTime = 100;
        frames(30);
        EXPECT_NEAR(coin->lifeTimer, c.gathered, 1e-4f);
        coin->removeFromParent();
    }
}

TEST_F(Coins, AfterADefeatDroppersVanishAndBouncingCoinsStillFlyHome) {
    NPCCoin* bouncing = coinAt(320, 600);
    NpcWalker* w = walker(300, 700);
    w->coinCount = 5;
    w->dropCoin();
    // The defeat comes after the drop but before any release, so the dropper is still holding its
    // five coins.
    NPC::gameEnd();
    frame();
    EXPECT_EQ(droppers(), 0u);
    ASSERT_EQ(coins().size(), 1u) << "no coin released after the defeat";
    EXPECT_EQ(bouncing->endAction, &NPCCoin::clearOut);

    // A coin made from now on leaves off the top at 500 px/s.
    NPCCoin* late = coinAt(320, 660);
    // A coin's way out is settled when it is made: the older coin keeps clearOut through the
    // defeat, this one has clearOutF from the start.
    EXPECT_EQ(late->endAction, &NPCCoin::clearOutF);
    late->clearOutF();
    // From 660 to the top at 1160 are 500 px, one second at 500 px/s. The 30 frames below reach
    // half of it, and 70 in all pass its end.
    EXPECT_FLOAT_EQ(late->lifeTime, 1.f);
    engine::RefPtr<NPCCoin> kept(late);
    frames(30);
    EXPECT_GT(kept->getPositionY(), 660.f);
    frames(40);
    EXPECT_EQ(kept->getParent(), nullptr);

    NPC::clearEnemyCount();
    EXPECT_EQ(coinAt(320, 500)->endAction, &NPCCoin::clearOut) << "the next battle flies home again";
}

TEST_F(Coins, ACoinAtTheTopWhenFlyingOffGoesAtOnce) {
    // There is no way left to fly at 1160 and less than none at 1200. Both coins must be gone when
    // the call returns, without a frame run.
    for (float y : {1160.f, 1200.f}) {
        SCOPED_TRACE(y);
        NPCCoin* c = coinAt(320, y);
        c->clearOutF();
        EXPECT_TRUE(coins().empty());
    }
}

TEST_F(Coins, ABurstOfCoinsClinksOncePerPulse) {
    frame(0.04f);
    for (int i = 0; i < 5; ++i) coinAt(100 + 50 * i, 500);
    frame(0.01f);
    EXPECT_EQ(effects("sfx_drop_coin_0"), 1);
    // With the next frame this makes 0.05 s since the first clink, enough for one more. The count
    // is a running total, hence 2.
    frame(0.04f);
    coinAt(320, 500);
    frame(0.01f);
    EXPECT_EQ(effects("sfx_drop_coin_0"), 2);
}

}  // namespace
