// The modal message box: its three forms and their layouts, the order of
// closing and callbacks, pushes while open or closing, reward slots, the
// fall-backs without a box, and what happens when a box leaves the stage.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GuideInfo.h"
#include "engine/EventDispatcher.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Screenshot.h"
#include "support/LogCapture.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"
#include "ui/ToolkitFixture.h"

using engine::Vec2;
namespace fs = std::filesystem;

namespace {

// Where installFonts copies its two fonts from. The copy throws if they are not installed there,
// which fails the tests that need real text.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Panel 518 x 460 centred on (320, 568) when shown: panel point (x, y) is
// world (61 + x, 338 + y). Buttons 120 x 60.
Vec2 onPanel(float x, float y) { return Vec2(61.f + x, 338.f + y); }
// Button centres in world space: OK at (320, 414), Confirm at (435, 414), Cancel at (205, 414). OK
// spans x 260 to 380 and Confirm 375 to 495, so the places overlap by 5 px; taps go to the
// centres, where only one button can be meant.
const Vec2 kOk = onPanel(259.f, 76.f), kConfirm = onPanel(374.f, 76.f), kCancel = onPanel(144.f, 76.f);

// Provides the pictures and texts the box asks for, in the sizes that the button positions above
// rely on. The pushes are static calls, so tests act through TheMessageBox and look at the box
// from addBox for the result.
class MessageBoxTest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // These texts come back as titles in the tests: the first for rewards and unlocks, the
        // second for confirm boxes.
        holdline_test::writeFile(assets / "TEXTID/10000", "Attention");
        holdline_test::writeFile(assets / "TEXTID/10003", "Please confirm");
        frame("messagebox_ui_back.png", 518.f, 460.f);
        for (const char* name : {"messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", "messagebox_ui_confirm_0.png",
                                 "messagebox_ui_confirm_1.png", "messagebox_ui_cancle_0.png",
                                 "messagebox_ui_cancle_1.png"})
            frame(name, 120.f, 60.f);
        // The slot backgrounds: the first goes with a count, the second with an unlocked item,
        // whose count is 0.
        gotFrame = frame("messagebox_ui_slot.png", 130.f, 130.f);
        unlockFrame = frame("messagebox_ui_slot_unlock.png", 130.f, 130.f);
        for (int i = 0; i < 10; ++i) frame("messagebox_number_" + std::to_string(i) + ".png", 20.f, 28.f);
        // Static as well; the test for guide 52 depends on finding it empty.
        GuideInfo::guideMap.clear();
    }

    // Creating the box already makes it the instance that the static pushes reach; adding it puts
    // it on stage. Tests about leaving pass a layer of their own as the parent.
    TheMessageBox* addBox(engine::Node* parent = nullptr) {
        TheMessageBox* box = TheMessageBox::create();
        EXPECT_NE(box, nullptr);
        (parent ? parent : scene)->addChild(box, 10);
        return box;
    }

    // A little longer than the 0.2 s slide, so the box has come to rest after a push or a close.
    void settle() { step(framesFor(0.25f)); }

    // Called by the tests that measure or draw text. It has to run before the box is made, so that
    // its labels find the fonts.
    void installFonts() {
        fs::create_directories(assets / "fonts");
        fs::copy_file(std::string(kDejaVu) + "DejaVuSans.ttf", assets / "fonts/text.ttf");
        fs::copy_file(std::string(kDejaVu) + "DejaVuSans-Bold.ttf", assets / "fonts/title.ttf");
    }

    // The callback holds a reference, so the counter must live as long as the callback can still
    // be called.
    std::function<void()> count(int& n) {
        return [&n] { ++n; };
    }

    engine::SpriteFrame *gotFrame = nullptr, *unlockFrame = nullptr;
    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

// What a user could see and press, gathered into one value for comparison with the table.
struct Shown {
    bool ok, confirm, cancel;
    std::vector<float> slotXs;  // of the visible slots, in order
};

// A button counts as shown when it is visible and also unlocked, because a visible but locked one
// takes no touch. Slots are read from left to right and are all checked to stand at the same
// height.
Shown shownParts(TheMessageBox* box) {
    Shown s{box->getOkButton()->isVisible() && !box->getOkButton()->isLocked(),
            box->getConfirmButton()->isVisible() && !box->getConfirmButton()->isLocked(),
            box->getCancelButton()->isVisible() && !box->getCancelButton()->isLocked(),
            {}};
    for (int i = 0; i < 3; ++i)
        if (box->getSlot(i)->isVisible()) {
            EXPECT_EQ(box->getSlot(i)->getPositionY(), 246.f);
            s.slotXs.push_back(box->getSlot(i)->getPositionX());
        }
    return s;
}

