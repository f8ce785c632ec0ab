// The edit box: the length limit, the delegate's calls, the keyboard
// request, touches on the box and the placeholder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/FontAtlas.h"
#include "engine/Label.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::EditBox;
using engine::Size;
using engine::Vec2;

namespace {

// Types into edit boxes without a real keyboard and checks the text, the delegate's calls, touches
// and the two labels. Recorder is the delegate of every box made by makeBox(), and it writes each
// call to one list, so order and absence of calls can both be checked. Typing works only between
// openKeyboard() and the close or return that ends editing, so tests open the keyboard first. The
// fixture puts a root node on stage for the tests that need the box in a scene.
struct Recorder : engine::EditBoxDelegate {
    std::vector<std::string> calls;
    std::function<void(EditBox*)> onReturn;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    // The call is noted before the hook runs, because the hook may remove the box.
    void editBoxReturn(EditBox* box) override {
        calls.push_back("return");
        if (onReturn) onReturn(box);
    }
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        root = holdline_test::enterStageRoot();
    }
    // The root is taken down while the director still has its stage; the reset comes last and
    // leaves a clean engine for the next test.
    void TearDown() override {
        holdline_test::leaveStageRoot(root);
        engine::Director::getInstance()->reset();
    }
    // The box is not on the stage yet; a test that needs touches or removal adds it to root. The
    // recorder is a member of the fixture, so it outlives TearDown, where a box may still be
    // alive.
    EditBox* makeBox() {
        EditBox* box = EditBox::create(Size(256.f, 36.f), nullptr);
        EXPECT_NE(box, nullptr);
        box->setDelegate(&recorder);
        return box;
    }
    engine::Node* root = nullptr;
    Recorder recorder;
};

TEST_F(EditBoxTest, TheLengthLimitCountsCharacters) {
    struct Case {
        int maxLength;
        std::vector<std::string> typed;
        std::string text;
    };
    // Only what fits is taken: with "abc" in place and a limit of 5, "defg" gives just "de". A
    // limit of 0 means none. The malformed case is split into two literals because "\xffcdef"
    // would be read as one long hex escape.
    const Case cases[] = {
        {5, {"abc", "defg"}, "abcde"},
        {5, {"abcde", "f"}, "abcde"},
        {3, {"ЖЖЖЖ"}, "ЖЖЖ"},          // two bytes a character
        {2, {"码", "兑换"}, "码兑"},       // three bytes a character
        {0, {"no limit at all"}, "no limit at all"},
        {4, {"ab\xff" "cdef"}, "abcd"},  // a malformed byte does not count or stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditBox* box = makeBox();
        box->setMaxLength(c.maxLength);
        box->openKeyboard();
        // typeText() returns true whenever the keyboard is open, even if the limit lets nothing
        // in, as with the "f" after "abcde".
        for (const std::string& t : c.typed) EXPECT_TRUE(box->typeText(t));
        EXPECT_EQ(box->getText(), c.text);
    }

    // setText obeys the limit; a lower limit cuts what is there.
    EditBox* box = makeBox();
    box->setMaxLength(32);
    box->setText(std::string(40, 'x'));
    EXPECT_EQ(box->getText(), std::string(32, 'x'));
    box->setMaxLength(4);
    EXPECT_EQ(box->getText(), "xxxx");
}

TEST_F(EditBoxTest, TheDelegateHearsEditingInOrder) {
    EditBox* box = makeBox();
    box->setMaxLength(4);
    EXPECT_FALSE(box->isKeyboardRequested());
    EXPECT_FALSE(box->typeText("early")) << "no typing before the keyboard opens";
    EXPECT_TRUE(recorder.calls.empty());

    box->openKeyboard();
    EXPECT_TRUE(box->isKeyboardRequested());
    EXPECT_TRUE(box->isEditing());
    box->openKeyboard();  // already open: no second call
    box->typeText("ab");
    // Two characters fit after "ab", so the text becomes "abcd". The delegate is given the whole
    // new text, not the piece that was typed.
    box->typeText("cdef");
    box->typeText("g");  // at the limit: nothing changes, nothing said
    EXPECT_TRUE(box->pressReturn());
    EXPECT_FALSE(box->isKeyboardRequested());
    // The first return closed the keyboard, so a second one is refused and adds no calls.
    EXPECT_FALSE(box->pressReturn());
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"began", "changed:ab", "changed:abcd", "ended", "return"}));

    // setText is the program's own change: no call.
    recorder.calls.clear();
    box->setText("zz");
    EXPECT_TRUE(recorder.calls.empty());
    box->openKeyboard();
    box->closeKeyboard();
    // Closing without the return key gives "ended" but no "return".
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(EditBoxTest, ADelegateMayRemoveTheBoxOnReturn) {
    EditBox* box = makeBox();
    root->addChild(box);
    // The box is removed while its own pressReturn() is still running, so pressReturn() must be
    // able to finish after the delegate has taken the box out of the tree.
    recorder.onReturn = [](EditBox* b) { b->removeFromParentAndCleanup(true); };
    box->openKeyboard();
    box->typeText("code");
    EXPECT_TRUE(box->pressReturn());
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Draining here lets go of the pool's references within the test, so trouble from the removal
    // shows up here and not in a later test.
    engine::PoolManager::getInstance()->drain();
}

