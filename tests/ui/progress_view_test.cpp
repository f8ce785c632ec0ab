// Progress and health bars: the cut of the bar's picture, clamping, runs in
// stepped time with their one callback, what stops or replaces a run, and
// the health bar's scale.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "ui/NpcHPView.h"
#include "ui/ProgressView.h"
#include "ui/ToolkitFixture.h"

using namespace engine;
using holdline_test::LogCapture;

namespace {

const Rect kBarRect(30.f, 40.f, 80.f, 10.f);     // in the atlas
const Rect kBackRect(0.f, 0.f, 100.f, 20.f);

class ProgressViewTest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a scene
        // that is not running.
        ASSERT_TRUE(scene->isRunning());
        atlas = Texture2D::createEmpty(128, 64, PixelFormat::RGBA8888, "bars");
        bar = SpriteFrame::create(atlas.get(), kBarRect);
        back = SpriteFrame::create(atlas.get(), kBackRect);
    }

    // A two-frame bar on stage.
    ProgressView* onStage() {
        // The returned pointer is borrowed. The scene holds the view, so a test that removes it
        // must not touch it afterwards unless it keeps a RefPtr of its own.
        ProgressView* view = ProgressView::create(back.get(), bar.get());
        scene->addChild(view);
        return view;
    }
    // Runs frames of 1/60 s until the callback has run or `limit` frames passed;
    // returns the frames taken.
    int stepUntil(const int& calls, int limit) {
        // The count comes in by reference, so each pass sees what the callback added during
        // step(). The result is 0 if the callback had already run, and the limit ends the loop
        // when it never does.
        int frames = 0;
        while (calls == 0 && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }

    RefPtr<Texture2D> atlas;
    RefPtr<SpriteFrame> bar, back;
};

// The width of the picture the bar shows, checked against its frame's cut.
float shownWidth(ProgressView* view) {
    // EXPECT is used because gtest's ASSERT macros do not compile in a function that returns a
    // value. Only the width may differ from kBarRect, and the content size has to follow the cut.
    Sprite* b = view->getBar();
    EXPECT_FLOAT_EQ(b->getTextureRect().origin.x, kBarRect.origin.x);
    EXPECT_FLOAT_EQ(b->getTextureRect().origin.y, kBarRect.origin.y);
    EXPECT_FLOAT_EQ(b->getTextureRect().size.height, kBarRect.size.height);
    EXPECT_FLOAT_EQ(b->getContentSize().width, b->getTextureRect().size.width);
    return b->getTextureRect().size.width;
}

TEST_F(ProgressViewTest, BothFormsPlaceTheBarAndStartEmpty) {
    ProgressView* two = ProgressView::create(back.get(), bar.get());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getTextureRect(), kBackRect);  // the view shows the background
    ASSERT_NE(two->getBar(), two);
    EXPECT_EQ(two->getBar()->getParent(), two);
    EXPECT_EQ(two->getBar()->getAnchorPoint(), Vec2::ZERO);
    // The bar is centred on the background: (100 - 80) / 2 = 10 and (20 - 10) / 2 = 5. With its
    // anchor at the corner, its left edge stays put whatever width is shown.
    EXPECT_EQ(two->getBar()->getPosition(), Vec2(10.f, 5.f));
    EXPECT_FLOAT_EQ(two->getProgress(), 0.f);
    EXPECT_FLOAT_EQ(shownWidth(two), 0.f);

    // Given one frame, the view is its own bar: there is no child, and the cut applies to the
    // view's own picture.
    ProgressView* one = ProgressView::create(bar.get());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getBar(), one);
    EXPECT_EQ(one->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(one->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(shownWidth(one), 0.f);
    one->setProgress(0.5f);
    EXPECT_FLOAT_EQ(shownWidth(one), 40.f);
}

// The order of the cases matters at the end: NAN comes after 1.f, so the 0 expected for it cannot
// be a leftover of the case before.
TEST_F(ProgressViewTest, SetProgressClampsAndCutsTheCopyNotTheAtlasFrame) {
    struct Case {
        float given, stored, width;
    } cases[] = {{0.25f, 0.25f, 20.f}, {1.5f, 1.f, 80.f}, {-0.2f, 0.f, 0.f}, {1.f, 1.f, 80.f}, {NAN, 0.f, 0.f}};
    ProgressView* view = onStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        view->setProgress(c.given);
        EXPECT_FLOAT_EQ(view->getProgress(), c.stored);
        EXPECT_FLOAT_EQ(shownWidth(view), c.width);
        // The view cuts its own copy. If it changed the frame it was given, every other user of
        // that frame would see a shortened bar.
        EXPECT_EQ(bar->getRect(), kBarRect);
        EXPECT_EQ(bar->getOriginalSize(), kBarRect.size);
    }
}

