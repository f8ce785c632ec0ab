// The walker: its looks from the styles, walking, sway, the rush below 180,
// arrival, the hit box, the hurt flash and push-back, and the death show
// with its coin and stain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/AnimationCache.h"

namespace {

using engine::Vec2;

// Drives single walkers by small steps and checks what each stage leaves behind: position, speed
// and tint on the walker, hit points, coins and enemies left in the shared run data, and stains
// and coin droppers among the world's children. Walking ends in arrival, which costs hit points,
// or in a death, which starts a timed show. Steps of 0.01 s are used where a limit falls between
// normal frames. Tests that look at a walker or stain after its removal hold a reference to it.
class Walker : public enemy_test::EnemyFixture {
protected:
    static bool isRed(NpcWalker* w) { return w->bodySprite->getColor() == engine::Color3B(255, 0, 0); }
    // Finds the stain by its drawing order of -1, below the walkers. Gives null while there is
    // none, which the death test uses to show that the stain has not come yet.
    engine::Sprite* stain() const {
        for (engine::Node* child : world->getChildren())
            if (child->getLocalZOrder() == -1) return dynamic_cast<engine::Sprite*>(child);
        return nullptr;
    }
    size_t droppers() const {
        size_t n = 0;
        for (engine::Node* child : world->getChildren()) n += dynamic_cast<NPCCoinDroper*>(child) != nullptr;
        return n;
    }
    // A reference to the one shared object, so each check reads the value of that moment; a test
    // that loops over cases has to reset what it changed.
    BattleRunningData& run = BattleRunningData::data;
};

TEST_F(Walker, TakesItsLooksAndRowFromItsStyle) {
    for (int s : {0, 7, 20}) {
        SCOPED_TRACE(s);
        NpcWalker* w = walker(320, 900, s, 30, 6, 40);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->style, NpcWalker::allStyles[static_cast<size_t>(s)]);
        EXPECT_EQ(w->enemyId, 11000 + s);
        EXPECT_EQ(w->score, static_cast<unsigned>(10 + s));
        EXPECT_EQ(w->deadSoundIndex, 1);
        EXPECT_EQ(w->getSpriteFrame()->getName(), "shadow_size_2.png");
        EXPECT_EQ(w->bodySprite->getSpriteFrame()->getName(), "normal_" + std::to_string(s) + "_0.png");
        EXPECT_EQ(w->bodySprite->getPosition(), Vec2(enemy_test::kShadowW / 2, enemy_test::kShadowH / 2));
        EXPECT_EQ(w->bodySprite->getAnchorPoint(), Vec2(0.5f, 0.f)) << "feet on the shadow's centre";
        EXPECT_EQ(w->bodySprite->getLocalZOrder(), 2);
        EXPECT_LE(std::fabs(w->bodySprite->getRotation()), 8.f);
        EXPECT_EQ(w->hurtBack, 5.f);
        EXPECT_EQ(w->coinCount, 1u);
    }
}

// A second load must replace the 21 styles and 10 bubbles, not add to them. The death animation
// lasts 16 x 0.04 = 0.64 s, a figure the death tests below rely on.
TEST_F(Walker, LoadingTwiceKeepsTwentyOneStyles) {
    NpcWalker::preloadStyles();
    ASSERT_EQ(NpcWalker::allStyles.size(), 21u);
    EXPECT_EQ(NpcWalker::allStyles[20]->info.id, 11020);
    EXPECT_EQ(NPC::_monster_pops.size(), 10u);
    engine::Animation* death = engine::AnimationCache::getInstance()->getAnimation("zombie_dead_size_1");
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->getFrames().size(), 16u);
    EXPECT_FLOAT_EQ(death->getDuration(), 16 * 0.04f);
    EXPECT_EQ(death->getLoops(), 1u);
    engine::Animation* spin = engine::AnimationCache::getInstance()->getAnimation("npc_drop_gold_effect");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getFrames().size(), 10u);
    EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), 0.033f);
}

