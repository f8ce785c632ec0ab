// The item carrier: when its ball can be shot, the kinds its thresholds
// give, knocking the ball off and collecting it, leaving unshot, what its
// hits count, the registry it keeps busy, and its smoke.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "SpecialFixture.h"
#include "app/LogicTimer.h"

namespace {

using engine::Vec2;

// Follows the carrier through its life: flying in, landing, riding with a ball that can be shot,
// then either losing the ball to a first hit and giving its item on a second, or leaving unshot.
// Tests that are not about the landing start from landedUfo; the others place the saucer above or
// below the line at 900 to choose its stage. Granted kinds gather in the fixture's list, and the
// registry count shows whether the carrier still holds up the end of the battle.
class ItemCarrier : public enemy_test::SpecialFixture {
protected:
    // The centre of the ball in world coordinates.
    static Vec2 ballAt(NpcItemUfo* u) { return u->getPosition() + u->ballSprite->getPosition(); }
    // Publishes the hit views before asking, so that the answer is for the ball where it is now
    // and not where an earlier publish left it.
    static bool shot(NpcItemUfo* u, const Vec2& at) {
        NPC::publishHitViews();
        return u->checkBullethit(at);
    }
    size_t puffs() const { return count<UfoSmoke>(); }
};

// From 905 at speed 60 the saucer sinks one point a frame and soon crosses 900. The switch to
// walkStep marks the crossing, and the 1.6 s are counted from that frame, with two and a half
// frames of slack.
TEST_F(ItemCarrier, ShotsPassUntilTheLandingEndsOnePointSixSecondsAfterCrossing900) {
    NpcItemUfo* u = ufo(320, 905, 100, 60);
    ASSERT_NE(u, nullptr);
    int frame0 = -1;
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(shot(u, ballAt(u)) && frame0 < 0) << "before the saucer crosses";
        frame();
        if (u->stepFunc == static_cast<NPC::StepFunc>(&NpcItemUfo::walkStep)) {
            frame0 = i;
            break;
        }
    }
    ASSERT_GE(frame0, 0);
    const int landed = framesUntil([&] { return shot(u, ballAt(u)); }, 200);
    EXPECT_NEAR(landed / 60.f, 1.6f, 2.5f / 60);
    EXPECT_NEAR(u->ballSprite->getPositionY(), 144, 0.5);
    // While it rides, the ball's box reaches 60 to the side and 40 up from its centre, edges
    // included.
    EXPECT_TRUE(shot(u, ballAt(u) + Vec2(60, 40)));
    EXPECT_FALSE(shot(u, ballAt(u) + Vec2(61, 0)));
    EXPECT_FALSE(shot(u, ballAt(u) + Vec2(0, 41)));
}

// The results fit one roll out of a hundred held against the thresholds in order, with kind 3 for
// what is left. In 30/20/90 the second threshold lies below the first, so kind 1 can't come up.
TEST_F(ItemCarrier, TheThresholdsSetTheKindsTheBallCanTake) {
    const struct {
        std::array<int, 3> t;
        std::set<int> kinds;
    } cases[] = {
        {{100, 100, 100}, {0}},
        {{0, 0, 0}, {3}},
        {{30, 20, 90}, {0, 2, 3}},
        {{25, 50, 75}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.t[0]) + "/" + std::to_string(c.t[1]) + "/" + std::to_string(c.t[2]));
        NpcItemUfo* u = ufo(320, 1000, 100, 0, 100, c.t);
        ASSERT_NE(u, nullptr);
        std::set<int> seen;
        // No frame runs here, so only resetType changes the kind. With 400 draws, missing a kind
        // that has a tenth of the chance is next to impossible.
        for (int i = 0; i < 400; ++i) {
            u->resetType();
            seen.insert(u->ballKind);
            EXPECT_EQ(frameOf(u->ballSprite), "special_ufo_type_" + std::to_string(u->ballKind) + ".png");
            EXPECT_EQ(frameOf(u->maskSprite), "special_ufo_type_" + std::to_string(u->ballKind) + "_1.png");
        }
        EXPECT_EQ(seen, c.kinds);
    }
}

