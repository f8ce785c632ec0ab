// The runner and the big walker: what each does differently from the
// walker (sway, bubbles, walk cycle, bar, hit box, push-back, sound, coins,
// death art), and the style check that every family's create makes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FamilyFixture.h"
#include "battle/BattleRunningData.h"
#include "engine/AnimationCache.h"

namespace {

using engine::Vec2;
// The rate checks multiply by this step, so it has to match the time that frame() advances when
// called without an argument.
constexpr float kFrame = 1.f / 60;

// Adds two shorthands to the fixture: the shared battle data, which keeps its values from one case
// to the next, and the name of the frame a sprite shows.
class Family : public enemy_test::FamilyFixture {
protected:
    BattleRunningData& run = BattleRunningData::data;
    // Gives an empty string for a sprite without a frame, so the prefix checks fail with a message
    // instead of dereferencing null.
    static std::string frameOf(engine::Sprite* s) { return s->getSpriteFrame() ? s->getSpriteFrame()->getName() : ""; }
};

// Reads the sway from the body's rotation alone. A start inside four degrees first swings to the
// positive side at 40 a second; a start beyond them, 6 or -6, turns back at 80 at once.
TEST_F(Family, ARunnerSwaysWithinFourDegreesAtEightyAfterItsFirstSwingAtForty) {
    const struct {
        float start;
        float firstRate;  // degrees per second of the first swing
    } cases[] = {{0, 40}, {3.5f, 40}, {-3.5f, 40}, {6, -80}, {-6, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        NpcRunner* r = runner(320, 1000);
        ASSERT_NE(r, nullptr);
        // Far longer than the 301 steps of a case, about five seconds, so no bubble comes in
        // between.
        r->popTimer = 1000;
        r->bodySprite->setRotation(c.start);
        frame();
        // One step at 40 degrees a second is 0.667 degrees, so from 3.5 the runner lands on 4.167
        // and has to turn next.
        EXPECT_NEAR(r->bodySprite->getRotation() - c.start, c.firstRate * kFrame, 1e-3f);
        // Past the first turn every step moves 80 degrees a second.
        float last = r->bodySprite->getRotation();
        // Counts the steps taken at the fast rate, not the changes of direction.
        int turns = 0;
        for (int i = 0; i < 300; ++i) {
            frame();
            const float now = r->bodySprite->getRotation();
            // The turn comes only after a step has passed four degrees, so the limit allows one
            // fast step of overshoot: 4 + 80/60 = 5.333.
            EXPECT_LE(std::fabs(now), 4 + 80 * kFrame + 1e-3f);
            // 41 lies just above the slow rate: a step of 0.667 stays under the threshold and one
            // of 1.333 passes it. From the first fast step on every later one is checked, so a
            // fall back to 40 fails.
            if (turns > 0 || std::fabs(now - last) > 41 * kFrame) {
                EXPECT_NEAR(std::fabs(now - last), 80 * kFrame, 1e-3f) << "step " << i;
                ++turns;
            }
            last = now;
        }
        // The rate check inside the loop is conditional; this makes sure that it ran at all.
        EXPECT_GT(turns, 0);
        r->removeFromParent();
    }
}

// Runs each family's bubble timer out by hand. The first time checks the new child's place and
// picture, the next 400 times sample the interval drawn for the following bubble.
TEST_F(Family, BubblesComeFromTheirHeightAtTheirFamilysIntervals) {
    const struct {
        const char* kind;
        std::function<NpcWalker*()> make;
        float height, shortest, longest;
        const char* framePrefix;
    } cases[] = {
        {"runner", [this] { return runner(200, 1000); }, 72, 3, 20, "pop_monster_"},
        {"big walker", [this] { return big(200, 1000); }, 128, 3, 10, "pop_monster_"},
        {"civilian", [this] { return civilian(200, 1000); }, 88, 3, 10, "pop_civilian_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        NpcWalker* w = c.make();
        ASSERT_NE(w, nullptr);
        const size_t before = w->getChildrenCount();
        // Shorter than one step, so the next frame makes the bubble and draws a new interval.
        w->popTimer = 0.001f;
        frame();
        ASSERT_EQ(w->getChildrenCount(), before + 1);
        auto* pop = dynamic_cast<engine::Sprite*>(w->getChildren().back());
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->getPosition(), Vec2(w->getContentSize().width / 2, c.height));
        EXPECT_EQ(frameOf(pop).rfind(c.framePrefix, 0), 0u) << frameOf(pop);
        // Both start outside every interval in the table, so the first sample replaces them.
        float low = 100, high = 0;
        for (int i = 0; i < 400; ++i) {
            w->popTimer = 0.001f;
            frame();
            // After the step popTimer holds the fresh interval, not the 0.001 set above.
            low = std::min(low, w->popTimer);
            high = std::max(high, w->popTimer);
        }
        // The samples must reach within half a second of both ends. For the runner, low lies in
        // 2.9 to 3.5 and high in 19.5 to 20. If draws are even over those 17 seconds, 400 of them
        // miss one end about once in 150000 runs.
        EXPECT_GE(low, c.shortest - 0.1f);
        EXPECT_LT(low, c.shortest + 0.5f);
        EXPECT_LE(high, c.longest);
        EXPECT_GT(high, c.longest - 0.5f);
        w->removeFromParent();
    }
}

// Sets the step length by hand and counts steps between frame changes. At 1/60 the timer reads
// 16.7 ms, then 33.3, so the second step changes the frame; 0.032 only equals the limit and needs
// a second step; 0.011 needs three.
TEST_F(Family, ABigWalkerCyclesItsWalkFramesOnePerStepPastThirtyTwoMs) {
    const struct {
        int style;
        int frames;
        float dt;
        int stepsPerFrame;
    } cases[] = {{0, 16, kFrame, 2}, {1, 18, kFrame, 2}, {2, 18, 0.033f, 1}, {3, 24, kFrame, 2},
                 {4, 24, 0.032f, 2}, {3, 24, 0.011f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " dt " << c.dt);
        NpcTaller* b = big(320, 1000, c.style);
        ASSERT_NE(b, nullptr);
        b->popTimer = 1000;
        // The index names the frame to show next, so from 0 the first change shows the picture
        // ending in _0.png.
        b->frameIndex = 0;
        // The timer has to restart from zero at each change too. If it carried the 1.33 ms left
        // over at 1/60, then after 12 changes a single step would be enough and the pattern would
        // break.
        b->frameTimer = 0;
        const std::string stem = "big_" + std::to_string(c.style) + "_";
        std::vector<std::string> shown;
        // Two full cycles, so the wrap from the last frame to the first is covered.
        for (int i = 0; i < c.frames * c.stepsPerFrame * 2; ++i) {
            const std::string before = frameOf(b->bodySprite);
            frame(c.dt);
            const std::string now = frameOf(b->bodySprite);
            const bool due = (i + 1) % c.stepsPerFrame == 0;
            if (due) shown.push_back(now);
            else
                EXPECT_EQ(now, before) << "step " << i;
        }
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.frames * 2));
        // For style 0 with its 16 frames, change 16 has to show big_0_0.png again.
        for (size_t k = 0; k < shown.size(); ++k)
            EXPECT_EQ(shown[k], stem + std::to_string(k % static_cast<size_t>(c.frames)) + ".png");
        b->removeFromParent();
    }
}