// A walker may start tilted as far as 8 degrees, outside the sway's own 4, and must come back at
// the same rate: 4 degrees at 40 a second take 6 frames, well before the check starts at frame 31.
TEST_F(Walker, SwaysWithinFourDegreesAtFortyDegreesASecond) {
    const float dt = 1.f / 60;
    for (float start : {8.f, -8.f, 0.f}) {
        SCOPED_TRACE(start);
        NpcWalker* w = walker(320, 1000, 0, 10, 5, 30);
        w->bodySprite->setRotation(start);
        // Longer than the three seconds of the test, so that no speech bubble comes up during it.
        w->popTimer = 100;
        float last = start;
        for (int n = 0; n < 180; ++n) {
            frame(dt);
            const float r = w->bodySprite->getRotation();
            // Each step is a full 40 / 60 = 0.67 degrees, even at the turn. The sway passes 4 by
            // up to one step before it reverses, hence the wider limit below.
            EXPECT_NEAR(std::fabs(r - last), 40 * dt, 1e-3f);
            if (n > 30) {
                EXPECT_LE(std::fabs(r), 4 + 40 * dt + 1e-3f) << "frame " << n;
            }
            last = r;
        }
        EXPECT_NEAR(w->getPositionY(), 1000 - 30 * 180 * dt, 0.01f);
        w->removeFromParent();
    }
}