TEST_F(MessageBoxTest, EachFormShowsItsButtonsSlotsAndTitle) {
    TheMessageBox* box = addBox();
    engine::SpriteFrame* icon = frame("icon.png", 40.f, 40.f);
    const engine::Color3B red(255, 0, 0), green(0, 255, 0);
    struct Case {
        const char* what;
        std::function<void()> push;
        Shown expected;
        std::string title;
        engine::Color3B titleColour;
        std::string text;
    };
    // The panel is 518 wide, so its middle is 259. One slot stands there, two at 259 - 95 and 259
    // + 95, and three at 259 - 144, 259 and 259 + 144. With slots 130 wide this leaves gaps of 60
    // and 14 px.
    const Case cases[] = {
        {"message", [] { TheMessageBox::pushMessage("the text", "the title", MessageEmptyCall); },
         {true, false, false, {}}, "the title", red, "the text"},
        {"confirm", [] { TheMessageBox::pushConfirm("sure?", MessageEmptyCall, MessageEmptyCall); },
         {false, true, true, {}}, "Please confirm", red, "sure?"},
        {"one reward", [&] { TheMessageBox::pushItem(icon, 3); }, {true, false, false, {259.f}}, "Attention", green,
         ""},
        {"two rewards", [&] { TheMessageBox::pushItem(icon, 3, icon, 4); }, {true, false, false, {164.f, 354.f}},
         "Attention", green, ""},
        {"three rewards", [&] { TheMessageBox::pushItem(icon, 3, icon, 4, icon, 5); },
         {true, false, false, {115.f, 259.f, 403.f}}, "Attention", green, ""},
        {"unlock", [] { TheMessageBox::pushUnlock("no/such/image.png"); }, {true, false, false, {259.f}},
         "Attention", green, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box is not closed between the cases. Each push therefore has to hide the buttons,
        // slots and text of the form before it, for instance the confirm pair when rewards follow.
        c.push();
        settle();
        Shown s = shownParts(box);
        EXPECT_EQ(s.ok, c.expected.ok);
        EXPECT_EQ(s.confirm, c.expected.confirm);
        EXPECT_EQ(s.cancel, c.expected.cancel);
        // The order matters as well as the positions, since slots are filled from the left.
        EXPECT_EQ(s.slotXs, c.expected.slotXs);
        EXPECT_EQ(box->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(box->getTitleLabel()->getColor(), c.titleColour);
        EXPECT_EQ(box->getMessageLabel()->getString(), c.text);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isListening());
        EXPECT_EQ(box->getPanel()->getPosition(), Vec2(320.f, 568.f));
        // Half of 255: the backdrop darkens the scene but leaves it visible.
        EXPECT_EQ(box->getOpacity(), 128);
    }
}

// A tap on OK starts the closing, then runs the callback, and the slide out follows over the next
// frames. Callers can thus push a new box from the callback.
TEST_F(MessageBoxTest, OkClosesAndRunsItsCallbackInTheSameFrame) {
    TheMessageBox* box = addBox();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getPanel()->getPosition(), Vec2(320.f, -568.f));
    int ok = 0;
    bool closingWhenCalled = false;
    TheMessageBox::pushMessage("text", TheMessageBox::_origin_attention, [&] {
        ++ok;
        // Sampled inside the callback, since after the tap it could no longer be told which of the
        // two came first.
        closingWhenCalled = !box->isListening() && box->getOkButton()->isLocked();
    });
    settle();
    tap(kOk.x, kOk.y);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(closingWhenCalled) << "the closing has started when the callback runs";
    EXPECT_TRUE(box->isVisible()) << "still sliding out";
    // One frame beyond the slide, so that the step which hides the box has run too.
    step(framesFor(0.2f) + 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getPanel()->getPosition(), Vec2(320.f, -568.f));
    EXPECT_EQ(box->getOpacity(), 0);
    // The same place once more: a closed box must not run the old callback again.
    tap(kOk.x, kOk.y);
    EXPECT_EQ(ok, 1);
}