TEST_F(Family, ABigWalkerStandsOnItsShadowWithItsBarAboveItsHead) {
    NpcTaller* b = big(320, 1000, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getSpriteFrame()->getName(), "shadow_size_1.png");
    EXPECT_EQ(b->bodySprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(b->bodySprite->getRotation(), 0.f) << "no tilt";
    // The body is anchored at its middle, so raising it by half its height puts its lower edge on
    // the shadow's centre.
    const float lift = enemy_test::kBigH / 2;
    EXPECT_EQ(b->bodySprite->getPosition(), Vec2(enemy_test::kBigShadowW / 2, enemy_test::kBigShadowH / 2 + lift))
        << "its feet on the shadow's centre";
    ASSERT_NE(b->hpBar, nullptr);
    EXPECT_EQ(b->hpBar->getParent(), b);
    EXPECT_EQ(b->hpBar->getLocalZOrder(), 3);
    // Twice lift + 8 is the body's height plus 16, so the bar sits 16 above the top of the body.
    EXPECT_EQ(b->hpBar->getPosition(),
              Vec2(enemy_test::kBigShadowW / 2, enemy_test::kBigShadowH / 2 + 2 * (lift + 8)));
    EXPECT_EQ(b->hpBar->getBar()->getScaleX(), 1.f);
    EXPECT_EQ(b->enemyId, 21023);
    EXPECT_EQ(b->score, 23u);
}

// The bar's scale is the share of health left: 30 off 100 gives 0.7. The 90 that follows is more
// than what remains, and the bar stops at 0 instead of going negative.
TEST_F(Family, ABigWalkersBarFallsByEachHitAndIsEmptyOnTheKillWithoutPushBack) {
    const struct {
        std::vector<float> hits;
        std::vector<float> bars;  // after each hit
    } cases[] = {{{25, 25, 25, 25}, {0.75f, 0.5f, 0.25f, 0}}, {{30, 90}, {0.7f, 0}}, {{10, 10}, {0.9f, 0.8f}}};
    for (const auto& c : cases) {
        NpcTaller* b = big(320, 900, 0, 100);
        ASSERT_NE(b, nullptr);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            b->getHits(c.hits[i], 1);
            EXPECT_NEAR(b->hpBar->getBar()->getScaleX(), c.bars[i], 1e-5f) << "hit " << i;
            EXPECT_EQ(b->getPositionY(), 900.f) << "never pushed back";
        }
        b->removeFromParent();
    }
}

