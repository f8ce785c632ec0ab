// The binding and rename popup over the menu, stepped, with the fake host
// account service and the scripted transport: its holder moves, the host
// login poll, the account check, closing, and renaming.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "AccountFixture.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

using Via = holdline_test::ScriptedTransport::Via;
using When = holdline_test::ScriptedTransport::When;

// Runs the popup from a press to its end and checks where its holder stands, what was sent and
// which box came up. A platform press starts a host login that is polled every 15 frames; a
// success sets the static _ptag and sends the account check, whose answer decides whether the
// binding request follows. The holder's x tells the panel: half a width is the platform choice,
// minus half a width the rename panel. Host results and scripted answers must be in place before
// the press that uses them, and the profile and tag outlive a popup, so loops reset them.
class BindingPopup : public AccountFixture {
protected:
    float w() const { return width(); }
    float h() const { return height(); }
};

// Halfway through a 0.2 s move: sine-in has covered 29 %, sine-out 71 %.
float halfway(bool easeIn) { return easeIn ? 1.f - std::cos(3.14159265f / 4.f) : std::sin(3.14159265f / 4.f); }

TEST_F(BindingPopup, TheHolderMovesWithItsEasings) {
    struct Case {
        const char* name;
        std::function<void(MenuOptionBinding*)> move;
        // ChangeName is the one row with its own start: it first puts the holder at -W, wherever
        // it stood, and then slides it right to -W/2.
        float fromX;  // where the move starts (0: where the holder stands)
        float toX;
        bool easeIn;
    };
    const float W = w();
    const Case cases[] = {
        {"popUp", [](MenuOptionBinding* p) { p->popUp(); }, 0.f, W / 2.f, true},
        {"viewRegister", [](MenuOptionBinding* p) { p->viewRegister(); }, 0.f, W / 2.f, false},
        {"ChangeName", [](MenuOptionBinding* p) { p->ChangeName(); }, -W, -W / 2.f, false},
        {"popDown", [](MenuOptionBinding* p) { p->popDown(); }, 0.f, 1.5f * W, true},
        {"overName", [](MenuOptionBinding* p) { p->overName(); }, 0.f, -W, true},
    };
    for (const Case& c : cases) {
        MenuOptionBinding* popup = MenuOptionBinding::createPage();
        ASSERT_NE(popup, nullptr);
        menu->addChild(popup, MenuOptionPageAccount::kBindingZ);
        // popDown and overName remove the popup and its holder at the end.
        engine::Node* holder = popup->_holder;
        holder->retain();
        // Start from the holder parked at a quarter of the screen, so every
        // move has a way to go.
        holder->setPosition(W / 4.f, h() / 2.f);
        const float from = c.fromX != 0.f ? c.fromX : W / 4.f;
        c.move(popup);
        // Six of the move's 12 frames, the point where the two easings differ most clearly.
        step(6);
        // With W = 1000, popUp goes from 250 to 500 and should be near 323 here, while
        // viewRegister over the same way should be near 427. The tolerance is a tenth of the way,
        // 25, so one easing cannot pass for the other.
        const float expected = from + (c.toX - from) * halfway(c.easeIn);
        EXPECT_NEAR(holder->getPositionX(), expected, std::fabs(c.toX - from) * 0.1f) << c.name;
        // Thirteen frames in all, one past the end of the move, so the position must now be exact.
        step(7);
        EXPECT_FLOAT_EQ(holder->getPositionX(), c.toX) << c.name;
        EXPECT_FLOAT_EQ(holder->getPositionY(), h() / 2.f) << c.name;
        holder->release();
        // Only the moves that leave the popup on screen still have one here; it must go before the
        // next pass, since binding() looks for a popup on the menu.
        if (MenuOptionBinding* left = binding()) left->removeFromParent();
    }
}

TEST_F(BindingPopup, PanelTwoSendsTheBindingUntilChangeNameRebindsIt) {
    MenuOptionBinding* popup = openBinding();
    ASSERT_NE(popup, nullptr);
    // Panel 2 brought to the centre without ChangeName: OK binds, cancel
    // goes back to panel 1.
    popup->_holder->setPositionX(-w() / 2.f);
    tapNode(popup->_ok_button);
    EXPECT_EQ(transport.count(kUpdateUser), 1u);
    dismissBox();
    popup->_holder->setPositionX(-w() / 2.f);
    tapNode(popup->_cancel_button);
    step(13);
    EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), w() / 2.f);

    popup->ChangeName();
    step(13);
    tapNode(popup->_ok_button);
    EXPECT_EQ(transport.count("/changeNicek.json"), 1u);
    // Still one, from the first press: ChangeName replaced the OK callback and did not add a
    // second to it.
    EXPECT_EQ(transport.count(kUpdateUser), 1u);
}