TEST_F(ProgressViewTest, RunUpMovesAtItsSpeedAndEndsExactlyOnTargetWithOneCallback) {
    ProgressView* view = onStage();
    view->setProgress(0.2f);
    int calls = 0;
    // The speed is the distance over the time: (0.8 - 0.2) / 0.5 = 1.2 of the bar per second.
    // After 15 frames, 0.25 s, the bar has gained 0.3 and stands at 0.5, which shows 40 px.
    view->runProgressTo(0.8f, 0.5f, [&] { ++calls; });
    EXPECT_NEAR(view->getSpeed(), 1.2f, 1e-5);
    step(15);  // a quarter of a second
    EXPECT_NEAR(view->getProgress(), 0.5f, 1e-4);
    EXPECT_NEAR(shownWidth(view), 40.f, 0.01f);
    EXPECT_EQ(calls, 0);
    int frames = stepUntil(calls, 60);
    // The other 0.3 takes 15 more frames. Rounding in the summed steps may leave the value a hair
    // short of the target, so a sixteenth frame is allowed.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(calls, 1);
    // The last step must land on the target itself and not on the sum of the steps, hence the
    // tight comparison; 0.8 of 80 px is 64 px.
    EXPECT_FLOAT_EQ(view->getProgress(), 0.8f);
    EXPECT_FLOAT_EQ(shownWidth(view), 64.f);
    EXPECT_FALSE(view->isRolling());
    // Half a second more shows that a finished run neither moves the bar again nor repeats its
    // callback.
    step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.8f);
}

TEST_F(ProgressViewTest, RunDownEndsWhenTheValueFallsBelowTheTarget) {
    ProgressView* view = onStage();
    view->setProgress(0.9f);
    int calls = 0;
    // The speed carries the direction: (0.3 - 0.9) / 1 = -0.6 per second. The end test therefore
    // has to be turned round for a run down, or the run would end on its first frame.
    view->runProgressTo(0.3f, 1.f, [&] { ++calls; });
    EXPECT_NEAR(view->getSpeed(), -0.6f, 1e-5);
    step(30);
    EXPECT_NEAR(view->getProgress(), 0.6f, 1e-4);
    int frames = stepUntil(calls, 120);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.3f);
    EXPECT_FLOAT_EQ(shownWidth(view), 24.f);
}

// A run with no distance or no usable time has no meaningful speed, so each of these must finish
// in one frame on its target. The target is clamped first: 1.7 becomes 1, which is where that bar
// already stands.
TEST_F(ProgressViewTest, RunsWithNothingToMoveOrNoTimeEndOnTheNextFrame) {
    struct Case {
        const char* name;
        float from, to, seconds, end;
    } cases[] = {
        {"same value", 0.5f, 0.5f, 1.f, 0.5f},
        {"same value in no time", 0.5f, 0.5f, 0.f, 0.5f},
        {"clamped onto the current value", 1.f, 1.7f, 2.f, 1.f},
        {"another value in no time", 0.2f, 0.9f, 0.f, 0.9f},
        {"downwards in no time", 0.9f, 0.1f, 0.f, 0.1f},
        {"time that is not a number", 0.2f, 0.6f, NAN, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressView* view = onStage();
        view->setProgress(c.from);
        int calls = 0;
        view->runProgressTo(c.to, c.seconds, [&] { ++calls; });
        // The callback must not run inside runProgressTo itself; callers can rely on it coming
        // with a later frame.
        EXPECT_EQ(calls, 0);
        step(1);
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(view->getProgress(), c.end);
        step(5);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(view->isRolling());
        view->removeFromParent();
    }
}

TEST_F(ProgressViewTest, SetProgressStopsARunAndASecondRunReplacesTheFirst) {
    ProgressView* view = onStage();
    int first = 0, second = 0;
    view->runProgressTo(1.f, 1.f, [&] { ++first; });
    step(10);
    // Setting a value ends the run without its callback. The 90 frames that follow are more than
    // the 50 the run had left, so a run still alive would have finished and been counted.
    view->setProgress(0.4f);
    EXPECT_FALSE(view->isRolling());
    step(90);
    EXPECT_EQ(first, 0);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.4f);

    view->runProgressTo(1.f, 1.f, [&] { ++first; });
    step(10);
    // The second run starts from where the first one got to, about 0.4 + 0.6 / 6 = 0.5, so its
    // speed is about -0.25 per second.
    float reached = view->getProgress();
    view->runProgressTo(0.f, 2.f, [&] { ++second; });
    EXPECT_NEAR(view->getSpeed(), -reached / 2.f, 1e-5);
    // These 2.5 s outlast the second run's 2 s, and also what was left of the first, whose
    // callback must stay silent.
    step(150);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.f);
}

