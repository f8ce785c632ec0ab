// Digit-sprite labels: where the glyphs of a number or text land, which
// frames they show, when a layout happens (and when it must not), the
// combo pop, recolouring, missing frames, frame copies and what a view
// lets go of when it leaves the stage.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "ui/ComboView.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"
#include "ui/ToolkitFixture.h"

using namespace engine;
using holdline_test::LogCapture;

namespace {

// Checks digit-sprite views by reading back the glyph sprites in their row. DigitStrip cuts frames
// from one texture at known x positions, so glyphText can turn a glyph's texture rect back into
// the character it shows. A test builds a view from those frames, sets a number or text, then
// compares shownText, centres and the row's x with values worked out by hand. NumberViewTest
// covers number and combo views and FloatViewTest reuses its strip for text. The strip's frames
// are handed out as plain pointers, so strip.owned has to hold them until a view has been created.
constexpr float kDigitWidth = 20.f, kPointWidth = 8.f, kGlyphHeight = 30.f;

// One strip: digits 0..9 side by side, 20 px each, then an 8 px point.
struct DigitStrip {
    // The width is ten digits of 20 px plus the 8 px point, 208 in all, so the point starts at x =
    // 200.
    RefPtr<Texture2D> texture = Texture2D::createEmpty(208, 30, PixelFormat::RGBA8888, "digits");
    // Holds a reference to each frame handed out, because digits() and point() return plain
    // pointers. Clearing it drops those references.
    std::vector<RefPtr<SpriteFrame>> owned;

    // Each call cuts ten new frames, so two calls give different objects over the same texture
    // areas. Index i holds digit i.
    std::vector<SpriteFrame*> digits() {
        std::vector<SpriteFrame*> frames;
        for (int i = 0; i < 10; ++i) frames.push_back(frame(Rect(kDigitWidth * float(i), 0.f, kDigitWidth, kGlyphHeight)));
        return frames;
    }
    SpriteFrame* point() { return frame(Rect(200.f, 0.f, kPointWidth, kGlyphHeight)); }
    SpriteFrame* frame(const Rect& r) {
        owned.emplace_back(SpriteFrame::create(texture.get(), r));
        return owned.back().get();
    }
};

// What a glyph shows: its digit (by where its frame lies in the strip), "."
// for the point frame.
std::string glyphText(Node* glyph) {
    // The cast relies on the row holding nothing but sprites. A rect starting at x = 60 reads as
    // 60 / 20 = "3", and anything from 200 on is the point.
    float x = static_cast<Sprite*>(glyph)->getTextureRect().origin.x;
    return x >= 200.f ? "." : std::to_string(int(x / kDigitWidth));
}

// The row's glyphs from left to right as text, and their centres.
std::string shownText(const Sprite* row) {
    std::string text;
    const auto& glyphs = row->getChildren();
    // The row stores its rightmost glyph as the first child, so the walk goes backwards to give
    // reading order.
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) text += glyphText(*it);
    return text;
}

// Keeps the child order, so the first value belongs to the rightmost glyph, the reverse of
// shownText.
std::vector<float> centres(const Sprite* row) {
    std::vector<float> xs;
    for (Node* glyph : row->getChildren()) xs.push_back(glyph->getPositionX());
    return xs;
}

class NumberViewTest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // running scene.
        ASSERT_TRUE(scene->isRunning());
    }
    DigitStrip strip;
};

