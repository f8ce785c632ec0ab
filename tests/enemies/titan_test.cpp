// The titan: its walk frames, hurt tint and bar, its box, its death show
// (burst, stain and coins placed by its look and mirror) and its arrival;
// and the style check of every titan-family create.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TitanFixture.h"
#include "support/TitanWorld.h"

namespace {

using engine::Vec2;
// Follows a titan from its walk through hits to one of its two ends, in stepped frames of known
// length. Killed, it waits 0.1 s, plays its dying frames, then bursts with a stain and coins;
// arriving at the bottom, it costs its damage and goes without score, coins or stain. The body is
// a child of the shadow node, so body positions are in the shadow's space while stains are in the
// world's. The last two tests cover the shared style lists: an index outside them must fail, and a
// reload must not change a titan that is already dying.
constexpr float kFrame = 1.f / 60;

class Titans : public enemy_test::TitanFixture {
protected:
    // Frames until the titan's body is its burst (the dying frames are over).
    int untilBurst(NpcTitan* t) {
        // The body is drawn at order 2 while the titan lives and drops to 0 when the burst starts,
        // so the order marks that moment. The wait gives up after 200 frames.
        return framesUntil([t] { return t->bodySprite->getLocalZOrder() == 0; }, 200);
    }
};

TEST_F(Titans, EachStyleWalksThroughItsOwnFramesOnePerStepPastThirtyTwoMs) {
    const struct {
        int style;
        int frames;
        float dt;
        // A change needs the timer to be past 32 ms, not at it: 3 steps of 11 ms make 33, while 2
        // steps of 16 ms make exactly 32 and need a third. The 16 ms left over are dropped, since
        // carrying them would make every later change come after two steps.
        int stepsPerFrame;
    } cases[] = {{0, 18, kFrame, 2}, {1, 16, kFrame, 2}, {2, 16, 0.033f, 1},
                 {3, 18, 0.011f, 3}, {4, 24, 0.016f, 3}, {4, 24, 0.032f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " dt " << c.dt);
        NpcTitan* t = titan(320, 1000, c.style);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->style->moveFrames.size(), static_cast<size_t>(c.frames));
        const std::string stem = "boss_big_" + std::to_string(c.style) + "_move_";
        EXPECT_EQ(frameOf(t->bodySprite), stem + "0.png");
        std::vector<std::string> shown;
        // Two full rounds, so the wrap from the last frame to the first is seen as well.
        for (int i = 0; i < c.frames * c.stepsPerFrame * 2; ++i) {
            const std::string before = frameOf(t->bodySprite);
            frame(c.dt);
            if ((i + 1) % c.stepsPerFrame == 0)
                shown.push_back(frameOf(t->bodySprite));
            else
                EXPECT_EQ(frameOf(t->bodySprite), before) << "step " << i;
        }
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.frames * 2));
        // The first change shows frame 0 again although the body starts on it, so shown[k] is
        // frame k. With 16 frames, k = 16 is back at 0.
        for (size_t k = 0; k < shown.size(); ++k)
            EXPECT_EQ(shown[k], stem + std::to_string(k % static_cast<size_t>(c.frames)) + ".png");
        t->removeFromParent();
    }
}

TEST_F(Titans, StandsOnItsShadowWithItsBarAboveItsHead) {
    NpcTitan* t = titan(320, 1000, 2, 100, 40, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(frameOf(t), "shadow_size_0.png");
    // With the body 118 high the lift is 59, so the bar sits at 2 * (59 + 8) = 134 above the
    // shadow's centre, 16 over the head.
    const float lift = holdline_test::kTitanH / 2;
    const Vec2 base(holdline_test::kTitanShadowW / 2, holdline_test::kTitanShadowH / 2);
    EXPECT_EQ(t->bodySprite->getPosition(), base + Vec2(0, lift));
    EXPECT_EQ(t->bodySprite->getLocalZOrder(), 2);
    ASSERT_NE(t->hpBar, nullptr);
    EXPECT_EQ(t->hpBar->getLocalZOrder(), 3);
    EXPECT_EQ(t->hpBar->getPosition(), base + Vec2(0, 2 * (lift + 8)));
    EXPECT_EQ(t->coinCount, 10u);
    EXPECT_EQ(t->enemyId, 41032);
    EXPECT_EQ(t->score, 32u);
    EXPECT_EQ(t->hurtBack, 0.f);
    EXPECT_EQ(t->deadSoundIndex, 3);
}

TEST_F(Titans, AHitTintsTheBodyRedUntilTheNextFrameChangeAndTheBarFollowsTheHitPoints) {
    const struct {
        std::vector<float> hits;
        std::vector<float> bars;
    } cases[] = {{{25, 25, 25}, {0.75f, 0.5f, 0.25f}}, {{10, 80}, {0.9f, 0.1f}}};
    for (const auto& c : cases) {
        NpcTitan* t = titan(320, 900, 0, 100);
        ASSERT_NE(t, nullptr);
        // Two steps make a frame change and the third leaves about 17 ms on the timer, so a timer
        // of 0 after the first hit can only come from the hit.
        frames(3);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            SCOPED_TRACE(i);
            t->getHits(c.hits[i], 1);
            // The bar's scale is the share of hit points left: after hits of 10 and 80 out of 100
            // it is 0.1.
            EXPECT_NEAR(t->hpBar->getBar()->getScaleX(), c.bars[i], 1e-5f);
            EXPECT_EQ(t->bodySprite->getColor(), engine::Color3B(255, 0, 0));
            EXPECT_EQ(t->frameTimer, 0.f) << "the frame change waits from the hit on";
            frame();  // 17 ms: no frame change yet
            EXPECT_EQ(t->bodySprite->getColor(), engine::Color3B(255, 0, 0));
            frame();  // 33 ms: the next frame, white again
            EXPECT_EQ(t->bodySprite->getColor(), engine::Color3B(255, 255, 255));
            EXPECT_EQ(t->getPositionY(), 900.f) << "never pushed back";
        }
        t->removeFromParent();
    }
}