TEST_F(ItemCarrier, TheFirstHitKnocksTheBallOffAndTheSecondCollectsTheKindShownThen) {
    NpcItemUfo* u = landedUfo(320, 600);
    ASSERT_NE(u, nullptr);
    // The test reads the carrier after it has left the world, so it must hold a reference of its
    // own.
    engine::RefPtr<NpcItemUfo> keep(u);
    u->switchTime = 0.05f;  // the kind keeps changing while it rides
    frames(10);
    NPC::_ableToPlayEffect = false;
    // Taken before the hit, since this is the kind that must stay frozen and be granted, although
    // switchTime would have changed it many times in the frames that follow.
    const int kind = u->ballKind;
    const float ballY = u->ballSprite->getPositionY();
    EXPECT_GT(u->getHits(10, 1), 0);
    EXPECT_TRUE(u->ballReleased);
    EXPECT_FALSE(shot(u, ballAt(u))) << "the ball drops first";
    frame();
    EXPECT_EQ(effects("sfx_hit_fly"), 1);
    EXPECT_EQ(registered(), 1u) << "still in the registry";
    const int ready = framesUntil([&] { return shot(u, ballAt(u)); }, 100);
    EXPECT_NEAR(ready / 60.f, 0.4f, 2.5f / 60);
    EXPECT_NEAR(u->ballSprite->getPositionY(), ballY - 64, 17) << "dropped, hovering";
    // The loose ball is a narrower target than the riding one: 28 to each side instead of 60.
    EXPECT_TRUE(shot(u, ballAt(u) + Vec2(28, 0)));
    EXPECT_FALSE(shot(u, ballAt(u) + Vec2(29, 0)));
    frames(120);
    EXPECT_GT(u->bodySprite->getPositionY(), 1136) << "the saucer flew off";
    EXPECT_EQ(u->ballKind, kind) << "the kind no longer changes";
    EXPECT_NEAR(u->shadowSprite->getScale(), 0.5f, 1e-4);
    EXPECT_TRUE(granted.empty());
    EXPECT_GT(u->getHits(10, 1), 0);
    EXPECT_EQ(granted, (std::vector<int>{kind}));
    // The registry lets go at the moment of collecting, while the node lives on until its fly-off
    // ends.
    EXPECT_EQ(registered(), 0u);
    frame();
    EXPECT_EQ(effects("sfx_hit_item"), 1);
    frames(90);
    EXPECT_EQ(u->getParent(), nullptr) << "gone after its fly-off";
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 0);
}

TEST_F(ItemCarrier, ACollectedBallWithNoOneToGrantItGivesNothing) {
    NpcItemUfo::setItemCall(nullptr);
    NpcItemUfo* u = landedUfo(320, 600);
    ASSERT_NE(u, nullptr);
    u->getHits(10, 1);
    // Half a second, longer than the 0.4 s drop, so that the next hit finds the ball collectable.
    frames(30);
    // Cleared so that the single line expected below can only come from the collecting hit.
    log.clear();
    u->getHits(10, 1);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(registered(), 0u);
}

// Starting at 899 puts the saucer past the 900 line already. Its stay of 1 s then lasts 120 frames
// at half speed.
TEST_F(ItemCarrier, ASaucerNeverShotLeavesAfterItsStayTimeOfScaledTimeGrantingNothing) {
    LogicTimer::setTimeScale(0.5f);
    NpcItemUfo* u = ufo(320, 899, 1.f, 60);
    ASSERT_NE(u, nullptr);
    engine::RefPtr<NpcItemUfo> keep(u);
    const int left = framesUntil([] { return registered() == 0; }, 400);
    EXPECT_NEAR(left / 60.f, 2.f, 2.5f / 60) << "1 s of game time at half speed";
    frames(120);
    EXPECT_EQ(u->getParent(), nullptr);
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 0);
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_EQ(BattleRunningData::data.getEnemyNumbers(), 1000) << "never counted";
}