TEST_F(NumberViewTest, NumbersAreLaidOutFromTheRightByAlignmentAndSpacing) {
    // Each glyph takes its width plus the spacing, and its centre lies in the middle of that slot,
    // counted leftwards from the row's origin. The row then moves right by factor times the total
    // width. For 47 with spacing 4 the slots are 24 px, the centres -12 and -36, and the row sits
    // at 0.5 * 48 = 24.
    struct Case {
        const char* name;
        int number;
        float factor, spacing;
        std::string text;
        std::vector<float> centres;  // rightmost first
        float rowX;
    } cases[] = {
        {"1230 centred", 1230, 0.5f, 0.f, "1230", {-10.f, -30.f, -50.f, -70.f}, 40.f},
        {"ends at the origin", 1230, 0.f, 0.f, "1230", {-10.f, -30.f, -50.f, -70.f}, 0.f},
        {"starts at the origin", 1230, 1.f, 0.f, "1230", {-10.f, -30.f, -50.f, -70.f}, 80.f},
        {"spacing widens each digit", 47, 0.5f, 4.f, "47", {-12.f, -36.f}, 24.f},
        {"negative spacing pulls together", 47, 1.f, -6.f, "47", {-7.f, -21.f}, 28.f},
        {"zero", 0, 0.5f, 0.f, "0", {-10.f}, 10.f},
        {"negative shows zero", -5, 0.5f, 0.f, "0", {-10.f}, 10.f},
        {"sentinel -2 shows zero", -2, 0.5f, 0.f, "0", {-10.f}, 10.f},
        {"every digit", 9876543, 0.5f, 0.f, "9876543", {-10.f, -30.f, -50.f, -70.f, -90.f, -110.f, -130.f}, 70.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberView* view = NumberView::create(strip.digits());
        ASSERT_NE(view, nullptr);
        view->setViewType(c.factor);
        view->setCharBoard(c.spacing);
        view->setNumber(c.number);
        // The number is kept as given even when the glyphs show something else: -5 reads back as
        // -5 while the row shows "0".
        EXPECT_EQ(view->getNumber(), c.number);
        EXPECT_EQ(shownText(view->getRow()), c.text);
        // This compares floats exactly, which works because the expected centres are whole numbers
        // that a float holds without rounding.
        EXPECT_EQ(centres(view->getRow()), c.centres);
        EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), c.rowX);
        EXPECT_FLOAT_EQ(view->getRow()->getPositionY(), 0.f);
        EXPECT_EQ(view->getContentSize(), Size());  // the view's own size never changes
    }
}

TEST_F(NumberViewTest, FreshViewShowsNothingForMinusOneAndNothingBeforeTheFirstNumber) {
    NumberView* view = NumberView::create(strip.digits());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getNumber(), -1);
    EXPECT_EQ(view->getRow()->getChildrenCount(), 0u);
    // -1 is also the starting value, and it shows no glyphs, unlike -2 and -5, which are drawn as
    // zero.
    view->setNumber(-1);
    EXPECT_EQ(view->getRow()->getChildrenCount(), 0u);
    view->setCharBoard(3.f);  // relays out "nothing"
    EXPECT_EQ(view->getRow()->getChildrenCount(), 0u);
    // The view and its row carry digit 0's texture but draw nothing themselves.
    EXPECT_EQ(view->getTexture(), strip.texture.get());
    EXPECT_EQ(view->getRow()->getTexture(), strip.texture.get());
    EXPECT_EQ(view->getTextureRect().size, Size());
}

TEST_F(NumberViewTest, SameNumberAgainKeepsTheGlyphsAndOnlyAChangeRebuildsThem) {
    NumberView* view = NumberView::create(strip.digits());
    view->setNumber(57);
    // These pointers serve as identities to compare and hold no reference, so they must not be
    // followed once the row has been rebuilt.
    std::vector<Node*> before = view->getRow()->getChildren();
    view->setNumber(57);
    EXPECT_EQ(view->getRow()->getChildren(), before);
    view->setNumber(58);
    EXPECT_EQ(shownText(view->getRow()), "58");
    EXPECT_NE(view->getRow()->getChildren()[0], before[0]);
}

// Two digits make a 40 px row, which the default factor 0.5 puts at 20. The new factor 0 has no
// effect until a layout runs, and setting 57 again does not cause one. Spacing 10 does: the slots
// become 30 px, the centres -15 and -45, and the row lands at 0 * 60 = 0.
TEST_F(NumberViewTest, AlignmentWaitsForTheNextChangeButSpacingRelaysOutAtOnce) {
    NumberView* view = NumberView::create(strip.digits());
    view->setNumber(57);
    view->setViewType(0.f);
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 20.f);  // still centred
    view->setNumber(57);
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 20.f);
    view->setCharBoard(10.f);  // lays 57 out again, now with factor 0
    EXPECT_EQ(shownText(view->getRow()), "57");
    EXPECT_EQ(centres(view->getRow()), (std::vector<float>{-15.f, -45.f}));
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 0.f);
    // The forced layout must leave the stored number as it was.
    EXPECT_EQ(view->getNumber(), 57);
}

