// The redeem-code popup over the menu: its entry and exit, the code box,
// and the profile's redeem request it starts.

#include <gtest/gtest.h>

#include <string>

#include "AccountFixture.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/ZEditBox.h"

namespace login_test {
namespace {

using Via = holdline_test::ScriptedTransport::Via;
// Answers are scripted and requests counted under this path, so it must equal the one the profile
// sends to.
const char* const kRedeem = "/codeExchange.json";

// The tests reach the popup as a player does: open() builds the account tab and taps its redeem
// button, type() enters a code through the keyboard, and a tap on OK or cancel ends it. The
// transport then shows what was sent, and redeem() whether the popup is still up.
class RedeemPopup : public AccountFixture {
protected:
    // Opened from the tab's redeem button and slid in.
    RedeemCodeCell* open() {
        tab = buildTab(1);
        if (!tab) return nullptr;
        tapNode(tab->_redeem_button);
        // 12 frames are the 0.2 s of the entry slide, so the panel rests at the centre when the
        // popup is returned.
        step(12);
        return redeem();
    }
    // The input button opens the keyboard; the text is typed on it.
    static void type(RedeemCodeCell* popup, const std::string& code) {
        tapNode(popup->_input_button);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(popup->_code_box->isEditing());
        popup->_code_box->typeText(code);
    }
};

TEST_F(RedeemPopup, EntersFromTheLeftWithAnEmptyBox) {
    MenuOptionPageAccount* t = buildTab(1);
    tapNode(t->_redeem_button);
    // Fetched before any further step, so the panel is still on its way in.
    RedeemCodeCell* popup = redeem();
    ASSERT_NE(popup, nullptr);
    EXPECT_LT(popup->_panel->getPositionX(), width() / 2.f);
    step(12);
    EXPECT_FLOAT_EQ(popup->_panel->getPositionX(), width() / 2.f);
    EXPECT_EQ(popup->_code_box->getText(), "");
    EXPECT_EQ(popup->_code_box->getPlaceHolder(), text("200001"));
    // The box takes no touches itself, which leaves the input button as the way to the keyboard.
    EXPECT_FALSE(popup->_code_box->isTouchEnabled());
}

TEST_F(RedeemPopup, AnEmptyCodeSendsNothing) {
    RedeemCodeCell* popup = open();
    ASSERT_NE(popup, nullptr);
    tapNode(popup->_ok_button);
    // Half a second gives a late request or a closing slide time to show up.
    step(30);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(redeem(), popup);
    EXPECT_FALSE(overlayBlocking());
}

TEST_F(RedeemPopup, ACodeLongerThanThirtyTwoCharactersCannotBeTyped) {
    RedeemCodeCell* popup = open();
    ASSERT_NE(popup, nullptr);
    type(popup, std::string(33, 'A'));
    EXPECT_EQ(popup->_code_box->getText(), std::string(32, 'A'));
    // Characters, not bytes: 32 two-byte letters fit.
    popup->_code_box->setText("");
    // 33 letters of two bytes make 66 bytes. The limit keeps 32 letters, which is the first 64
    // bytes; a limit counted in bytes would have cut after 16 letters.
    std::string wide;
    for (int i = 0; i < 33; ++i) wide += "\xC3\xA9";
    popup->_code_box->typeText(wide);
    EXPECT_EQ(popup->_code_box->getText(), wide.substr(0, 64));
}

TEST_F(RedeemPopup, TheCodeReachesTheBodyEncoded) {
    RedeemCodeCell* popup = open();
    ASSERT_NE(popup, nullptr);
    type(popup, "a&b=c%d \xC3\xA9");
    tapNode(popup->_ok_button);
    // The user id and token are encoded as well as the code: & becomes %26, = becomes %3D, %
    // becomes %25 and a space %20. Left as they are, the & and = in the code would split it into
    // further fields.
    EXPECT_EQ(transport.lastBody(kRedeem), "userId=U%267&token=t%3Dk&code=a%26b%3Dc%25d%20%C3%A9");
}

TEST_F(RedeemPopup, AFailedRequestLeavesThePopupUnderTheReconnectPrompt) {
    RedeemCodeCell* popup = open();
    ASSERT_NE(popup, nullptr);
    type(popup, "CODE1");
    tapNode(popup->_ok_button);
    // No answer is scripted for the path here, so the one request fails.
    EXPECT_EQ(transport.count(kRedeem), 1u);
    step(30);
    EXPECT_EQ(boxText(), text("10136"));
    EXPECT_FALSE(overlayBlocking());
    EXPECT_EQ(redeem(), popup);
    EXPECT_FLOAT_EQ(popup->_panel->getPositionX(), width() / 2.f);
}

TEST_F(RedeemPopup, HandledRepliesCloseThePopup) {
    struct Case {
        const char* reply;
        const char* boxId;  // null: no box
        bool closes;
    } cases[] = {
        {R"({"resultCode":1,"data":""})", "50006", true},
        {R"({"resultCode":2})", "50007", true},
        {R"({"resultCode":3})", "50008", true},
        {R"({"resultCode":4})", nullptr, false},
    };
    // Each round opens a new tab and popup and scripts the path anew. What a round leaves on the
    // menu must go before the next, or redeem() could find the old popup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        transport.answer(kRedeem, c.reply);
        RedeemCodeCell* popup = open();
        ASSERT_NE(popup, nullptr);
        type(popup, "CODE1");
        tapNode(popup->_ok_button);
        step(15);
        EXPECT_EQ(boxText(), c.boxId ? text(c.boxId) : "");
        EXPECT_EQ(redeem() == nullptr, c.closes);
        EXPECT_FALSE(overlayBlocking());
        if (c.boxId) pressBoxOk();
        // Result code 4 shows no box and leaves the popup up, so it is removed by hand.
        if (RedeemCodeCell* left = redeem()) left->removeFromParent();
        tab->removeFromParent();
    }
}

TEST_F(RedeemPopup, CancelWhileEnteringJumpsToTheCentreAndSlidesOut) {
    MenuOptionPageAccount* t = buildTab(1);
    tapNode(t->_redeem_button);
    RedeemCodeCell* popup = redeem();
    ASSERT_NE(popup, nullptr);
    step(2);
    const float entering = popup->_panel->getPositionX();
    // Makes sure the cancel comes while the panel is still left of zero, far from its resting
    // place.
    ASSERT_LT(entering, 0.f);
    tapNow(popup->_cancel_button);
    // Halfway out from the centre: 71 % of the way to -w/2 (sine-out).
    step(5);
    const float w = width();
    // With w = 1000 the panel should be near 500 - 707 = -207, give or take 100. A slide begun
    // from where the panel was, left of zero, would already be below -353 and miss that band.
    EXPECT_NEAR(popup->_panel->getPositionX(), w / 2.f - w * 0.707f, w * 0.1f);
    step(4);
    EXPECT_LT(popup->_panel->getPositionX(), -w / 2.f + 30.f);
    // The popup stays until the slide is over: 5 + 4 + 3 frames make up its 0.2 s.
    EXPECT_EQ(redeem(), popup);
    // The layer does not fade.
    EXPECT_EQ(popup->getOpacity(), RedeemCodeCell::kOpacity);
    step(3);  // 0.2 s after the press
    EXPECT_EQ(redeem(), nullptr);
}

}  // namespace
}  // namespace login_test
