// Numbered frame names, and animations of cached frames: which frames an
// animation gets, in what order, and what a frame the cache lacks does
// under each choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "ui/NumberedFrames.h"

using namespace engine;

namespace {

// Checks how numbered frame names are built and how animations are made from the frames cached
// under such names. Names join a prefix, a number and ".png", with both ends of the range
// included, and a range whose last number is below its first gives none. The animation tests fill
// the cache with small named frames, ask for an animation, and read the frame names back from it
// in order.
TEST(NumberedFrameNames, RunFromFirstToLastAndDigitsAreZeroToNine) {
    EXPECT_EQ(numberedFrameNames("hl_liushui_", 1, 3),
              (std::vector<std::string>{"hl_liushui_1.png", "hl_liushui_2.png", "hl_liushui_3.png"}));
    EXPECT_TRUE(numberedFrameNames("x_", 1, 0).empty());
    const std::vector<std::string> digits = digitFrameNames("number_item_");
    ASSERT_EQ(digits.size(), 10u);
    EXPECT_EQ(digits.front(), "number_item_0.png");
    EXPECT_EQ(digits.back(), "number_item_9.png");
}

class CachedFramesAnimation : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The cache is a single shared instance, so it is thrown away before and after each test.
        // Frames and the strict setting from one test then cannot reach the next.
        SpriteFrameCache::destroyInstance();
        SpriteFrameCache::getInstance()->setStrict(true);
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        EngineFixture::TearDown();
    }
    // Frames a_0.png .. a_3.png in the cache, but for the numbers in `missing`.
    void addFrames(const std::vector<int>& missing) {
        for (int i = 0; i < 4; ++i) {
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) continue;
            const std::string name = "a_" + std::to_string(i) + ".png";
            RefPtr<SpriteFrame> frame(SpriteFrame::create(texture.get(), Rect(float(i) * 8.f, 0.f, 8.f, 8.f)));
            // shown() reads the name from the frame itself, not from the cache key, so it has to
            // be set here too.
            frame->setName(name);
            SpriteFrameCache::getInstance()->addSpriteFrame(frame.get(), name);
        }
    }
    // The frames' names, or "null" for no animation.
    static std::string shown(const Animation* animation) {
        // Keeps two outcomes apart: no animation gives "null", while an animation without frames
        // gives an empty string. Each listed name is followed by a space, including the last.
        if (!animation) return "null";
        std::string out;
        for (const auto& frame : animation->getFrames()) out += frame->getSpriteFrame()->getName() + " ";
        return out;
    }

    // Wide enough for four frames of 8 px side by side.
    RefPtr<Texture2D> texture = Texture2D::createEmpty(32, 8, PixelFormat::RGBA8888, "a");
};

// Refusing gives no animation as soon as one frame is missing. Skipping keeps the rest in order,
// and with all four missing it still returns an animation, just an empty one.
TEST_F(CachedFramesAnimation, MissingFramesAreRefusedOrSkippedAsAsked) {
    const struct Case {
        const char* what;
        std::vector<int> missing;
        MissingFrame choice;
        std::string frames;
    } cases[] = {
        {"all there, refused", {}, MissingFrame::kRefuse, "a_0.png a_1.png a_2.png a_3.png "},
        {"all there, skipped", {}, MissingFrame::kSkip, "a_0.png a_1.png a_2.png a_3.png "},
        {"one missing, refused", {2}, MissingFrame::kRefuse, "null"},
        {"two missing, refused", {1, 2}, MissingFrame::kRefuse, "null"},
        {"one missing, skipped", {2}, MissingFrame::kSkip, "a_0.png a_1.png a_3.png "},
        {"all missing, skipped", {0, 1, 2, 3}, MissingFrame::kSkip, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the cache between cases, or a frame added for an earlier case would hide one
        // that should be missing now.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        addFrames(c.missing);
        holdline_test::LogCapture log;
        Animation* animation = numberedAnimation("a_", 0, 3, 0.05f, c.choice, 3);
        EXPECT_EQ(shown(animation), c.frames);
        // Every name is asked for, so each missing one is in the log.
        EXPECT_EQ(log.problems(), c.missing.size());
        for (int i : c.missing) EXPECT_TRUE(log.said("a_" + std::to_string(i) + ".png"));
        // A refused animation has no delay or loop count to check.
        if (!animation) continue;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.05f);
        EXPECT_EQ(animation->getLoops(), 3u);
    }
}

// The list is neither sorted nor stripped of repeats: a_3 appears both first and last. When no
// loop count is passed, the animation plays once.
TEST_F(CachedFramesAnimation, TakesTheNamesInTheOrderGiven) {
    addFrames({});
    EXPECT_EQ(shown(cachedFramesAnimation({"a_3.png", "a_0.png", "a_3.png"}, 0.1f, MissingFrame::kRefuse)),
              "a_3.png a_0.png a_3.png ");
    EXPECT_EQ(cachedFramesAnimation({"a_0.png"}, 0.1f, MissingFrame::kSkip)->getLoops(), 1u);
}

}  // namespace
