// The loading overlay and the scene curtain in stepped time: when the
// screen darkens, when the roller shows, when touches are blocked, when the
// follow-up runs, and what a later call cancels.

#include <gtest/gtest.h>

#include <functional>

#include "engine/EventDispatcher.h"
#include "ui/LoadingMask.h"
#include "ui/ToolkitFixture.h"

using engine::Vec2;

namespace {

// Places the mask above a touch floor and measures time in frames since the last mark, so a test
// can state its moments as seconds after a call. The mask calls under test are mostly static and
// reach the mask made here.
class LoadingMaskTest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        frame("game_loading_roller.png", 96.f, 96.f);
        frame("game_loading_top.png", 480.f, 528.f);
        frame("game_loading_bottom.png", 480.f, 528.f);
        addFloor();
        mask = LoadingMask::create();
        ASSERT_NE(mask, nullptr);
        scene->addChild(mask, 12);
    }

    // Steps to `seconds` after the last mark.
    void until(float seconds) {
        // Converts the whole time since the mark, not each piece, so rounding does not add up:
        // going from 0.28 to 0.4 steps framesFor(0.4) - framesFor(0.28). The time asked for must
        // not lie before the frames already counted.
        int target = framesFor(seconds);
        step(target - elapsed);
        elapsed = target;
    }
    void mark() { elapsed = 0; }
    // Whether a tap now reaches the scene below the mask.
    bool touchesPass() {
        // Compares the floor count around one tap with its own touch id. The tap costs one frame,
        // which is added to elapsed so that a following until still stops at the right moment.
        int before = floorTouches;
        touch(Phase::Began, 320.f, 568.f, 7);
        touch(Phase::Ended, 320.f, 568.f, 7);
        step(1);
        ++elapsed;
        return floorTouches > before;
    }

    LoadingMask* mask = nullptr;
    int elapsed = 0;
};

TEST_F(LoadingMaskTest, StartsHiddenWithTheHalvesOpenAndLetsTouchesThrough) {
    EXPECT_FALSE(mask->isVisible());
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_FALSE(mask->getRoller()->isVisible());
    // The pictures are scaled to the screen: 480 x 1.3334 gives 640 wide, and half of 528 x 1.3334
    // is 352. Open, the centre of the top half lies that far above the edge at 1136; closed, that
    // far below it.
    EXPECT_EQ(mask->getTopHalf()->getPosition(), Vec2(320.f, 1136.f + 352.f));
    EXPECT_EQ(mask->getBottomHalf()->getPosition(), Vec2(320.f, -332.f));
    EXPECT_FLOAT_EQ(mask->getTopHalf()->getScale(), 1.3334f);
    EXPECT_TRUE(touchesPass());
}

TEST_F(LoadingMaskTest, AShortRequestBlocksButNeverDarkens) {
    LoadingMask::popLoading();
    mark();
    // Touches are blocked from the first frame of a request, well before anything is visible.
    EXPECT_FALSE(touchesPass());
    until(0.2f);
    LoadingMask::hideLoading();
    mark();
    // Checks each frame for half a second, since a darkening that was only postponed could show
    // for a moment and be gone at the end.
    for (int f = 0; f < framesFor(0.5f); ++f) {
        step(1);
        ++elapsed;
        ASSERT_EQ(mask->getOpacity(), 0) << "frame " << elapsed;
        ASSERT_FALSE(mask->getRoller()->isVisible()) << "frame " << elapsed;
        // The block outlasts hideLoading by a short while; the tap after the loop shows that it
        // does end.
        if (elapsed == framesFor(0.1f)) {
            EXPECT_TRUE(mask->isBlockingTouches()) << "blocked during the fade";
        }
    }
    EXPECT_TRUE(touchesPass());
    EXPECT_FALSE(mask->isVisible());
}

// Three moments pin the fade: nothing at 0.28 s, something between at 0.4 s, and the full 128
// together with the roller at 0.52 s.
TEST_F(LoadingMaskTest, ALongRequestDarkensAt0_5sAndShowsTheTurningRoller) {
    LoadingMask::popLoading();
    mark();
    until(0.28f);
    EXPECT_EQ(mask->getOpacity(), 0);
    until(0.4f);
    EXPECT_GT(mask->getOpacity(), 0);
    EXPECT_LT(mask->getOpacity(), 128);
    EXPECT_FALSE(mask->getRoller()->isVisible());
    until(0.52f);
    EXPECT_EQ(mask->getOpacity(), 128);
    EXPECT_TRUE(mask->getRoller()->isVisible());
    float angle = mask->getRoller()->getRotation();
    until(1.02f);
    // From 0.52 to 1.02 s is half a second, so 90 degrees means 180 per second. The tolerance of
    // one degree allows for the frame rounding.
    EXPECT_NEAR(mask->getRoller()->getRotation() - angle, 90.f, 1.f) << "half a turn per second";
    EXPECT_FALSE(touchesPass());

    LoadingMask::hideLoading();
    // The roller goes at once, while the darkness gets up to 0.25 s to fade.
    EXPECT_FALSE(mask->getRoller()->isVisible());
    mark();
    until(0.25f);
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_TRUE(touchesPass());
}

TEST_F(LoadingMaskTest, HideWithoutPopLeavesTouchesFree) {
    LoadingMask::hideLoading();
    step(framesFor(0.3f));
    EXPECT_FALSE(mask->isVisible());
    EXPECT_TRUE(touchesPass());
}