// At 1000 with speed 0 the saucer never reaches 900, so the ball stays closed to shots. Even a hit
// of a million only adds to the combo.
TEST_F(ItemCarrier, PlayerHitsCountCombosButNeverKillOrRecord) {
    NpcItemUfo* u = ufo(320, 1000, 100, 0);
    ASSERT_NE(u, nullptr);
    for (int i = 0; i < 5; ++i) u->getHits(1e6f, 1);
    EXPECT_EQ(BattleRunningData::data.getCombo(), 5);
    EXPECT_FALSE(u->ballReleased) << "not shootable yet: nothing happens";
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_TRUE(LogicTimer::_kill_in_normal.empty());
    EXPECT_TRUE(NPC::attached_weapon.empty());
    EXPECT_EQ(registered(), 1u);
}

TEST_F(ItemCarrier, AHoveringBallKeepsTheBattleFromItsVictory) {
    NpcItemUfo* u = landedUfo(320, 600);
    ASSERT_NE(u, nullptr);
    u->getHits(10, 1);
    // Ten seconds pass without the loose ball going away by itself; only the second hit frees the
    // registry and lets the battle be won.
    frames(600);
    EXPECT_FALSE(NPC::allNpcKilled());
    u->getHits(10, 1);
    EXPECT_TRUE(NPC::allNpcKilled());
}

TEST_F(ItemCarrier, ItIsFriendlySoGunnersLeaveIt) {
    NpcItemUfo* u = ufo(320, 1000);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->isFriendly());
    EXPECT_FALSE(NpcTrain::create(0, 0, 1, 0)->isFriendly());
}

// Two frames at full speed make 0.0333 s, just over the limit, so 60 frames give 30 pairs. At half
// speed it takes four frames, which gives 15 pairs.
TEST_F(ItemCarrier, TwoPuffsPerMoreThan33MsOfScaledTimeEachGoneInUnderASecond) {
    const struct {
        float scale;
        size_t puffsIn60Frames;
    } cases[] = {{1.f, 60}, {0.5f, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        LogicTimer::setTimeScale(c.scale);
        NpcItemUfo* u = ufo(320, 1100, 100, 0);
        ASSERT_NE(u, nullptr);
        frames(60);
        EXPECT_EQ(puffs(), c.puffsIn60Frames);
        // Stops new puffs while the old ones, children of the world, live on. The last pair must
        // still be there two frames short of a second of game time and be gone two frames after
        // it.
        u->removeFromParent();
        frames(static_cast<int>(60 / c.scale) - 2);
        EXPECT_GT(puffs(), 0u);
        frames(4);
        EXPECT_EQ(puffs(), 0u) << "each gone within a second of game time";
    }
}

TEST_F(ItemCarrier, PuffsComeFromTheBodysLowerCornersBehindTheSaucer) {
    NpcItemUfo* u = ufo(320, 1100, 100, 0);
    ASSERT_NE(u, nullptr);
    // Two frames are just enough for the first pair, so the puffs have hardly drifted from where
    // they began.
    frames(2);
    std::vector<UfoSmoke*> found;
    for (engine::Node* n : world->getChildren())
        if (auto* s = dynamic_cast<UfoSmoke*>(n)) found.push_back(s);
    ASSERT_EQ(found.size(), 2u);
    const Vec2 body = u->getPosition() + u->bodySprite->getPosition();
    for (UfoSmoke* s : found) {
        EXPECT_NEAR(std::abs(s->getPositionX() - body.x), 59, 2);
        EXPECT_NEAR(s->getPositionY() - body.y, -45, 2);
        EXPECT_EQ(s->getLocalZOrder(), u->getLocalZOrder() - 36);
    }
}

}  // namespace