TEST_F(Titans, TheBoxIsSeventyTwoWideAndOneHundredEighteenTall) {
    NpcTitan* t = titan(300, 600);
    ASSERT_NE(t, nullptr);
    frame();
    // Offsets start at the shadow's centre, where the feet are. The box reaches 36 to each side
    // and from 0 to 118 up, edges included, so one more unit, or half a unit below the feet,
    // misses.
    const struct {
        Vec2 offset;
        bool hit;
    } cases[] = {{{36, 118}, true},  {{-36, 118}, true}, {{0, 0}, true},       {{0, 119}, false},
                 {{37, 50}, false},  {{-37, 50}, false}, {{0, -0.5f}, false}};
    NPC::RegistryLock lock;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(t->checkBullethit(Vec2(300, 600) + c.offset), c.hit);
    }
}

TEST_F(Titans, TheBurstAndTheStainShiftByTheLookAndTheMirrorAndTheCoinsComeWithTheBurst) {
    const struct {
        int style;
        bool mirrored;
        // How far burst and stain move sideways for this look. Mirroring the body turns the sign,
        // and styles 1 and 3 do not move at all.
        float shift;
    } cases[] = {{0, false, 94}, {0, true, -94}, {1, false, 0}, {1, true, 0}, {2, false, -48},
                 {2, true, 48},  {3, true, 0},   {4, false, -84}, {4, true, 84}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.mirrored ? " mirrored" : ""));
        NpcTitan* t = titan(300, 700, c.style);
        ASSERT_NE(t, nullptr);
        // The mirror is set by hand after creation so that each row gets the side it names.
        t->bodySprite->setFlippedX(c.mirrored);
        const int coins = run.droppedCoins;
        NPC::_ableToPlayEffect = true;
        EXPECT_EQ(t->getHits(1000, 1), 1000);
        // Seven frames are about 117 ms.
        frames(7);  // past the 0.1 s delay: the dying frames play
        EXPECT_EQ(effects("sfx_boss_dead"), 1) << "the family's death sound";
        EXPECT_EQ(t->hpBar, nullptr) << "the bar goes with the show";
        EXPECT_EQ(frameOf(t->bodySprite).rfind("boss_big_" + std::to_string(c.style) + "_die_", 0), 0u);
        int shown = 0;
        // Steps by hand instead of calling untilBurst, so the coins can be checked on each frame
        // before the burst.
        while (t->bodySprite->getLocalZOrder() != 0 && shown < 200) {
            EXPECT_EQ(run.droppedCoins, coins) << "no coins before the burst";
            frame();
            ++shown;
        }
        ASSERT_EQ(t->bodySprite->getLocalZOrder(), 0);
        EXPECT_EQ(run.droppedCoins, coins + 10);
        const BossStyle& s = *t->style;
        // The same shift is used in two spaces: here from the body's place on the shadow, below
        // from the titan's place in the world. Style 0 unmirrored puts the stain at 300 + 94 =
        // 394, mirrored at 206.
        EXPECT_EQ(t->bodySprite->getPosition(), Vec2(s.bodyX + c.shift, s.bodyY + 80));
        EXPECT_EQ(t->bodySprite->getColor(), t->bloodColor);
        const std::vector<engine::Sprite*> found = stains();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getPosition(), Vec2(300 + c.shift, 700));
        EXPECT_EQ(found[0]->getColor(), t->bloodColor);
        EXPECT_EQ(frameOf(found[0]).rfind("blood_size_0_", 0), 0u) << frameOf(found[0]);
        // The burst's own picture is first looked for one frame after the body has been moved and
        // tinted.
        frame();
        EXPECT_EQ(frameOf(t->bodySprite).rfind("dead_size_0_", 0), 0u) << "the big walker's burst";
        frames(60);
        EXPECT_EQ(count<NpcTitan>(), 0u) << "the burst ends the titan";
        world->removeAllChildren();
        // The sound count and the stain left in the world would both carry over and break the
        // counts of one in the next row.
        engine::AudioEngine::getInstance()->reset();
        NPC::_ableToPlayEffect = false;
    }
}