TEST_F(EditBoxTest, ACompletedTouchOnTheBoxOpensTheKeyboardUnlessTouchIsOff) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    EditBox* box = makeBox();
    // The anchor sits at the middle of the left edge, so the 256x36 box reaches 256 to the right
    // of its position and 18 up and down.
    box->setAnchorPoint(Vec2(0.f, 0.5f));
    box->setPosition(190.f, 39.f);  // covers x 190..446, y 21..57
    root->addChild(box);

    struct Case {
        const char* what;
        bool touchEnabled;
        Vec2 down, up;
        bool opens;
    };
    // A touch counts only if it both starts and ends on the box: (200, 200) has the right x but
    // lies above y 57.
    const Case cases[] = {
        {"tap inside", true, {200, 40}, {210, 45}, true},
        {"released outside", true, {200, 40}, {200, 200}, false},
        {"outside", true, {100, 40}, {100, 40}, false},
        {"touch handling off", false, {200, 40}, {200, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes what an earlier case opened; otherwise the first case would make the later ones
        // look open.
        box->closeKeyboard();
        box->setTouchEnabled(c.touchEnabled);
        dispatcher->touchBegan(1, c.down);
        dispatcher->touchEnded(1, c.up);
        EXPECT_EQ(box->isKeyboardRequested(), c.opens);
    }
    box->setTouchEnabled(false);
    box->openKeyboard();  // the program can still open it
    EXPECT_TRUE(box->isKeyboardRequested());

    // Leaving the stage closes the keyboard.
    box->removeFromParent();
    EXPECT_FALSE(box->isKeyboardRequested());
}

TEST_F(EditBoxTest, ThePlaceholderShowsInItsColourUntilTextIsEntered) {
    const holdline_test::TempDir dir("editbox");
    fs::create_directories(dir / "fonts");
    // A real font is needed for the width check below, since the label must measure actual glyphs.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "fonts/text.ttf");
    engine::FileUtils::getInstance()->setSearchPaths({dir.string()});

    EditBox* box = makeBox();
    box->setFontName("fonts/text.ttf");
    box->setPlaceholderFontColor(engine::Color3B(61, 169, 196));
    box->setPlaceHolder("Enter the code");
    engine::Label* placeholder = box->getPlaceholderLabel();
    engine::Label* text = box->getTextLabel();
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(text->isVisible());
    // The colour is set with three parts; the label holds it with full alpha, 255.
    EXPECT_EQ(placeholder->getTextColor(), engine::Color4B(61, 169, 196, 255));
    EXPECT_EQ(placeholder->getString(), "Enter the code");
    EXPECT_GT(placeholder->getContentSize().width, 0.f);

    box->openKeyboard();
    box->typeText("A1");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getString(), "A1");

    box->setInputFlag(EditBox::InputFlag::Password);
    // The flag changes only what the label shows, one star for each character; getText() still
    // gives the real text.
    EXPECT_EQ(text->getString(), "**");
    EXPECT_EQ(box->getText(), "A1");
    box->setText("");
    // Emptying the text is enough to bring the placeholder back, even though the keyboard is still
    // open.
    EXPECT_TRUE(placeholder->isVisible());

    // The face cache outlives this test, so it is emptied before the temporary directory with the
    // font goes away.
    engine::FontFace::purgeCache();
}

}  // namespace