TEST_F(BindingPopup, AFailedHostLoginKeepsPanelOne) {
    MenuOptionBinding* popup = openBinding();
    ASSERT_NE(popup, nullptr);
    // Two polls find nothing and the third reads the failure, on frame 45, which is why the poll
    // is checked right after 45 frames.
    hostAccount.completeAfter(2, false);
    tapNode(popup->_platform1_button);
    EXPECT_EQ(hostAccount.callsOf("doLoginPlatform"), std::vector<std::string>{"doLoginPlatform 1"});
    EXPECT_TRUE(overlayBlocking());
    step(45);
    EXPECT_FALSE(popup->isScheduled(MenuOptionBinding::kPollKey));
    step(15);
    EXPECT_FALSE(overlayBlocking());
    // A failed login ends the flow before the account check, so nothing is sent at all.
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), w() / 2.f);
    EXPECT_EQ(binding(), popup);
}

TEST_F(BindingPopup, AHostThatNeverFinishesIsGivenUpAtTheTwentyFirstPoll) {
    MenuOptionBinding* popup = openBinding();
    ASSERT_NE(popup, nullptr);
    hostAccount.completeAfter(1000, true);
    tapNode(popup->_platform0_button);
    // Poll 20 falls on frame 300 and poll 21 on frame 315. Stopping at 305 lies between them, so a
    // frame of drift does not change the count.
    step(15 * 20 + 5);  // 20 polls
    EXPECT_TRUE(popup->isScheduled(MenuOptionBinding::kPollKey));
    EXPECT_TRUE(overlayBlocking());
    step(15);  // the 21st, 5.25 s after the press
    EXPECT_FALSE(popup->isScheduled(MenuOptionBinding::kPollKey));
    step(15);
    EXPECT_FALSE(overlayBlocking());
    // A late answer is not looked at.
    hostAccount.finishNow(true);
    step(60);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(MenuOptionPageAccount::_ptag, "0");
    EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), w() / 2.f);
}

TEST_F(BindingPopup, TheAccountCheckByItsAnswer) {
    enum class Then { Duplicate, Register, Expired, Reconnect };
    // Only the number 1 in "data" means the account is already taken. A zero, a missing field and
    // the string "1" all go on to the binding request.
    struct Case {
        const char* reply;
        Via via;
        Then then;
    } cases[] = {
        {R"({"resultCode":1,"data":1})", Via::Success, Then::Duplicate},
        {R"({"resultCode":1,"data":0})", Via::Success, Then::Register},
        {R"({"resultCode":1})", Via::Success, Then::Register},
        {R"({"resultCode":1,"data":"1"})", Via::Success, Then::Register},
        {R"({"resultCode":5})", Via::Success, Then::Expired},
        {R"({"resultCode":7})", Via::Success, Then::Reconnect},
        {"not json", Via::Success, Then::Reconnect},
        {"NONE", Via::Failure, Then::Reconnect},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A new account name on each pass, acc-1 to acc-8, so a body left from an earlier pass
        // cannot satisfy the check below.
        hostAccount.setAccount("acc-" + std::to_string(++n), "2", "Host Nick");
        transport.answer(kCheckAccount, c.reply, c.via);
        // The binding request is answered later, so the overlay it keeps is seen.
        transport.answer(kUpdateUser, R"({"resultCode":4})", Via::Success, When::NextFrame);
        transport.clearRequests();
        // The reconnect outcome sets the login type to -1, so every pass puts it back before
        // opening the popup.
        UserInfo::getInstance()->_login_type = 1;
        MenuOptionBinding* popup = openBinding();
        ASSERT_NE(popup, nullptr);
        hostAccount.clearCalls();
        loginOnPlatform(popup);
        // The tag is set before the check goes, whatever comes back.
        EXPECT_EQ(MenuOptionPageAccount::_ptag, "Platform_2");
        EXPECT_EQ(transport.lastBody(kCheckAccount), "account=acc-" + std::to_string(n));
        EXPECT_EQ(transport.count(kUpdateUser), c.then == Then::Register ? 1u : 0u);
        // A taken account is also logged out at the host; the other outcomes leave the host login
        // as it is.
        EXPECT_EQ(hostAccount.count("doLogoutPlatform"), c.then == Then::Duplicate ? 1u : 0u);
        if (c.then == Then::Register) {
            // The check has been answered but the binding request has not, so the overlay must
            // carry over from one to the other.
            EXPECT_TRUE(overlayBlocking());
        }
        // Long enough for the next-frame binding reply to arrive, for the overlay to go and for
        // the box to come up.
        step(15);
        switch (c.then) {
        case Then::Duplicate:
            EXPECT_EQ(boxText(), text("Platform_duplicate"));
            EXPECT_EQ(boxTitle(), text("10014"));
            break;
        case Then::Expired:
            EXPECT_EQ(boxText(), text("10168"));
            EXPECT_EQ(boxTitle(), text("10009"));
            break;
        case Then::Reconnect:
            EXPECT_EQ(boxText(), text("10136"));
            EXPECT_EQ(UserInfo::getInstance()->_login_type, -1);
            break;
        case Then::Register: EXPECT_EQ(boxText(), text("10152")); break;
        }
        EXPECT_FALSE(overlayBlocking());
        // Panel 1 stays in every case.
        EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), w() / 2.f);
        popup->removeFromParent();
        tab->removeFromParent();
        transport.forget(kCheckAccount);
        // Back to the unbound tag, or the next pass would find "Platform_2" already there and
        // prove nothing about when it is set.
        MenuOptionPageAccount::_ptag = "0";
        dismissBox();
    }
}