// The follow-up runs once, between 0.38 and 0.42 s after the call, whatever loading state came
// before. At 0.22 s the halves have already met, so it runs behind a closed curtain.
TEST_F(LoadingMaskTest, CloseRunsTheFollowUpOnceWhenBlackAndKeepsBlocking) {
    struct Case {
        const char* what;
        float loadingFor;  // < 0: no loading before
        bool rollerShown;
    };
    const Case cases[] = {{"from rest", -1.f, false}, {"during the loading delay", 0.1f, false},
                          {"after the roller showed", 0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        // These frames are stepped directly and not counted, which is why mark follows the close
        // and not the pop.
        if (c.loadingFor >= 0.f) {
            LoadingMask::popLoading();
            step(framesFor(c.loadingFor));
        }
        LoadingMask::closeMask([&] { ++runs; });
        mark();
        until(0.22f);
        EXPECT_EQ(mask->getTopHalf()->getPosition(), Vec2(320.f, 1136.f - 352.f));
        EXPECT_EQ(mask->getBottomHalf()->getPosition(), Vec2(320.f, 332.f));
        until(0.38f);
        EXPECT_EQ(runs, 0);
        until(0.42f);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(mask->getOpacity(), 255);
        EXPECT_EQ(mask->getRoller()->isVisible(), c.rollerShown);
        // Long enough for a loading fade started earlier to have set the opacity to 128, had
        // closing not dropped it.
        until(1.5f);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(mask->getOpacity(), 255) << "the dropped loading steps do not come back";
        EXPECT_FALSE(touchesPass());
        // The cases share one mask, so each has to leave it open and clear for the next.
        mask->openUp();
        step(framesFor(0.5f));
    }
}

// The reverse of closing: the halves part first, by 0.22 s, and the black is gone by 0.42 s.
// Touches stay blocked in between.
TEST_F(LoadingMaskTest, OpenStartsBlackAndClosedAndIsClearAndTouchable0_4sLater) {
    LoadingMask::openMask();
    mark();
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->getOpacity(), 255);
    EXPECT_EQ(mask->getTopHalf()->getPosition(), Vec2(320.f, 1136.f - 352.f));
    EXPECT_EQ(mask->getBottomHalf()->getPosition(), Vec2(320.f, 332.f));
    EXPECT_FALSE(touchesPass());
    until(0.22f);
    EXPECT_EQ(mask->getTopHalf()->getPosition(), Vec2(320.f, 1136.f + 352.f));
    EXPECT_EQ(mask->getBottomHalf()->getPosition(), Vec2(320.f, -332.f));
    until(0.42f);
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_TRUE(touchesPass());
}

TEST_F(LoadingMaskTest, ALaterCallStopsThePendingFollowUp) {
    struct Case {
        const char* what;
        // A std::function and not a plain pointer, because the first entry captures the counter of
        // the second follow-up.
        std::function<void()> second;
        int firstRuns, secondRuns;
    };
    int second = 0;
    const Case cases[] = {
        {"close again", [&] { LoadingMask::closeMask([&] { ++second; }); }, 0, 1},
        {"hide loading", [] { LoadingMask::hideLoading(); }, 0, 0},
        {"pop loading", [] { LoadingMask::popLoading(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int first = 0;
        second = 0;
        LoadingMask::closeMask([&] { ++first; });
        // 0.2 s is about half way to the follow-up, which would run at about 0.4 s, so the second
        // call arrives while it is still pending.
        step(framesFor(0.2f));
        c.second();
        // One second covers the full closing of the second call, so its own follow-up has had time
        // to run.
        step(framesFor(1.f));
        EXPECT_EQ(first, c.firstRuns);
        EXPECT_EQ(second, c.secondRuns);
        mask->openUp();
        step(framesFor(0.5f));
    }
}

TEST_F(LoadingMaskTest, TheNewestMaskOnStageIsTheOneTheCallsReach) {
    // The new mask gets its own layer so that it can leave the stage separately from the old one.
    engine::Node* nextLayer = engine::Node::create();
    scene->addChild(nextLayer);
    LoadingMask* next = LoadingMask::create();
    nextLayer->addChild(next, 12);
    EXPECT_EQ(LoadingMask::getInstance(), next);

    mask->removeFromParent();  // the old scene's mask leaves after the new one came
    EXPECT_EQ(LoadingMask::getInstance(), next);
    LoadingMask::popLoading();
    EXPECT_TRUE(next->isBlockingTouches());

    nextLayer->removeFromParent();
    EXPECT_EQ(LoadingMask::getInstance(), nullptr);
    int runs = 0;
    LoadingMask::popLoading();
    LoadingMask::hideLoading();
    LoadingMask::openMask();
    // With no mask on stage the follow-up is dropped, not run at once. A caller that needs it has
    // to make sure a mask exists.
    LoadingMask::closeMask([&] { ++runs; });
    step(framesFor(1.f));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(touchesPass());
}

TEST_F(LoadingMaskTest, WorksWithoutItsPicturesInStrictMode) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    // The fixture's mask was built while the pictures were there, so a new one is made in its
    // place after the cache has been emptied.
    mask->removeFromParent();
    LoadingMask* bare = LoadingMask::create();
    ASSERT_NE(bare, nullptr);
    scene->addChild(bare, 12);
    EXPECT_EQ(bare->getRoller(), nullptr);
    int runs = 0;
    LoadingMask::closeMask([&] { ++runs; });
    step(framesFor(0.5f));
    // The follow-up and the blocking do not depend on the halves or the roller, so a scene change
    // still goes through without pictures.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(touchesPass());
    LoadingMask::openMask();
    step(framesFor(0.5f));
    EXPECT_TRUE(touchesPass());
}

}  // namespace