TEST_F(Titans, TheThirdStainIsTheSecondOnceMore) {
    for (const auto& s : NpcTitan::allStyles) {
        ASSERT_TRUE(s->bloodFrames[1]);
        // Compares pointers, so it must be the same frame object and not merely an equal picture.
        EXPECT_EQ(s->bloodFrames[2].get(), s->bloodFrames[1].get());
        EXPECT_EQ(s->bloodFrames[0]->getName(), "blood_size_0_0.png");
        EXPECT_EQ(s->bloodFrames[1]->getName(), "blood_size_0_1.png");
    }
}

TEST_F(Titans, BelowOneHundredEightyItGathersSpeedAndBelowMinusOneHundredFortyItTakesItsDamageOnce) {
    NpcTitan* t = titan(320, 200, 0, 100, 40, 60);
    ASSERT_NE(t, nullptr);
    const int score = run.score;
    const int coins = run.droppedCoins;
    const int left = run.enemiesLeft;
    // Above 180 the wave's speed stays.
    while (t->getPositionY() > 181) {
        frame();
        EXPECT_EQ(t->moveSpeed, 60.f);
    }
    frame();
    frame();
    ASSERT_LT(t->getPositionY(), 180);
    EXPECT_GT(t->moveSpeed, 60.f);
    {
        const float speed = t->moveSpeed;
        frame();
        // The growth compounds, as each step multiplies the speed of the step before: 60, 61.8,
        // 63.65 and so on.
        EXPECT_FLOAT_EQ(t->moveSpeed, speed * 1.03f) << "3 % a step";
    }
    framesUntil([t] { return !t->isActive; }, 2000);
    ASSERT_FALSE(t->isActive);
    EXPECT_LT(t->getPositionY(), -140);
    // 100 - 40 = 60, taken on the arrival itself and checked again after the node has gone.
    EXPECT_EQ(run.hp, 60.f);
    EXPECT_EQ(run.enemiesLeft, left - 1);
    // It is out of the registry at once, though the node stays in the world for another 0.1 s.
    EXPECT_EQ(registered(), 0u);
    frames(3);  // 50 ms: still there, standing
    EXPECT_EQ(count<NpcTitan>(), 1u);
    // Read now because the titan is removed during the next five frames and the pointer must not
    // be used after that.
    const float stopped = t->getPositionY();
    frames(5);
    EXPECT_EQ(count<NpcTitan>(), 0u) << "gone 0.1 s after the arrival";
    EXPECT_LT(stopped, -140);
    EXPECT_EQ(run.hp, 60.f) << "once";
    EXPECT_EQ(run.score, score);
    EXPECT_EQ(run.droppedCoins, coins);
    EXPECT_TRUE(stains().empty());
}

TEST_F(Titans, AStyleOutsideItsClasssListFailsBeforeAnythingRegisters) {
    const struct {
        const char* kind;
        // Wraps creates with different arguments and classes behind one call. Apart from -1, each
        // uses the first index past the end of its list.
        std::function<NPC*()> make;
    } cases[] = {
        {"titan 5", [] { return NpcTitan::create(5, 100, 40, 20); }},
        {"titan -1", [] { return NpcTitan::create(-1, 100, 40, 20); }},
        {"shield bearer 2", [] { return NpcDefenser::create(2, 100, 40, 20, 600, 1000, 1000, 500, 500); }},
        {"shadow copier 2", [] { return NpcStander::create(2, 100, 20, 40, 600, 1000, 1000, 3); }},
        {"thrower 4", [] { return NpcThrower::create(4, 100, 40, 20, 0, 1000, 1000, 20, 100); }},
        {"item 4", [] { return ThrowerItem::create(4, 20, 5, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        const int left = run.enemiesLeft;
        EXPECT_EQ(c.make(), nullptr);
        // A frame runs before the counts are read, so an enemy that registered late would show up
        // too.
        frame();
        EXPECT_EQ(registered(), 0u);
        EXPECT_EQ(run.enemiesLeft, left);
        // Exactly one line, so a refused style is reported once and nothing else complains.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("style"), std::string::npos) << log.lines[0];
    }
}

TEST_F(Titans, ADyingTitanKeepsItsLookWhenTheNextLoadRebuildsTheList) {
    NpcTitan* t = titan(300, 700, 4);
    ASSERT_NE(t, nullptr);
    // A plain pointer is enough here, because the titan's own reference keeps the look alive.
    const BossStyle* look = t->style.get();
    const bool mirrored = t->bodySprite->isFlippedX();
    t->getHits(1000, 1);
    frames(8);
    // Runs while the dying frames play, before the burst reads its shift and place from the look.
    preloadTitans();  // a restart's battle load
    // The old look is still held, so its address cannot be reused and a different pointer proves
    // that the list was rebuilt.
    EXPECT_NE(NpcTitan::allStyles[4].get(), look);
    EXPECT_EQ(t->style.get(), look);
    untilBurst(t);
    // The side was drawn at creation and is read above, so the expected shift of style 4 takes its
    // sign from it.
    EXPECT_EQ(t->bodySprite->getPosition().x, look->bodyX + (mirrored ? 84.f : -84.f));
    frames(60);
    EXPECT_EQ(count<NpcTitan>(), 0u);
}

}  // namespace
