// The map's small animated sprites at 60 frames a second: the smoke puff's
// drift and fade, the flashing light, the animation looper and the
// wandering figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/LogicTimer.h"
#include "battle/AnimationLooper.h"
#include "battle/LightShark.h"
#include "battle/RunningNpc.h"
#include "battle/WorldBattleSmoke.h"
#include "engine/Animation.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/BattleFrameFixture.h"
#include "support/StageRoot.h"
#include "support/WalkerWorld.h"

namespace {

using engine::Vec2;

// Puts decorations on a running stage root and moves them by whole frames at 60 a second. The
// sprite frames are cut from one blank texture and registered under the names the decorations look
// up, so the tests need no image files. Clock scale, random seed and frame caches are shared by
// the process, which is why set-up and tear-down reset them.
class MapDecorations : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override {
        BattleFrameFixture::SetUp();
        // Both caches are singletons. Dropping them first makes sure that a frame found by name
        // comes from this test's texture and not from an earlier test.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        // A fixed seed makes the drawn waits and targets repeat from run to run.
        engine::Random::seed(11);
        holdline_test::freshBattleData();
        art = engine::Texture2D::createEmpty(64, 64, engine::PixelFormat::RGBA8888, "map art");
        puffFrame = engine::SpriteFrame::create(art.get(), engine::Rect(0, 0, 32, 32));
        holdline_test::addFrames(art.get(), "base_npc_type_", 10, 24, 48);
        holdline_test::addFrames(art.get(), "looper_", 3, 16, 16);
        engine::SpriteFrame* shadow = engine::SpriteFrame::create(art.get(), engine::Rect(0, 0, 70, 34));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(shadow, "base_npc_shadow.png");
        root = holdline_test::enterStageRoot();
    }
    void TearDown() override {
        // The nodes leave the stage while the caches and the base fixture's set-up still exist;
        // those are taken down afterwards.
        holdline_test::leaveStageRoot(root);
        BattleFrameFixture::TearDown();
        // Tests here set the scale to 0.2 and to 0. It is global, so a later test would otherwise
        // run in slow motion or not at all.
        LogicTimer::setTimeScale(1);
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

    // The returned pointer is kept alive by the root alone. A puff removes itself at the end of
    // its life, so a test that looks at it after that must hold its own reference.
    WorldBattleSmoke* puff(float life, float speed) {
        WorldBattleSmoke* p = WorldBattleSmoke::create(puffFrame.get(), life, speed);
        p->setPosition(100, 500);
        root->addChild(p);
        return p;
    }
    // Compares addresses without touching the node, so it also answers for a puff that has already
    // left the root.
    bool onField(engine::Node* node) const {
        const auto& children = root->getChildren();
        return std::find(children.begin(), children.end(), node) != children.end();
    }

    engine::RefPtr<engine::Texture2D> art;
    engine::RefPtr<engine::SpriteFrame> puffFrame;
    engine::Node* root = nullptr;
};

// --- the smoke puff ---------------------------------------------------------------

TEST_F(MapDecorations, APuffFadesInStaysAndFadesOutOverItsLife) {
    struct Case {
        float life;
        int frame;    // 60 a second
        int opacity;  // -1: gone
    };
    // Opacity rises by 192 a second, stops at 255 and falls at the same rate towards the end, so
    // it is 192 times the smaller of time passed and time left. Life 2, frame 90: 0.5 s left gives
    // 96. Life 5, frame 81: 1.35 s would give 259, held at 255. Life 0.5 turns back at 48. One
    // frame past its life the puff is gone.
    const Case cases[] = {
        {2, 1, 3},     {2, 30, 96},   {2, 60, 192},  {2, 90, 96},   {2, 119, 3},   {2, 121, -1},
        {5, 60, 192},  {5, 81, 255},  {5, 150, 255}, {5, 219, 255}, {5, 240, 192}, {5, 301, -1},
        {0.5f, 15, 48}, {0.5f, 31, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.life) + " s, frame " + std::to_string(c.frame));
        root->removeAllChildren();
        // The reference outlasts the puff's removal from the root, so the pointer stays valid for
        // the check that it is gone.
        engine::RefPtr<WorldBattleSmoke> p = puff(c.life, 0);
        EXPECT_EQ(p->getOpacity(), 0) << "born invisible";
        frames(c.frame);
        if (c.opacity < 0) {
            EXPECT_FALSE(onField(p.get()));
        } else {
            ASSERT_TRUE(onField(p.get()));
            EXPECT_NEAR(p->getOpacity(), c.opacity, 1);
        }
    }
}