TEST_F(MessageBoxTest, ConfirmAndCancelEachRunOnlyTheirOwnCallback) {
    addBox();
    struct Case {
        Vec2 where;
        int confirms, cancels;
    };
    // Two rounds on one box. The settle after the tap lets it close, so the second round starts
    // from a hidden box.
    for (const Case& c : {Case{kConfirm, 1, 0}, Case{kCancel, 0, 1}}) {
        int confirms = 0, cancels = 0;
        TheMessageBox::pushConfirm("sure?", count(confirms), count(cancels));
        settle();
        tap(c.where.x, c.where.y);
        settle();
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(cancels, c.cancels);
    }
}

TEST_F(MessageBoxTest, ASecondPushReplacesTheFirstAndItsCallbacks) {
    TheMessageBox* box = addBox();
    int first = 0, second = 0;
    // Both callbacks raise the same counter, so a call of either one after the second push would
    // show.
    TheMessageBox::pushConfirm("first", count(first), count(first));
    TheMessageBox::pushMessage("second", "title 2", count(second));
    settle();
    EXPECT_EQ(box->getMessageLabel()->getString(), "second");
    EXPECT_FALSE(box->getCancelButton()->isVisible());
    // OK closes the box; the next two taps go to the places of the first form's buttons, which
    // must be dead by then.
    tap(kOk.x, kOk.y);
    tap(kConfirm.x, kConfirm.y);
    tap(kCancel.x, kCancel.y);
    settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(MessageBoxTest, ACallbackThatPushesKeepsTheBoxOnScreen) {
    TheMessageBox* box = addBox();
    int followUp = 0;
    // The inner push runs when the closing has already begun, so it has to stop the slide out as
    // well as set the new text and callback.
    TheMessageBox::pushMessage("one", "t", [&] { TheMessageBox::pushMessage("two", "t", count(followUp)); });
    settle();
    tap(kOk.x, kOk.y);
    // Well past the 0.2 s slide. If the closing were still under way, the box would be hidden by
    // now.
    step(framesFor(0.5f));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isListening());
    EXPECT_EQ(box->getMessageLabel()->getString(), "two");
    EXPECT_EQ(box->getPanel()->getPosition(), Vec2(320.f, 568.f));
    tap(kOk.x, kOk.y);
    EXPECT_EQ(followUp, 1);
}

TEST_F(MessageBoxTest, APushWhileClosingReopens) {
    TheMessageBox* box = addBox();
    TheMessageBox::pushMessage("one", "t", MessageEmptyCall);
    settle();
    tap(kOk.x, kOk.y);
    // Half way through the slide out, with the panel between its two places. The push has to bring
    // it back from there and also restore the opacity.
    step(framesFor(0.1f));
    TheMessageBox::pushMessage("again", "t", MessageEmptyCall);
    step(framesFor(0.5f));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getPanel()->getPosition(), Vec2(320.f, 568.f));
    EXPECT_EQ(box->getOpacity(), 128);
}

TEST_F(MessageBoxTest, AShownBoxSwallowsTouchesAndAClosingOneLetsThemThrough) {
    addFloor();
    addBox();
    TheMessageBox::pushMessage("modal", "t", MessageEmptyCall);
    settle();
    // Two kinds of miss: (20, 20) is off the panel, which starts at (61, 338), and (320, 600) is
    // on the panel but above the buttons. Both must stop at the box.
    tap(20.f, 20.f);
    tap(320.f, 600.f);
    EXPECT_EQ(floorTouches, 0);
    tap(kOk.x, kOk.y);
    tap(20.f, 20.f);  // during the slide out
    EXPECT_EQ(floorTouches, 1);
}

// No box is made here. A message falls back to a toast with its text, while its title is dropped
// and no callback runs. A caller waiting for OK therefore gets no answer.
TEST_F(MessageBoxTest, WithoutABoxMessagesBecomeToastsAndTheRestShowsNothing) {
    int runs = 0;
    TheMessageBox::pushMessage("offline text", "ignored title", count(runs));
    TheMessageBox::pushConfirm("confirm?", count(runs), count(runs));
    TheMessageBox::pushItem(gotFrame, 2);
    TheMessageBox::pushUnlock("x.png");
    step(5);
    EXPECT_EQ(toasts, std::vector<std::string>{"offline text"});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(TheMessageBox::getInstance(), nullptr);
}