TEST_F(ProgressViewTest, TheCallbackMayMoveTheBarStartANewRunOrRemoveTheView) {
    ProgressView* view = onStage();
    // The bar shows the fraction the callback leaves.
    view->runProgressTo(0.5f, 0.f, [&] { view->setProgress(0.25f); });
    // The run has to store its target before it calls back. Done the other way round, the target
    // 0.5 would overwrite the 0.25 set by the callback.
    step(1);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.25f);
    EXPECT_FLOAT_EQ(shownWidth(view), 20.f);

    // A run started by the callback goes on with its own callback.
    int chained = 0;
    view->runProgressTo(0.5f, 0.f, [&] { view->runProgressTo(1.f, 0.f, [&] { ++chained; }); });
    step(1);
    // The new run must survive the end of the old one: clearing the run's state after the callback
    // would wipe it. It also waits for the next frame, although it has no time to fill.
    EXPECT_TRUE(view->isRolling());
    step(1);
    EXPECT_EQ(chained, 1);
    EXPECT_FLOAT_EQ(view->getProgress(), 1.f);

    // Removed (and so destroyed) by its own callback: the step ends safely.
    bool ran = false;
    view->runProgressTo(0.f, 0.f, [&] {
        ran = true;
        view->removeFromParentAndCleanup(true);
    });
    step(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Further frames would bring out a step still scheduled for the destroyed view.
    step(2);
}

TEST_F(ProgressViewTest, EmptyCallbacksAreAllowed) {
    ProgressView* view = onStage();
    // Calling an empty std::function throws, so the view has to test the callback before it uses
    // it.
    view->runProgressTo(0.7f, 0.f, ProgressView::Callback());
    step(1);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.7f);
    view->runProgressTo(0.1f, 0.f, std::bind(&ProgressView::emptyCall, view));
    step(1);
    EXPECT_FLOAT_EQ(view->getProgress(), 0.1f);
}

TEST_F(ProgressViewTest, LeavingTheStageDropsTheBarAndTheCopyOnce) {
    // The RefPtr keeps the view alive while it is off the stage. The second round makes it leave
    // again with its bar already gone, so the cleanup has to cope with running twice.
    RefPtr<ProgressView> view = ProgressView::create(back.get(), bar.get());
    for (int round = 0; round < 2; ++round) {
        scene->addChild(view.get());
        step(1);
        view->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(view->getBar(), nullptr);
    view->setProgress(0.5f);  // not shown again, and no crash
    view->runProgressTo(0.9f, 0.f, nullptr);
    step(2);
}

TEST_F(ProgressViewTest, MissingFramesGiveNullAndNamesComeFromTheCache) {
    // The capture has to exist before the failing calls, because the log lines are looked up in it
    // afterwards.
    LogCapture log;
    EXPECT_EQ(ProgressView::create(nullptr), nullptr);
    EXPECT_EQ(ProgressView::create(back.get(), nullptr), nullptr);
    EXPECT_EQ(ProgressView::create(nullptr, bar.get()), nullptr);
    EXPECT_TRUE(log.said("no bar frame"));
    EXPECT_TRUE(log.said("no background frame"));

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFrame(bar.get(), "hp_bar.png");
    cache->addSpriteFrame(back.get(), "hp_back.png");
    cache->setStrict(true);
    ProgressView* named = ProgressView::create("hp_back.png", "hp_bar.png");
    ASSERT_NE(named, nullptr);
    named->setProgress(0.5f);
    EXPECT_FLOAT_EQ(shownWidth(named), 40.f);
    EXPECT_EQ(ProgressView::create("hp_missing.png"), nullptr);
}

// --- NpcHPView ---------------------------------------------------------------------

TEST_F(ProgressViewTest, HealthBarIsCentredAndScaledWithOnlyALowerClamp) {
    NpcHPView* hp = NpcHPView::create(back.get(), bar.get());
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->getTextureRect(), kBackRect);
    ASSERT_NE(hp->getBar(), nullptr);
    EXPECT_EQ(hp->getBar()->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(hp->getBar()->getPosition(), Vec2(10.f, 5.f));
    EXPECT_FLOAT_EQ(hp->getBar()->getScaleX(), 1.f);
    struct Case {
        float given, scale;
    } cases[] = {{0.5f, 0.5f}, {1.3f, 1.3f}, {0.f, 0.f}, {-1.f, 0.f}, {NAN, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        hp->setProgress(c.given);
        EXPECT_FLOAT_EQ(hp->getBar()->getScaleX(), c.scale);
        // Only the width follows the health; the height has to stay as it is.
        EXPECT_FLOAT_EQ(hp->getBar()->getScaleY(), 1.f);
    }
    LogCapture log;
    EXPECT_EQ(NpcHPView::create(back.get(), nullptr), nullptr);
    EXPECT_TRUE(log.said("health bar"));
}

}  // namespace