TEST_F(MapDecorations, APuffDriftsByItsSpeedOnTheEngineClockEvenInSlowMotion) {
    WorldBattleSmoke* p = puff(3, -120);
    frames(30);
    // 30 frames are 0.5 s, and -120 a second for that long is -60.
    EXPECT_NEAR(p->getPositionX(), 100 - 60, 0.01);
    EXPECT_FLOAT_EQ(p->getPositionY(), 500);
    LogicTimer::setTimeScale(0.2f);
    frames(30);
    // The same distance again at a scale of 0.2. On the battle clock the puff would have moved by
    // only 12.
    EXPECT_NEAR(p->getPositionX(), 100 - 120, 0.01) << "slow motion does not slow the smoke";
    EXPECT_NEAR(p->elapsed, 1.0, 1e-4);
}

// --- the flashing light -----------------------------------------------------------------

TEST_F(MapDecorations, ALightFlashesUpAndDownWithWholeSecondWaitsFromZeroToFour) {
    LightShark* light = LightShark::create();
    light->setSpriteFrame(puffFrame.get());
    root->addChild(light);
    EXPECT_EQ(light->getOpacity(), 0);

    // Frames at which a flash starts (the light leaves 0), and each flash's brightest.
    std::vector<int> starts, brightest;
    int last = 0;
    for (int n = 1; n <= 60 * 60; ++n) {
        frame();
        const int now = light->getOpacity();
        // A flash begins where the opacity leaves 0. Comparing with the previous frame records
        // each flash once, however many frames it lasts.
        if (last == 0 && now > 0) {
            starts.push_back(n);
            brightest.push_back(0);
        }
        if (!brightest.empty()) brightest.back() = std::max(brightest.back(), now);
        last = now;
    }
    ASSERT_GE(starts.size(), 15u) << "a flash at least every 4.4 s";
    EXPECT_LE(starts[0], 4 * 60 + 2) << "the first flash comes within 4 s";
    // The last flash is left out because the minute may end before it reaches full brightness.
    for (size_t i = 0; i + 1 < brightest.size(); ++i) EXPECT_EQ(brightest[i], 255) << "flash " << i;
    std::vector<int> waits;
    for (size_t i = 1; i < starts.size(); ++i) {
        // 0.4 s of flash, then a whole number of seconds (a wait of 0 runs the next frame).
        const int gap = starts[i] - starts[i - 1];
        // The 24 frames of the flash itself come off first: a gap of 84 frames leaves 60, a wait
        // of 1 s. Rounding finds the nearest whole second, and the next check then allows 2 frames
        // around it, so a wait of half a second would fail.
        const int seconds = static_cast<int>(std::lround((gap - 24) / 60.0));
        EXPECT_NEAR(gap, 24 + 60 * seconds, 2) << "flash " << i;
        EXPECT_GE(seconds, 0);
        EXPECT_LE(seconds, 4);
        waits.push_back(seconds);
    }
    // After sorting, the ends are the shortest and the longest wait; if they differ, the wait is
    // not a constant.
    std::sort(waits.begin(), waits.end());
    EXPECT_LT(waits.front(), waits.back()) << "the waits are drawn";
}

// --- the animation looper ----------------------------------------------------------------

