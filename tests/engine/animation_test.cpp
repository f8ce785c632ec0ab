/*
 * Checks how a sprite plays frame animations: which picture shows on each engine frame, what
 * remains at the end or after a stop, and how animations are cached by name. The fixture makes
 * four small frames without a texture plus an original one, and shownOver turns the playing into a
 * string with one letter per engine frame to compare. One frame of 0.05 s covers 3 engine frames.
 * The animation cache is shared by the whole process, so it is destroyed before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimationTest : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AnimationCache::destroyInstance();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0.f);
        ASSERT_TRUE(scene->isRunning());
        for (int i = 0; i < 4; ++i) {
            // The tests look only at which frame object is shown and at its name, so no texture is
            // needed. The vector holds a reference to keep the frames alive for the whole test.
            RefPtr<SpriteFrame> f(SpriteFrame::create(nullptr, Rect(i * 10.f, 0.f, 10.f, 10.f)));
            f->setName("f" + std::to_string(i));
            art.push_back(f);
        }
        original = SpriteFrame::create(nullptr, Rect(0.f, 50.f, 8.f, 8.f));
        original->setName("original");
        sprite = Sprite::createWithSpriteFrame(original.get());
        scene->addChild(sprite);
    }
    void TearDown() override {
        // Goes before the base class, so that cached animations let go of their frames while the
        // engine is still set up.
        AnimationCache::destroyInstance();
        EngineFixture::TearDown();
    }
    // Gives plain pointers that stay valid through art; n must not exceed its four entries.
    std::vector<SpriteFrame*> first(size_t n) const {
        std::vector<SpriteFrame*> out;
        for (size_t i = 0; i < n; ++i) out.push_back(art[i].get());
        return out;
    }
    // The names of the frames shown on each of the next n frames.
    std::string shownOver(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            step(1);
            SpriteFrame* f = sprite->getSpriteFrame();
            // The original is recognised by its pointer and becomes 'o'. The others drop their
            // leading \"f\", so \"f2\" adds a single '2' and the string stays one letter per
            // frame.
            out += f == original.get() ? "o" : f->getName().substr(1);
        }
        return out;
    }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    std::vector<RefPtr<SpriteFrame>> art;
    RefPtr<SpriteFrame> original;
};

// A picture changes on the engine frame that reaches its time. With 0.1 s the first one shows on
// frames 1 to 5 and the second from frame 6, hence five zeros and then six ones. Without a restore
// the last picture stays after the end.
TEST_F(AnimationTest, EachFrameShowsAtItsTime) {
    struct Case {
        const char* name;
        std::function<Animation*(const std::vector<SpriteFrame*>&)> make;
        size_t frameCount;
        bool restore;
        std::string shown;  // one letter per engine frame, 1/60 s each
    } cases[] = {
        {"three frames of 0.1 s", [](auto f) { return Animation::createWithSpriteFrames(f, 0.1f); }, 3, false,
         "00000111111222222222"},
        {"two loops", [](auto f) { return Animation::createWithSpriteFrames(f, 0.05f, 2); }, 2, false,
         "00111000111111"},
        {"restored at the end", [](auto f) { return Animation::createWithSpriteFrames(f, 0.05f); }, 2, true,
         "00111ooo"},
        {"delay units",
         [](auto f) {
             // Each frame lasts its units times the unit length: 2 times 0.05 s gives 0.1 s, then
             // 1 times 0.05 s.
             return Animation::create({AnimationFrame::create(f[0], 2.f), AnimationFrame::create(f[1], 1.f)}, 0.05f);
         },
         2, false, "00000111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without restore leaves its last picture on the sprite, so the start picture is
        // set again each time.
        sprite->setSpriteFrame(original.get());
        Animation* animation = c.make(first(c.frameCount));
        ASSERT_NE(animation, nullptr);
        animation->setRestoreOriginalFrame(c.restore);
        sprite->runAction(Animate::create(animation));
        EXPECT_EQ(shownOver(static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimationTest, StoppedEarlyTheOriginalFrameComesBack) {
    Animation* animation = Animation::createWithSpriteFrames(first(3), 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    // A round is 18 engine frames. On frame 18 the next round begins within the same step, so its
    // first picture shows and the original does not flash up between rounds.
    EXPECT_EQ(shownOver(40), "0000011111122222200000011111122222200000");
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getSpriteFrame(), original.get());
}

TEST_F(AnimationTest, RestoreUsesTheFrameTheSpriteHadWhenTheRunStarted) {
    Animation* animation = Animation::createWithSpriteFrames(first(2), 0.05f);
    animation->setRestoreOriginalFrame(true);
    // Only clones of this one are run, and it has to survive the steps in between, so the test
    // holds a reference. Each clone notes the sprite's picture when it starts, so the second
    // returns to the picture set meanwhile.
    RefPtr<Animate> animate(Animate::create(animation));
    sprite->runAction(animate->clone());
    step(10);
    EXPECT_EQ(sprite->getSpriteFrame(), original.get());
    sprite->setSpriteFrame(art[3].get());
    sprite->runAction(animate->clone());
    step(10);
    EXPECT_EQ(sprite->getSpriteFrame(), art[3].get());
}

TEST_F(AnimationTest, TheNextStepOfASequenceSeesTheRestoredFrame) {
    Animation* animation = Animation::createWithSpriteFrames(first(2), 0.05f);
    animation->setRestoreOriginalFrame(true);
    SpriteFrame* seen = nullptr;
    sprite->runAction(Sequence::create(Animate::create(animation), CallFuncN::create([&](Node* n) {
                                           seen = static_cast<Sprite*>(n)->getSpriteFrame();
                                       }),
                                       nullptr));
    // The animation ends on frame 6 and the call follows in that same step, so the restore must
    // come before the next part of the sequence starts.
    step(6);
    EXPECT_EQ(seen, original.get());
}

TEST_F(AnimationTest, AnEndlessLoopCountKeepsItsFramesInStep) {
    Animation* animation = Animation::createWithSpriteFrames(first(2), 0.05f, 0xffffffffu);
    sprite->runAction(Animate::create(animation));
    // That is 36000 engine frames, exactly 6000 loops of 6, so the pattern must start from its
    // beginning as on the first frame. Any drift would shift the string below.
    step(60 * 600);  // ten minutes
    EXPECT_EQ(shownOver(12), "001110001110");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimationTest, ReverseShowsTheFramesBackwards) {
    auto* animate = Animate::create(Animation::createWithSpriteFrames(first(3), 0.05f));
    sprite->runAction(animate->reverse());
    // Played backwards at the same pace; the first picture, now last, is reached on frame 6 and
    // stays after the end on frame 9.
    EXPECT_EQ(shownOver(9), "221110000");
}

TEST_F(AnimationTest, OnANodeThatIsNoSpriteItOnlyTakesItsTime) {
    holdline_test::LogCapture log;
    Node* plain = Node::create();
    scene->addChild(plain);
    int calls = 0;
    plain->runAction(Sequence::create(Animate::create(Animation::createWithSpriteFrames(first(2), 0.05f)),
                                      CallFunc::create([&] { ++calls; }), nullptr));
    step(6);
    EXPECT_EQ(calls, 1);
    // The wrong kind of node is reported once and not on each frame, and the sequence still moves
    // on at its proper time.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AnimationTest, BadAnimationsAreRefused) {
    holdline_test::LogCapture log;
    EXPECT_EQ(Animation::createWithSpriteFrames({art[0].get(), nullptr}, 0.1f), nullptr);
    EXPECT_EQ(Animation::createWithSpriteFrames(first(2), -0.1f), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // Exactly one line for each of the three refusals: a null frame, a negative delay and a
    // missing animation.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(AnimationTest, CacheHoldsAnimationsByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* walk = Animation::createWithSpriteFrames(first(2), 0.033f, 15);
    cache->addAnimation(walk, "walk");
    Director::getInstance()->mainLoop(0.f);  // the release pool lets go of its reference
    // With the pool's reference gone, the one held by the cache is what keeps the animation alive.
    ASSERT_EQ(cache->getAnimation("walk"), walk);
    EXPECT_EQ(walk->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(Animate::create(walk)->getDuration(), 0.033f * 2 * 15);

    Animation* run = Animation::createWithSpriteFrames(first(3), 0.05f);
    // The same name replaces the earlier entry. The cache then lets go of the first animation, so
    // walk must not be used from here on.
    cache->addAnimation(run, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), run);
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);

    cache->addAnimation(Animation::createWithSpriteFrames(first(1), 0.1f), "idle");
    AnimationCache::destroyInstance();
    // After the destruction, getInstance makes a new and empty cache.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("idle"), nullptr);
}

}  // namespace
