// The code entry box: its preset look and place, and a keyboard that opens
// only through its owner's button.

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "ui/ClickButton.h"
#include "ui/ToolkitFixture.h"
#include "ui/ZEditBox.h"

using engine::Vec2;

namespace {

using ZEditBoxTest = holdline_test::ToolkitFixture;

// Checks what create() alone sets: no parent, text or placeholder is given first. The anchor is
// the middle of the left edge, so position (190, 39) fixes the left end and the 256 px run right
// from there.
TEST_F(ZEditBoxTest, ComesWithTheGamesPreset) {
    ZEditBox* box = ZEditBox::create();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), engine::Size(256.f, 36.f));
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(box->getPosition(), Vec2(190.f, 39.f));
    EXPECT_EQ(box->getFontName(), "fonts/text.ttf");
    EXPECT_FALSE(box->isTouchEnabled());
}

TEST_F(ZEditBoxTest, PlaceholderShowsInItsColourUntilTextIsEntered) {
    ZEditBox* box = ZEditBox::create();
    scene->addChild(box);
    box->setMaxLength(32);
    box->setPlaceHolder("enter a code");
    engine::Label* placeholder = box->getPlaceholderLabel();
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->getTextColor(), engine::Color4B(61, 169, 196, 255));
    // The text is entered after popKeyBoard, the same call the opener button makes in the next
    // test, so no touch is needed here.
    box->popKeyBoard();
    box->typeText("ABC123");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(box->getText(), "ABC123");
}

TEST_F(ZEditBoxTest, OnlyTheOwnersButtonOpensTheKeyboard) {
    ZEditBox* box = ZEditBox::create();
    scene->addChild(box);
    // The box spans x 190..446, y 21..57.
    tap(300.f, 39.f);
    EXPECT_FALSE(box->isKeyboardRequested()) << "touching the field itself does nothing";

    frame("cell.png", 256.f, 36.f);
    ClickButton* opener = ClickButton::create("cell.png", "cell.png", "cell.png");
    // 318 is 190 + 256 / 2, so a cell of the box's own size covers it exactly and a tap at x 300
    // falls on both.
    opener->setPosition(318.f, 39.f);
    opener->setReleasedCallBack([box] { box->popKeyBoard(); });
    scene->addChild(opener);

    // Press and release both lie inside the opener, so only the distance moved can cancel the
    // press.
    down(300.f, 39.f);
    move(330.f, 39.f);  // a drag of 30 px gives the press up
    up(330.f, 39.f);
    EXPECT_FALSE(box->isKeyboardRequested());
    // The same point without the drag must work, which shows that the opener itself was live.
    tap(300.f, 39.f);
    EXPECT_TRUE(box->isKeyboardRequested());
    EXPECT_TRUE(box->isEditing());
}

}  // namespace