TEST_F(MapDecorations, ALooperPlaysOnceHidesAndPlaysAgainAfterAWholeSecondPause) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames3 = {cache->findSpriteFrame("looper_0.png"),
                                                 cache->findSpriteFrame("looper_1.png"),
                                                 cache->findSpriteFrame("looper_2.png")};
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames3, 0.1f);
    // Makes the sprite return to the frame it showed before the play. Without it the looper would
    // hide on the last frame, and the check at each hide would fail.
    animation->setRestoreOriginalFrame(true);
    AnimationLooper* looper = AnimationLooper::create();
    looper->setSpriteFrame(frames3[0]);
    looper->setAnimation(animation);
    root->addChild(looper);
    looper->startLooping();
    // Starting does not show the looper at once; it stays hidden until the first play begins.
    EXPECT_FALSE(looper->isVisible());

    std::vector<int> shows, hides;
    bool seenLast = false;
    bool wasVisible = false;
    for (int n = 1; n <= 60 * 60; ++n) {
        frame();
        const bool visible = looper->isVisible();
        if (visible && !wasVisible) shows.push_back(n);
        if (!visible && wasVisible) {
            hides.push_back(n);
            EXPECT_EQ(looper->getSpriteFrame(), frames3[0]) << "the first frame is back";
        }
        if (visible && looper->getSpriteFrame() == frames3[2]) seenLast = true;
        wasVisible = visible;
    }
    EXPECT_TRUE(seenLast) << "the animation plays";
    // Even with the longest pause of 8 s a round takes about 8.3 s, so a minute holds at least 6
    // plays.
    ASSERT_GE(shows.size(), 6u);
    // A pause needs the hide of this play and the show of the next. The minute may end in the
    // middle of either, so the loop stops at whichever list runs out.
    for (size_t i = 0; i + 1 < shows.size() && i < hides.size(); ++i) {
        EXPECT_NEAR(hides[i] - shows[i], 18, 2) << "one play of 0.3 s";
        const int pause = shows[i + 1] - hides[i];
        const int seconds = static_cast<int>(std::lround(pause / 60.0));
        EXPECT_NEAR(pause, 60 * seconds, 2);
        EXPECT_LE(seconds, 8);
    }
}

TEST_F(MapDecorations, ALooperWithoutAnAnimationStaysHidden) {
    AnimationLooper* looper = AnimationLooper::create();
    root->addChild(looper);
    looper->startLooping();
    // 10 s is longer than the longest pause of 8 s, so a play that should not happen would have
    // begun by now.
    frames(60 * 10);
    EXPECT_FALSE(looper->isVisible());
}

// --- the wandering figure ------------------------------------------------------------------