// Every value percent-encoded, in the order the server reads them, no "&"
// at the end.
TEST_F(BindingPopup, TheBindingRequestCarriesTheHostAccountEncoded) {
    // Each value holds characters that would break the form body. Left raw, "qq&1=2" would be read
    // as account "qq" and a second field "1". The "é" is two bytes in UTF-8 and becomes %C3%A9,
    // and the plain "%" becomes %25.
    hostAccount.setAccount("qq&1=2", "2", "A&B é%");
    transport.answer(kCheckAccount, R"({"resultCode":1,"data":0})");
    MenuOptionBinding* popup = openBinding();
    ASSERT_NE(popup, nullptr);
    loginOnPlatform(popup);
    EXPECT_EQ(transport.lastBody(kCheckAccount), "account=qq%261%3D2");
    EXPECT_EQ(transport.lastBody(kUpdateUser),
              "userId=U%267&account=qq%261%3D2&password=2&nickname=A%26B%20%C3%A9%25&token=t%3Dk");
    // Neither body nor token reaches the log.
    for (const auto& line : logs.all()) {
        EXPECT_EQ(line.message.find("t%3Dk"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("t=k"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("qq&1"), std::string::npos) << line.message;
    }
}

TEST_F(BindingPopup, BackClosesToTheRightWithoutTheCompletionAndASecondPressDoesNothing) {
    MenuOptionBinding* popup = openBinding();
    ASSERT_NE(popup, nullptr);
    int done = 0;
    // Replaces the tab's completion with a counter, which must still be 0 at the end: going back
    // is not a finished binding.
    popup->_done_callback = [&done] { ++done; };
    // The popup removes itself when its move ends; this reference lets its opacity, visibility and
    // blocking be read afterwards.
    popup->retain();
    tapNode(popup->_back_button);
    for (const ClickButton* button : {popup->_ok_button, popup->_cancel_button, popup->_back_button,
                                      popup->_platform0_button, popup->_platform1_button})
        EXPECT_TRUE(button->isLocked());
    // Pressed again while closing: locked buttons take no touch.
    tapNode(popup->_platform0_button);
    tapNode(popup->_back_button);
    EXPECT_EQ(hostAccount.count("doLoginPlatform"), 0u);
    // Halfway through the 12-frame move the holder is already right of the centre; the next six
    // frames finish it and take the popup off the menu.
    step(6);
    EXPECT_GT(popup->_holder->getPositionX(), w() / 2.f);
    step(6);
    EXPECT_EQ(binding(), nullptr);
    EXPECT_EQ(popup->getOpacity(), 0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isBlocking());
    EXPECT_EQ(done, 0);
    popup->release();
}

TEST_F(BindingPopup, RenameShowsTheNicknameAtBuildAndSendsTheOneReadAtOk) {
    hostAccount.setAccount("A100", "2", "First Name");
    transport.answer("/changeNicek.json", R"({"resultCode":1,"data":20})");
    MenuOptionBinding* popup = openBinding(2, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_nickname_label->getString(), "First Name");
    // The host's name changes after the label was built, so the request shows which of the two the
    // OK button uses.
    hostAccount.setAccount("A100", "2", "Renamed&Co");
    tapNode(popup->_ok_button);
    // Unlike the binding request, this body does end with "&". The name is encoded only for
    // sending; the profile and the label keep it raw.
    EXPECT_EQ(transport.lastBody("/changeNicek.json"), "nickname=Renamed%26Co&userId=U%267&token=t%3Dk&");
    EXPECT_EQ(UserInfo::getInstance()->_nickname, "Renamed&Co");
    // The tab's completion ran: the label shows the new name as it is.
    EXPECT_EQ(tab->_nickname_label->getString(), "Renamed&Co");
    step(15);
    EXPECT_EQ(boxText(), text("10172"));
    EXPECT_EQ(boxTitle(), text("10000"));
    EXPECT_EQ(binding(), nullptr);
}

TEST_F(BindingPopup, RenameCancelClosesToTheLeftWithoutARequest) {
    MenuOptionBinding* popup = openBinding(2, true);
    ASSERT_NE(popup, nullptr);
    tapNode(popup->_cancel_button);
    EXPECT_TRUE(popup->_ok_button->isLocked());
    // Cancelling a rename locks the rename panel's buttons but not the platform ones, whereas
    // going back locks all five.
    EXPECT_FALSE(popup->_platform0_button->isLocked());
    step(6);
    // The holder leaves to the left, from -w/2 towards -w, and is on its way after six of the 12
    // frames.
    EXPECT_LT(popup->_holder->getPositionX(), -w() / 2.f);
    step(6);
    EXPECT_EQ(binding(), nullptr);
    EXPECT_TRUE(transport.requests().empty());
}

}  // namespace
}  // namespace login_test