// The walker moves first and the height is tested after. From 181 a step of 1 lands on 180 and the
// speed stays 60; from 179 it lands on 178 and the speed becomes 61.8. Sixty such steps give about
// 353 and end near y 16, still short of arrival.
TEST_F(Walker, GathersThreePercentAStepBelowOneEighty) {
    const struct {
        float y;
        int steps;
        float speed;
    } cases[] = {
        {181, 1, 60},  // the step lands at 180: not below
        {179, 1, 60 * 1.03f},
        {179, 60, 60 * std::pow(1.03f, 60.f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        NpcWalker* w = walker(320, c.y, 0, 10, 5, 60);
        frames(c.steps);
        EXPECT_NEAR(w->moveSpeed, c.speed, c.speed * 1e-4f);
        w->removeFromParent();
    }
    EXPECT_GT(60 * std::pow(1.03f, 60.f), 5 * 60.f) << "more than five times as fast a second later";
}

TEST_F(Walker, ArrivalCostsTheDamageOnceEvenWithAHitInTheSameFrame) {
    // One frame at speed 1200 is 20 points, from -105 to -125, so the walker arrives in the very
    // first frame.
    engine::RefPtr<NpcWalker> w = walker(320, -105, 0, 10, 7, 1200);
    const int left = run.enemiesLeft;
    frame();
    EXPECT_LT(w->getPositionY(), -120.f);
    EXPECT_FLOAT_EQ(run.hp, 93);
    // The hit still returns its full 100 though it does nothing, so the returned value doesn't
    // tell whether an enemy was hurt or killed.
    EXPECT_EQ(w->getHits(100, 1), 100) << "the hit finds it gone";
    EXPECT_FALSE(w->isKilled);
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_EQ(run.enemiesLeft, left - 1);
    EXPECT_EQ(registered(), 0u);
    frames(4);
    EXPECT_EQ(w->getParent(), world) << "removed 0.1 s later";
    frames(3);
    EXPECT_TRUE(world->getChildren().empty());
    EXPECT_FLOAT_EQ(run.hp, 93);
    EXPECT_EQ(run.combo, 0);
}

// Arrival is below -120: a walker standing exactly on it has not arrived.
TEST_F(Walker, ArrivesOnlyBelowMinus120) {
    // At speed 60 a frame is one point: -119 lands on -120 and stays in play, while -120 goes on
    // to -121 and costs 7.
    const struct {
        const char* what;
        float y, speed;
        bool arrived;
    } cases[] = {
        {"a step landing on -120", -119, 60, false},
        {"standing on -120", -120, 0, false},
        {"a step from -120", -120, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The run data outlives each case, so the 7 points lost in one would otherwise show in the
        // next.
        run.hp = 100;
        NpcWalker* w = walker(320, c.y, 0, 10, 7, c.speed);
        frame();
        if (!c.arrived) {
            EXPECT_EQ(w->getPositionY(), -120.f);
        }
        EXPECT_FLOAT_EQ(run.hp, c.arrived ? 93 : 100);
        EXPECT_EQ(registered(), c.arrived ? 0u : 1u);
        w->removeFromParent();
        // Empties the registry, so that the next case's count of 0 or 1 speaks for its own walker
        // alone.
        NPC::clearEnemyCount();
    }
}

// The box is 36 wide and 64 high, edges included. The position is the middle of its lower side, so
// half a point below the feet is already a miss.
TEST_F(Walker, TheHitBoxStandsOnThePosition) {
    const struct {
        Vec2 offset;
        bool hit;
    } cases[] = {
        {{0, 0}, true},      {{0, 64}, true},     {{0, 64.5f}, false}, {{0, -0.5f}, false},
        {{18, 10}, true},    {{18.5f, 10}, false}, {{-18, 64}, true},  {{-18.5f, 32}, false},
    };
    NpcWalker* w = walker(300, 500);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        EXPECT_EQ(w->checkBullethit(Vec2(300, 500) + c.offset), c.hit);
    }
}

// The second hit restarts the flash. At 0.05 s the first hit's 0.032 s are long over, so a walker
// still red proves the restart; at 0.06 s the second one's are over too.
TEST_F(Walker, StaysRedUntilThirtyTwoMsAfterTheLastHit) {
    const float dt = 0.01f;
    NpcWalker* w = walker(320, 800);
    w->getHits(1, 1);
    EXPECT_TRUE(isRed(w));
    frames(2, dt);
    w->getHits(1, 1);  // 0.02 s after the first
    frames(3, dt);
    EXPECT_TRUE(isRed(w)) << "0.03 s after the second hit";
    frames(1, dt);
    EXPECT_FALSE(isRed(w)) << "0.04 s after it";
}

// The push takes the front walker from 600 to 605, past the other at 603. Its order drops to 1137
// - 605 = 532 against 534, and lower orders are drawn first. It must change with the hit itself,
// as no frame runs here.
TEST_F(Walker, AHurtPushesBackFiveAndResortsAtOnce) {
    NpcWalker* front = walker(320, 600);
    NpcWalker* back = walker(320, 603);
    world->reorderChild(front, NPC::depthOrder(600));
    world->reorderChild(back, NPC::depthOrder(603));
    front->getHits(1, 1);
    EXPECT_FLOAT_EQ(front->getPositionY(), 605);
    EXPECT_EQ(front->getLocalZOrder(), 1137 - 605);
    // The order of the child list only follows the new numbers after a sort, and the comparison
    // below is of places in that list.
    world->sortAllChildren();
    EXPECT_LT(std::find(world->getChildren().begin(), world->getChildren().end(), front) -
                  std::find(world->getChildren().begin(), world->getChildren().end(), back),
              0)
        << "now higher up, it draws behind";
    EXPECT_FLOAT_EQ(front->hp, 99);
}

TEST_F(Walker, ADeathShowsItsCoinAfterATenthAndItsStainFadesAfterIt) {
    const float dt = 0.01f;
    engine::RefPtr<NpcWalker> w = walker(320, 700);
    w->getHits(1000, 1);
    EXPECT_TRUE(isRed(w.get())) << "the last flash";
    // The killing hit pushes back as well, which is why the stain is later found at 705 and not at
    // 700.
    EXPECT_FLOAT_EQ(w->getPositionY(), 705);
    frames(9, dt);
    EXPECT_EQ(run.droppedCoins, 0);
    EXPECT_EQ(stain(), nullptr);
    frames(1, dt);  // 0.1 s
    EXPECT_EQ(run.droppedCoins, 1);
    EXPECT_EQ(droppers(), 1u);
    EXPECT_EQ(w->getOpacity(), 0) << "the shadow goes";
    EXPECT_EQ(w->bodySprite->getColor(), w->bloodColor);
    EXPECT_EQ(w->bodySprite->getRotation(), 0.f);
    engine::Sprite* s = stain();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), Vec2(320, 705));
    EXPECT_EQ(s->getColor(), w->bloodColor);

    // Counted from the stain's arrival, this is 1.09 s, just inside the 1.1 s it stays whole. The
    // walker's own 0.64 s of animation ended long before.
    frames(109, dt);  // not yet 1.1 s after the stain came
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_FLOAT_EQ(s->getScale(), 1.f);
    EXPECT_EQ(w->getParent(), nullptr) << "the death animation is over";
    frames(6, dt);
    EXPECT_LT(s->getOpacity(), 255) << "fading";
    engine::RefPtr<engine::Sprite> kept(s);
    // 109 + 6 + 385 frames make 5.0 s, 0.1 s before the end of the fade (1.1 + 4 = 5.1 s); the 20
    // frames after that go safely past it.
    frames(385, dt);  // 5.0 s after it came
    EXPECT_EQ(kept->getParent(), world) << "a four-second fade";
    frames(20, dt);
    EXPECT_EQ(kept->getParent(), nullptr) << "gone 5.1 s after it came";
}