TEST_F(NumberViewTest, ColourReachesShownAndLaterGlyphsAndIntsAreClamped) {
    NumberView* view = NumberView::create(strip.digits());
    view->setNumber(12);
    view->setNumberColor(Color3B(10, 20, 30));
    for (Node* glyph : view->getRow()->getChildren()) EXPECT_EQ(glyph->getColor(), Color3B(10, 20, 30));
    // Out-of-range channels go to the nearest limit, 300 to 255 and -4 to 0. The glyphs of 345 are
    // made after this call, so the view has to remember the colour for them.
    view->setNumberColor(300, -4, 128);
    view->setNumber(345);
    // Without this count an empty row would pass, since the loop below would have nothing to
    // check.
    ASSERT_EQ(view->getRow()->getChildrenCount(), 3u);
    for (Node* glyph : view->getRow()->getChildren()) EXPECT_EQ(glyph->getColor(), Color3B(255, 0, 128));
}

// A change sets the scale to 0.5 at once and an action brings it back to 1. The pop is still
// running after one step of 0.03 and finished after two, which is what the step counts below
// depend on.
TEST_F(NumberViewTest, ComboPopsOnEveryChangeOnly) {
    ComboView* combo = ComboView::create(strip.digits());
    ASSERT_NE(combo, nullptr);
    scene->addChild(combo);
    combo->setNumber(3);
    EXPECT_FLOAT_EQ(combo->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(combo->getScaleY(), 0.5f);
    EXPECT_EQ(shownText(combo->getRow()), "3");
    step(2, 0.03f);
    EXPECT_FLOAT_EQ(combo->getScaleX(), 1.f);
    EXPECT_EQ(combo->getNumberOfRunningActions(), 0u);

    combo->setNumber(3);  // unchanged: no pop
    EXPECT_FLOAT_EQ(combo->getScaleX(), 1.f);
    EXPECT_EQ(combo->getNumberOfRunningActions(), 0u);

    combo->setCharBoard(2.f);  // a forced relayout counts as a change
    EXPECT_FLOAT_EQ(combo->getScaleX(), 0.5f);
    EXPECT_EQ(shownText(combo->getRow()), "3");
    step(1, 0.03f);
    combo->setNumber(4);  // the earlier pop keeps running beside the new one
    EXPECT_FLOAT_EQ(combo->getScaleX(), 0.5f);
    EXPECT_EQ(combo->getNumberOfRunningActions(), 2u);
    // Enough steps for both pops to end, so the scale must settle at 1 although two actions were
    // changing it.
    step(3, 0.03f);
    EXPECT_FLOAT_EQ(combo->getScaleX(), 1.f);
}

TEST_F(NumberViewTest, TooFewFramesGiveNullAndMissingNamesLeaveTheirDigitsOut) {
    LogCapture log;
    std::vector<SpriteFrame*> nine = strip.digits();
    nine.pop_back();
    EXPECT_EQ(NumberView::create(nine), nullptr);
    EXPECT_EQ(NumberView::create(std::vector<std::string>{"a", "b"}), nullptr);
    EXPECT_EQ(ComboView::create(nine), nullptr);
    EXPECT_TRUE(log.said("ten digit frame"));

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames = strip.digits();
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("digit_" + std::to_string(i) + ".png");
        // Digit 3 is left out of the cache on purpose, so that its name is the one the view cannot
        // find.
        if (i != 3) cache->addSpriteFrame(frames[size_t(i)], names.back());
    }
    cache->setStrict(true);
    // Drops the messages from the refused views above, so the next check can be met by the
    // creation below and nothing earlier.
    log.clear();
    NumberView* view = NumberView::create(names);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.said("digit_3.png"));
    // The two 3s are dropped without leaving gaps: the 1s sit side by side at -10 and -30, not at
    // -10 and -70 as they would in a full 1331.
    view->setNumber(1331);
    EXPECT_EQ(shownText(view->getRow()), "11");
    EXPECT_EQ(centres(view->getRow()), (std::vector<float>{-10.f, -30.f}));
}