TEST_F(MessageBoxTest, RewardSlotsShowCountOrUnlockAndFitTheIcon) {
    TheMessageBox* box = addBox();
    struct Case {
        float w, h;
        int count;
        float scale;
        Vec2 iconAt;
    };
    // The icon is fitted to a width of 106 first, then to a height of 64 with a count or 79 when
    // unlocked, and is not enlarged. At 212 x 180 the width gives 0.5 and so 90 high, still over
    // 64, which makes the final scale 64 / 180. The last case, 70 high, fits 79 but would not fit
    // 64.
    const Case cases[] = {
        {200.f, 100.f, 5, 106.f / 200.f, {65.f, 84.f}},  // too wide
        {50.f, 128.f, 5, 0.5f, {65.f, 84.f}},           // too high
        {100.f, 60.f, 5, 1.f, {65.f, 84.f}},            // fits
        {212.f, 180.f, 5, 64.f / 180.f, {65.f, 84.f}},  // wide, then still too high
        {50.f, 158.f, 0, 0.5f, {65.f, 79.f}},           // unlocked: 79 high
        {100.f, 70.f, 0, 1.f, {65.f, 79.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " count " + std::to_string(c.count));
        // The size is part of the name, so each case gets a frame of its own in the cache.
        engine::SpriteFrame* icon = frame("icon_" + std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)), c.w, c.h);
        // The slot is read right after the push, with no frame stepped: the layout is done inside
        // the call, not during the slide in.
        TheMessageBox::pushItem(icon, c.count);
        MessageItemSlot* slot = box->getSlot(0);
        EXPECT_TRUE(slot->getIcon()->isFrameDisplayed(icon));
        EXPECT_NEAR(slot->getIcon()->getScale(), c.scale, 1e-4);
        EXPECT_EQ(slot->getIcon()->getPosition(), c.iconAt);
        EXPECT_TRUE(slot->isFrameDisplayed(c.count ? gotFrame : unlockFrame));
        // A count of 0 means an unlocked item: it swaps the background and hides the number
        // instead of showing 0.
        EXPECT_EQ(slot->getCountView()->isVisible(), c.count != 0);
        if (c.count) {
            EXPECT_EQ(slot->getCountView()->getNumber(), c.count);
        }
    }
}

TEST_F(MessageBoxTest, AnImageThatCannotBeLoadedShowsThePlaceholder) {
    TheMessageBox* box = addBox();
    holdline_test::LogCapture log;
    // This form takes a path where other tests pass a frame. A failed load is logged with the
    // path, and the slot still gets a frame, so the icon is not empty.
    TheMessageBox::pushItem("Icons/missing.png", 1);
    engine::SpriteFrame* shown = box->getSlot(0)->getIcon()->getSpriteFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isPlaceholder());
    EXPECT_TRUE(log.said("Icons/missing.png"));
}

TEST_F(MessageBoxTest, RewardOkDoesNothingUnlessSetOkCallFollowsThePush) {
    addBox();
    int early = 0, late = 0;
    // Set too early: the push that follows puts its own empty callback in place. setOKCall has to
    // come after pushItem to have an effect.
    TheMessageBox::setOKCall(count(early));
    TheMessageBox::pushItem(gotFrame, 1);
    settle();
    tap(kOk.x, kOk.y);
    EXPECT_EQ(early, 0);

    // The box is still closing from the tap above, so this push also reopens it.
    TheMessageBox::pushItem(gotFrame, 1);
    TheMessageBox::setOKCall(count(late));
    settle();
    tap(kOk.x, kOk.y);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 0);
}

// A request by type leaves its key in guideMap even though no guide starts, as the overlay's own
// tests show. The key 52 is therefore the trace that the overlay was asked.
TEST_F(MessageBoxTest, RewardBoxesAskTheOverlayForGuide52) {
    addBox();
    TheMessageBox::pushItem(gotFrame, 1);
    // Uses count and not square brackets, which would add the key and spoil the second check.
    EXPECT_EQ(GuideInfo::guideMap.count(52), 0u) << "no overlay: no request";
    GuideUI* guide = GuideUI::create();
    scene->addChild(guide, 11);
    TheMessageBox::pushItem(gotFrame, 1);
    EXPECT_EQ(GuideInfo::guideMap.count(52), 1u);
    EXPECT_FALSE(GuideUI::_guide_is_running);
}

// The registering happens while the box is created; no push is needed. All three keys name the
// same OK button.
TEST_F(MessageBoxTest, OkButtonIsRegisteredForTheTutorial) {
    TheMessageBox* box = addBox();
    for (const char* key : {"to_confirm1", "to_confirm2", "to_confirm3"})
        EXPECT_TRUE(GuideUI::isButtonRegistered(key, box->getOkButton())) << key;
}