TEST_F(MapDecorations, AFigureWalksAt160InsideItsAreaAndStandsAbout31FramesBetweenWalks) {
    RunningNpc* npc = RunningNpc::create();
    ASSERT_NE(npc->figure, nullptr);
    EXPECT_EQ(npc->figure->getParent(), npc);
    // (35, 17) is the middle of the 70 by 34 shadow. With the anchor at the middle of its bottom
    // edge the figure stands there and rocks about its feet.
    EXPECT_EQ(npc->figure->getPosition(), Vec2(35, 17));
    EXPECT_EQ(npc->figure->getAnchorPoint(), Vec2(0.5f, 0));
    // The area starts at (100, 200) and is 30 wide and 20 high, so x runs from 100 to 130 and y
    // from 200 to 220.
    npc->placeIn(100, 200, 30, 20);
    root->addChild(npc);

    int walks = 0, standing = 0, standFrames = 0;
    bool wasStanding = false;
    float minRot = 0, maxRot = 0;
    // Ends after 1500 walks, or after 20 minutes of frames should the figure stop walking; the
    // check after the loop then tells which it was.
    for (int n = 0; n < 60 * 1200 && walks < 1500; ++n) {
        const Vec2 before = npc->getPosition();
        frame();
        const Vec2 now = npc->getPosition();
        // A walk may end up to one frame's step past its target.
        const float slack = 160.f / 60 + 0.01f;
        ASSERT_GE(now.x, 100 - slack);
        ASSERT_LE(now.x, 130 + slack);
        ASSERT_GE(now.y, 200 - slack);
        ASSERT_LE(now.y, 220 + slack);
        const float moved = (now - before).length();
        if (moved > 0) {
            EXPECT_LE(moved, 160.f / 60 + 1e-3f);
        }
        // The order follows the height on the map: at y 200 it is 440, at y 220 it is 420, so a
        // figure further down is drawn in front.
        EXPECT_EQ(npc->getLocalZOrder(), 640 - static_cast<int>(now.y));
        minRot = std::min(minRot, npc->figure->getRotation());
        maxRot = std::max(maxRot, npc->figure->getRotation());
        const bool still = npc->velocityX == 0 && npc->velocityY == 0;
        if (still) ++standFrames;
        // Counts stands where they begin and walks where a stand ends, so dividing the still
        // frames by the stands gives the average length of one stand.
        if (still && !wasStanding) ++standing;
        if (!still && wasStanding) ++walks;
        wasStanding = still;
    }
    ASSERT_GE(walks, 1000);
    const double average = static_cast<double>(standFrames) / standing;
    EXPECT_GT(average, 28);
    EXPECT_LT(average, 34);
    // The figure rocks between -8 and 8 degrees. It turns 80 degrees a second, so it can pass the
    // limit by one frame's turn, about 1.33 degrees.
    EXPECT_GE(minRot, -8 - 80.f / 60 - 0.01f);
    EXPECT_LE(maxRot, 8 + 80.f / 60 + 0.01f);
    EXPECT_LT(minRot, -4) << "it rocks both ways";
    EXPECT_GT(maxRot, 4);
}

TEST_F(MapDecorations, AFigureMovesOnTheBattleClock) {
    RunningNpc* npc = RunningNpc::create();
    npc->homeX = 0;
    npc->homeY = 0;
    npc->rangeX = 0;
    npc->rangeY = 0;
    npc->setPosition(0, 0);
    // The walk is set by hand and lasts longer than the 0.6 s of battle time that pass here, so no
    // new target is drawn and the path stays a straight line.
    npc->walkDuration = 10;
    npc->velocityX = 160;
    root->addChild(npc);
    frames(30);
    EXPECT_NEAR(npc->getPositionX(), 80, 0.01);
    LogicTimer::setTimeScale(0.2f);
    frames(30);
    // 0.5 s at a scale of 0.2 is 0.1 s of battle time, 16 further: 80 + 16 = 96.
    EXPECT_NEAR(npc->getPositionX(), 96, 0.01) << "slow motion slows it";
    LogicTimer::setTimeScale(0);
    const float rotation = npc->figure->getRotation();
    frames(30);
    EXPECT_NEAR(npc->getPositionX(), 96, 0.01) << "a standing clock stands it";
    EXPECT_FLOAT_EQ(npc->figure->getRotation(), rotation);
}

TEST_F(MapDecorations, AFigureWhoseTargetIsItsOwnPlaceStandsAndDrawsAgain) {
    RunningNpc* npc = RunningNpc::create();
    // With a range of 0 the distance to the target is 0. Dividing it by its own length to get a
    // direction would give NaN, so the walk must end up with no duration and no velocity.
    npc->placeIn(50, 60, 0, 0);  // every target is where it stands
    root->addChild(npc);
    EXPECT_EQ(npc->getPosition(), Vec2(50, 60));
    EXPECT_EQ(npc->walkDuration, 0);
    // 600 frames are many times the average stand of about 31, so the figure draws its target
    // again and again and must stay put each time.
    for (int n = 0; n < 600; ++n) {
        frame();
        ASSERT_EQ(npc->getPosition(), Vec2(50, 60)) << "frame " << n;
        ASSERT_EQ(npc->velocityX, 0);
        ASSERT_EQ(npc->velocityY, 0);
        ASSERT_FALSE(std::isnan(npc->walkDuration));
    }
}

}  // namespace