TEST_F(NumberViewTest, ViewsKeepCopiesThatChangesToTheCopyNeverReach) {
    // Rotation, offset and original size are all given distinctive values, so a copy that left one
    // at a default would show up below.
    SpriteFrame* original =
        SpriteFrame::create(strip.texture.get(), Rect(20, 0, 20, 30), true, Vec2(1.5f, -2.f), Size(24, 34));
    SpriteFrame* copy = copyFrame(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->getTexture(), original->getTexture());
    EXPECT_EQ(copy->getRect(), original->getRect());
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(copy->getOffset(), original->getOffset());
    EXPECT_EQ(copy->getOriginalSize(), original->getOriginalSize());
    RefPtr<Texture2D> other = Texture2D::createEmpty(4, 4, PixelFormat::RGBA8888);
    copy->setTexture(other.get());
    EXPECT_EQ(original->getTexture(), strip.texture.get());

    LogCapture log;
    EXPECT_EQ(copyFrame(nullptr), nullptr);
    EXPECT_TRUE(log.said("copyFrame"));

    // A digit shown by a view is a copy too: replacing the cache's frame
    // later leaves the view's digits as they were made.
    std::vector<SpriteFrame*> frames = strip.digits();
    NumberView* view = NumberView::create(frames);
    view->setNumber(2);
    Sprite* glyph = static_cast<Sprite*>(view->getRow()->getChildren()[0]);
    EXPECT_NE(glyph->getSpriteFrame(), frames[2]);
    frames[2]->setTexture(other.get());
    // Going from 2 to 22 rebuilds the glyphs from the frames the view keeps. If those were the
    // caller's objects, the texture just swapped in would appear here.
    view->setNumber(22);
    for (Node* g : view->getRow()->getChildren()) EXPECT_EQ(static_cast<Sprite*>(g)->getTexture(), strip.texture.get());
}

TEST_F(NumberViewTest, LeavingTheStageLetsGoOfEverythingOnceEvenWhenItLeavesTwice) {
    // Taken before any frame or view exists, so the later counts show just what the views still
    // hold.
    unsigned base = strip.texture->getReferenceCount();
    {
        // The RefPtrs keep both views alive after they are removed, so they can be added again and
        // inspected.
        RefPtr<NumberView> number = NumberView::create(strip.digits());
        RefPtr<FloatView> text = FloatView::create([&] {
            std::vector<SpriteFrame*> frames = strip.digits();
            frames.push_back(strip.point());
            return frames;
        }());
        strip.owned.clear();  // only the views' copies hold the strip now
        step(1);              // and the release pool has let go of the views
        number->setNumber(88);
        text->setString("8.8");
        // The second round adds and removes views that have already been cleaned up once, so
        // cleaning up must cope with a row that is gone.
        for (int round = 0; round < 2; ++round) {
            scene->addChild(number.get());
            scene->addChild(text.get());
            step(1);
            number->removeFromParentAndCleanup(true);
            text->removeFromParentAndCleanup(true);
        }
        EXPECT_EQ(number->getChildrenCount(), 0u);
        EXPECT_EQ(number->getRow(), nullptr);
        EXPECT_EQ(text->getRow(), nullptr);
        number->setNumber(5);  // not shown again, and no crash
        text->setString("5");
        EXPECT_EQ(number->getChildrenCount(), 0u);
        step(1);
        // What is left: each view's own texture reference.
        EXPECT_EQ(strip.texture->getReferenceCount(), base + 2);
    }
    // The RefPtrs have gone out of scope, and this step lets pending releases happen before the
    // final count.
    step(1);
    EXPECT_EQ(strip.texture->getReferenceCount(), base);
}