TEST_F(Walker, TheDeathAnimationEndsTheWalker) {
    NpcWalker* w = walker(320, 700);
    w->getHits(1000, 1);
    engine::RefPtr<NpcWalker> kept(w);
    // The show waits 0.1 s after the kill, so these frames are left out of the animation's time.
    // The 0.64 s that follow are about 38 frames.
    frames(6);  // 0.1 s: the show starts
    const int toEnd = framesUntil([&] { return kept->getParent() == nullptr; }, 100);
    EXPECT_NEAR(toEnd / 60.f, 16 * 0.04f, 2.f / 60) << "sixteen frames of 0.04 s";
    EXPECT_EQ(kept->bodySprite->getSpriteFrame()->getName(), "dead_size_1_15.png") << "keeps its last frame";
}

// A restart kills the field and loads the next battle while the deaths are
// still to play.
TEST_F(Walker, AWalkerStillDyingWhenTheNextBattleLoadsKeepsItsLook) {
    // The walker has to keep its own style alive: the second load puts new style objects in the
    // list while this one has still to take its stain and death frames from the old.
    engine::RefPtr<NpcWalker> w = walker(320, 700, 3);
    NPC::forceDeadOne();
    NpcWalker::preloadStyles();
    // Without this the test could pass for nothing, as a load that kept the old objects would
    // never put the dying walker's look at risk.
    ASSERT_NE(w->style, NpcWalker::allStyles[3]);
    frames(7);  // its death show starts
    ASSERT_NE(stain(), nullptr);
    EXPECT_EQ(stain()->getSpriteFrame()->getName().rfind("blood_size_2_", 0), 0u);
    framesUntil([&] { return w->getParent() == nullptr; }, 60);
    EXPECT_EQ(w->getParent(), nullptr);
}

TEST_F(Walker, ShowsASpeechBubbleWhenItsTimerRunsOut) {
    NpcWalker* w = walker(320, 1000, 0, 10, 5, 10);
    // Less than one frame of 1/60 s, so the bubble comes in the very next frame, as a second child
    // beside the body.
    w->popTimer = 0.01f;
    frame();
    ASSERT_EQ(w->getChildrenCount(), 2u);
    engine::Node* pop = w->getChildren().back();
    EXPECT_EQ(pop->getLocalZOrder(), 3);
    EXPECT_EQ(pop->getPosition(), Vec2(enemy_test::kShadowW / 2, 88));
    EXPECT_GE(w->popTimer, 3.f);
    EXPECT_LE(w->popTimer, 20.f);
    // The new timer is at least 3 s, so no second bubble can come up within these 2.5 s and be
    // taken for the first.
    frames(150);  // 2.5 s
    EXPECT_EQ(w->getChildrenCount(), 1u) << "the bubble went after 2.4 s";
}

}  // namespace