// The box runs 28 to each side of the position and from 0 up to 80, edges included: (28, 80) hits,
// while 28.5 across, 80.5 up or half a unit below misses. The walker's smaller box is tried with
// the same offsets.
TEST_F(Family, TheBigWalkersBoxIsEightyTallAndFiftySixWide) {
    NpcTaller* b = big(300, 600);
    NpcWalker* w = walker(300, 300);
    ASSERT_NE(b, nullptr);
    frame();
    const struct {
        Vec2 offset;
        bool hitsBig, hitsWalker;
    } cases[] = {{{28, 80}, true, false},  {{-28, 80}, true, false}, {{0, 0}, true, true},  {{18, 64}, true, true},
                 {{28.5f, 40}, false, false}, {{0, 80.5f}, false, false}, {{0, -0.5f}, false, false}};
    NPC::RegistryLock lock;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(b->checkBullethit(Vec2(300, 600) + c.offset), c.hitsBig);
        // Each offset is added to the enemy's own position, and the two stand 300 apart, so
        // neither can answer for the other's point.
        EXPECT_EQ(w->checkBullethit(Vec2(300, 300) + c.offset), c.hitsWalker);
    }
}

TEST_F(Family, AKillSoundsAndPaysAsItsFamily) {
    const struct {
        const char* kind;
        std::function<NpcWalker*()> make;
        const char* sound;
        int coins;
        const char* stainStem;
        const char* deathStem;
    } cases[] = {
        {"walker", [this] { return walker(320, 700); }, "sfx_zombieD_normal", 1, "blood_size_2_", "dead_size_1_"},
        {"runner", [this] { return runner(320, 700); }, "sfx_zombieD_small", 1, "blood_size_2_", "dead_size_1_"},
        {"big walker", [this] { return big(320, 700); }, "sfx_zombieD_big", 3, "blood_size_1_", "dead_size_0_"},
        {"civilian", [this] { return civilian(320, 700, 0, 50, 0); }, "sfx_zombieD_normal", 1, "blood_size_2_",
         "dead_size_1_"},
        {"commander", [this] { return commander(320, 700, 0, false, false); }, "sfx_boss_dead", 20, "blood_size_2_",
         "dead_size_1_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        NpcWalker* w = c.make();
        ASSERT_NE(w, nullptr);
        frames(2);
        // Coins and sound counts run on through all cases, and the walker and the civilian share a
        // sound, so only the differences mean anything.
        const int coinsBefore = run.droppedCoins;
        const int soundBefore = effects(c.sound);
        // A kill is heard only while this is open, as the end of the test shows, so every case
        // opens it first.
        NPC::_ableToPlayEffect = true;
        w->getHits(100000, 1);
        frames(7);  // past the death delay
        EXPECT_EQ(effects(c.sound), soundBefore + 1);
        EXPECT_EQ(run.droppedCoins, coinsBefore + c.coins);
        engine::Sprite* stain = nullptr;
        // The stain is recognised by its z-order of -1 among the world's children. This works only
        // because each case clears the world when it ends.
        for (engine::Node* child : world->getChildren())
            if (child->getLocalZOrder() == -1) stain = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(stain, nullptr);
        EXPECT_EQ(frameOf(stain).rfind(c.stainStem, 0), 0u) << frameOf(stain);
        frames(3);
        EXPECT_EQ(frameOf(w->bodySprite).rfind(c.deathStem, 0), 0u) << frameOf(w->bodySprite);
        frames(80);  // the death animation ends the enemy; coins and stain go too
        world->removeAllChildren();
    }
    // The one big walker killed above left the count at 1. With the limit closed, neither the step
    // nor another kill may raise it.
    NPC::_ableToPlayEffect = false;
    frame();
    EXPECT_EQ(effects("sfx_zombieD_big"), 1) << "a closed sound limit plays nothing";
    NpcTaller* b = big(320, 700);
    b->getHits(100000, 1);
    frames(7);
    EXPECT_EQ(effects("sfx_zombieD_big"), 1);
}

TEST_F(Family, TheBigWalkersDeathIsCachedForTheTitans) {
    engine::Animation* death = engine::AnimationCache::getInstance()->getAnimation("zombie_dead_size_0");
    ASSERT_NE(death, nullptr);
    ASSERT_EQ(death->getFrames().size(), 16u);
    EXPECT_EQ(death->getFrames()[15]->getSpriteFrame()->getName(), "dead_size_0_15.png");
    EXPECT_FLOAT_EQ(death->getDelayPerUnit(), 0.04f);
    EXPECT_EQ(death->getLoops(), 1u);
    // Compares pointers: style 0 must hold the cached animation itself, not an equal copy.
    EXPECT_EQ(NpcTaller::allStyles[0]->deathAnim.get(), death);
}

// The kill empties the bar but leaves it in place; it goes once the death delay has passed. The
// pointer must be null by then, and the loop also checks that no bar is left among the children.
TEST_F(Family, TheBarGoesWithTheDeathShow) {
    NpcTaller* b = big(320, 700);
    b->getHits(100000, 1);
    EXPECT_NE(b->hpBar, nullptr) << "it shows the empty bar until the show";
    frames(7);
    EXPECT_EQ(b->hpBar, nullptr);
    for (engine::Node* child : b->getChildren()) EXPECT_EQ(dynamic_cast<NpcHPView*>(child), nullptr);
}

// Runner styles run from 0 to 5 and those of the other four from 0 to 4. Each case asks for one
// past the end, or -1, and expects null, one log line and no trace in the registry or the civilian
// list.
TEST_F(Family, AStyleOutsideItsClasssListIsRefusedBeforeAnythingRegisters) {
    const struct {
        const char* kind;
        std::function<NPC*()> make;
    } cases[] = {
        {"runner", [] { return NpcRunner::create(6, 10, 5, 10); }},
        {"big walker", [] { return NpcTaller::create(5, 10, 5, 10); }},
        {"civilian", [] { return NpcCivilian::create(5, 10, 5, 10); }},
        {"commander", [] { return NpcCommander::create(5, true, true, 10, 10, 5, 10, 0); }},
        {"soldier", [] { return NpcSoldier::create(5, 10, 0); }},
        {"negative", [] { return NpcRunner::create(-1, 10, 5, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        const int left = run.enemiesLeft;
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(registered(), 0u);
        EXPECT_FALSE(NpcCivilian::haveLivingNpc());
        // Runs a step before comparing enemiesLeft, so a countdown that came only with the next
        // update would show as well.
        frame();
        EXPECT_EQ(run.enemiesLeft, left) << "nothing counted down";
    }
    // The last style of each list is a style.
    for (NPC* npc : std::vector<NPC*>{NpcRunner::create(5, 10, 5, 0), NpcTaller::create(4, 10, 5, 0),
                                      NpcCivilian::create(4, 10, 5, 0), NpcSoldier::create(4, 10, 0),
                                      NpcCommander::create(4, false, false, 0, 10, 5, 0, 0)})
        EXPECT_NE(npc, nullptr);
}

}  // namespace