// --- FloatView ---------------------------------------------------------------------

class FloatViewTest : public NumberViewTest {
protected:
    // The point goes in last, at index 10 after the ten digits, which is the order the list form
    // of FloatView expects.
    FloatView* make() {
        std::vector<SpriteFrame*> frames = strip.digits();
        frames.push_back(strip.point());
        return FloatView::create(frames);
    }
};

TEST_F(FloatViewTest, TextsAreLaidOutFromTheirFramesEvenWhenUnchanged) {
    FloatView* view = make();
    ASSERT_NE(view, nullptr);
    view->setString("12.5");
    EXPECT_EQ(shownText(view->getRow()), "12.5");
    // 5 at -10, the 8 px point at -24, 2 at -38, 1 at -58; width 68.
    EXPECT_EQ(centres(view->getRow()), (std::vector<float>{-10.f, -24.f, -38.f, -58.f}));
    // Each glyph takes its own frame's width, so the total is 3 * 20 + 8 = 68, and the default
    // factor 0.5 gives 34.
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 34.f);

    std::vector<Node*> before = view->getRow()->getChildren();
    // Unlike a number view, setting the same text again builds new glyphs.
    view->setString("12.5");
    ASSERT_EQ(view->getRow()->getChildrenCount(), 4u);
    EXPECT_NE(view->getRow()->getChildren()[0], before[0]);

    view->setString("");
    EXPECT_EQ(view->getRow()->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 0.f);
}

// Here the spacing waits as well, whereas a number view lays out again as soon as it changes.
// Until the next text the row stays at 0.5 * 40 = 20. After it the slots are 25 px, the centres
// -12.5 and -37.5, and the row is at 1 * 50.
TEST_F(FloatViewTest, AlignmentAndSpacingWaitForTheNextText) {
    FloatView* view = make();
    view->setString("40");
    view->setViewType(1.f);
    view->setCharBoard(5.f);
    EXPECT_EQ(centres(view->getRow()), (std::vector<float>{-10.f, -30.f}));
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 20.f);
    view->setString("40");
    EXPECT_EQ(centres(view->getRow()), (std::vector<float>{-12.5f, -37.5f}));
    EXPECT_FLOAT_EQ(view->getRow()->getPositionX(), 50.f);
}

TEST_F(FloatViewTest, MapFormTakesAnyCharactersAndSkipsThoseWithout) {
    std::vector<SpriteFrame*> digits = strip.digits();
    // This frame starts at x = 200, where the point lies, so glyphText reports it as ".".
    SpriteFrame* colon = strip.frame(Rect(200, 0, 8, 30));
    FloatView* view = FloatView::create(std::map<char, SpriteFrame*>{{'0', digits[0]}, {'1', digits[1]}, {':', colon}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTexture(), strip.texture.get());
    LogCapture log;
    view->setString("10:01x");
    EXPECT_EQ(shownText(view->getRow()), "10.01");  // the colon frame reads as "." here
    // Together with the text before, 'x' has now been asked for three times, yet the log must hold
    // a single problem.
    view->setString("x1x");
    EXPECT_EQ(shownText(view->getRow()), "1");
    EXPECT_EQ(log.problems(), 1u);  // one warning for 'x', not one per use

    // Once the character has a frame it is shown like the others. It borrows the frame of digit 7,
    // so "x1" reads as "71".
    view->addfame('x', digits[7]);
    view->setString("x1");
    EXPECT_EQ(shownText(view->getRow()), "71");
    view->setNumberColor(1, 2, 3);
    for (Node* glyph : view->getRow()->getChildren()) EXPECT_EQ(glyph->getColor(), Color3B(1, 2, 3));
}

TEST_F(FloatViewTest, TooFewFramesOrNamesGiveNull) {
    LogCapture log;
    EXPECT_EQ(FloatView::create(strip.digits()), nullptr);  // ten: the point is missing
    EXPECT_EQ(FloatView::create(std::vector<std::string>(10, "n.png")), nullptr);
    EXPECT_TRUE(log.said("eleven"));
}

}  // namespace