// The callbacks are static and shared by all boxes, and two boxes overlap during a scene change. A
// box that leaves must drop what was set for itself, without touching the instance or the
// callbacks of the box that replaced it.
TEST_F(MessageBoxTest, LeavingTheStageForgetsTheBoxAndItsCallbacksOnly) {
    engine::Node* oldLayer = engine::Node::create();
    scene->addChild(oldLayer);
    TheMessageBox* oldBox = addBox(oldLayer);
    int oldRuns = 0, newRuns = 0;
    TheMessageBox::pushConfirm("old", count(oldRuns), count(oldRuns));

    // The next scene's box is made while the old one is still on stage.
    TheMessageBox* newBox = addBox();
    TheMessageBox::pushMessage("new", "t", count(newRuns));
    oldLayer->removeFromParent();
    EXPECT_EQ(TheMessageBox::getInstance(), newBox);
    // Called directly, since the old box and its buttons are gone. They must still hold something
    // callable, as an empty std::function would throw here.
    TheMessageBox::_confirm_callback();
    TheMessageBox::_cancle_callback();
    EXPECT_EQ(oldRuns, 0) << "callbacks set for the box that left are gone";
    settle();
    tap(kOk.x, kOk.y);
    EXPECT_EQ(newRuns, 1) << "those of the current box survive";
    (void)oldBox;

    // With the last box gone the instance is cleared too, so the next message turns into a toast
    // instead of reaching a node that has left.
    newBox->removeFromParent();
    EXPECT_EQ(TheMessageBox::getInstance(), nullptr);
    TheMessageBox::pushMessage("toast now", "t", MessageEmptyCall);
    EXPECT_EQ(toasts, std::vector<std::string>{"toast now"});
}

// Such a box is never on stage, so clearing the instance cannot be left to the code that runs on
// leaving; its destruction has to do it as well.
TEST_F(MessageBoxTest, ABoxDestroyedWithoutEverBeingShownIsForgotten) {
    TheMessageBox* box = TheMessageBox::create();
    ASSERT_EQ(TheMessageBox::getInstance(), box);
    step(1);  // the release pool lets it go
    EXPECT_EQ(TheMessageBox::getInstance(), nullptr);
}

TEST_F(MessageBoxTest, MissingPicturesInStrictModeGiveNoBox) {
    // One picture out of the set is enough. The creation fails as a whole, and the instance stays
    // empty, so later messages fall back to toasts.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("messagebox_ui_cancle_1.png");
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    holdline_test::LogCapture log;
    EXPECT_EQ(TheMessageBox::create(), nullptr);
    EXPECT_EQ(TheMessageBox::getInstance(), nullptr);
    TheMessageBox::pushMessage("falls back", "t", MessageEmptyCall);
    EXPECT_EQ(toasts, std::vector<std::string>{"falls back"});
}

TEST_F(MessageBoxTest, TextsAreShownAsGiven) {
    TheMessageBox* box = addBox();
    // Text with format signs must come through unchanged, which it would not if it were passed on
    // as a format string.
    const std::string text = "100% %s %n %d{}";
    TheMessageBox::pushMessage(text, "%s%s%s", MessageEmptyCall);
    EXPECT_EQ(box->getMessageLabel()->getString(), text);
    EXPECT_EQ(box->getTitleLabel()->getString(), "%s%s%s");
}

TEST_F(MessageBoxTest, LongTextsWrapAt400AndGrowDownwards) {
    installFonts();
    TheMessageBox* box = addBox();
    TheMessageBox::pushMessage("short", "t", MessageEmptyCall);
    engine::Label* label = box->getMessageLabel();
    // Without a font the sizes below would say nothing about wrapping.
    ASSERT_TRUE(label->hasFont());
    float oneLine = label->getContentSize().height;
    // Two words of 30 wide letters, each followed by a space, so the lines have places to break.
    TheMessageBox::pushMessage(std::string(30, 'w') + " " + std::string(30, 'w') + " and more words to wrap", "t",
                               MessageEmptyCall);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_LE(label->getContentSize().width, 400.f);
    EXPECT_GT(label->getContentSize().height, oneLine);
    engine::Rect box_ = label->getBoundingBox();
    // The label hangs from its top edge: extra lines extend it towards the buttons and do not push
    // it into the title.
    EXPECT_NEAR(box_.getMaxY(), 324.f, 0.01f) << "the top stays where it was";
}

// The sample package's atlases hold every picture the box, the loading
// mask and the tutorial overlay ask for.
TEST_F(MessageBoxTest, SamplePackageHoldsEveryWidgetPicture) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to check the built package";
    const fs::path package = fs::path(build) / "assets";
    ASSERT_TRUE(fs::exists(package / "UI")) << "build the assets target";
    // Throws away the frames the fixture registered. They have the same names as the package's and
    // would hide a picture missing from it.
    engine::SpriteFrameCache::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths({package.string()});
    // Comes after destroyInstance, since the setting belongs to the cache that is now created
    // anew. In strict mode a missing picture makes the box fail, but the mask and the overlay
    // merely lack a part, hence the checks on the roller and the copy button.
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    holdline_test::LogCapture log;
    ASSERT_NE(TheMessageBox::create(), nullptr);
    LoadingMask* mask = LoadingMask::create();
    ASSERT_NE(mask, nullptr);
    EXPECT_NE(mask->getRoller(), nullptr);
    GuideUI* guide = GuideUI::create();
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(guide->getCopyButton(), nullptr);
    // Catches pictures whose absence does not show in the pointers checked above.
    EXPECT_EQ(log.problems("frames"), 0u) << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_EQ(log.problems("ui"), 0u) << (log.lines.empty() ? "" : log.lines.front());
}

// A picture of a box over a scene, kept in the build folder for a person to
// look at. It also checks the backdrop darkens what lies behind it.
TEST_F(MessageBoxTest, ScreenshotOfAMessageBoxOverAScene) {
    engine::GLView* view = engine::GLView::createWithFrameSize("message box", engine::Size(640.f, 1136.f));
    view->setDesignResolutionSize(640.f, 1136.f, engine::ResolutionPolicy::ShowAll);
    director()->setOpenGLView(view);
    // The view is set up first. On a machine without a graphics context the renderer is empty and
    // the test is skipped, not failed.
    renderer = engine::GLRenderer::create();
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    director()->setRenderer(renderer.get());

    installFonts();
    // Registers a frame filled with one colour. It has to run before addBox, because the box takes
    // its frames when it is created.
    auto solid = [](const std::string& name, int w, int h, engine::Color4B c) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        engine::Texture2D* t = engine::Texture2D::createWithData(px, w, h, engine::PixelFormat::RGBA8888, false, name);
        engine::SpriteFrame* f = engine::SpriteFrame::create(t, engine::Rect(0.f, 0.f, float(w), float(h)));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
    };
    solid("messagebox_ui_back.png", 518, 460, engine::Color4B(60, 70, 90, 255));
    solid("messagebox_ui_ok_0.png", 120, 60, engine::Color4B(40, 160, 60, 255));
    solid("messagebox_ui_ok_1.png", 120, 60, engine::Color4B(20, 100, 30, 255));

    // A light grey scene behind the box, so that the darkening can be measured.
    engine::LayerColor* backdrop = engine::LayerColor::create(engine::Color4B(200, 200, 200, 255));
    scene->addChild(backdrop);
    addBox();
    TheMessageBox::pushMessage("The connection to the server was lost. Please check the network and try again.",
                               "Attention", MessageEmptyCall);
    step(framesFor(0.3f));

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readScreen(&rgba, &w, &h));
    ASSERT_EQ(w, 640);
    // The rows in the buffer start at the top while world y starts at the bottom, so y 20 is row
    // 1136 - 1 - 20 = 1115. The index is (1115 * 640 + 20) * 4, with four bytes per pixel.
    const uint8_t* corner = &rgba[(size_t(h - 1 - 20) * size_t(w) + 20) * 4];  // (20, 20), off the panel
    // An opacity of 128 lets 127 / 255 of the grey through: 200 * 127 / 255 is 99 in whole
    // numbers. The tolerance of 3 allows for rounding in the blending.
    EXPECT_NEAR(corner[0], 200 * 127 / 255, 3) << "the backdrop is half dark";

    const char* buildDir = std::getenv("HOLDLINE_BUILD_DIR");
    // Outside ctest there is no build folder to keep the picture in, so it goes to the temporary
    // one.
    fs::path out = buildDir ? fs::path(buildDir) / "artefacts" : tmp.path();
    fs::create_directories(out);
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot((out / "message_box.png").string(), &error)) << error;
}

}  // namespace
