// The binding reply by result code, with the stored account and the
// profile read back fresh from the files after each.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AccountFixture.h"
#include "engine/FileUtils.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"
#include "support/DeepJson.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/TheMessageBox.h"

namespace login_test {
namespace {

using Via = holdline_test::ScriptedTransport::Via;
using When = holdline_test::ScriptedTransport::When;
namespace file = profile_text::file;

const char* const kHostId = "wx-9";
// The binding stores this host type as the profile's password and, read as a number, as its login
// type 2. expectBoundStored checks both.
const char* const kHostType = "2";
const char* const kHostNick = "Host&Nick";
// The in-memory account before the reply: a re-read shows as the stored
// guest again.
const char* const kInMemory = "in-memory";

class BindingReply : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so without
        // this check the lines below would run on a half-built fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        hostAccount.setAccount(kHostId, kHostType, kHostNick);
        transport.answer(kCheckAccount, R"({"resultCode":1,"data":0})");
    }

    // A popup over a tab of a guest logged in, bound on platform 0 with
    // the binding reply `reply`.
    MenuOptionBinding* bindWith(const std::string& reply, When when = When::InSend) {
        // The profile is filled before the popup opens and the reply is scripted before the login,
        // because with When::InSend the reply is handled inside the request. A test can then check
        // the results as soon as bindWith returns, while When::NextFrame needs a step first.
        UserInfo* profile = UserInfo::getInstance();
        profile->_account = kInMemory;
        profile->_nickname = "Player One";
        transport.answer(kUpdateUser, reply, Via::Success, when);
        MenuOptionBinding* popup = openBinding(1);
        // ASSERT macros need a void function, so a popup that did not open goes back as null and
        // each test asserts on the result.
        if (!popup) return nullptr;
        // This callback counts the completion and then refreshes the tab itself. A test that
        // expects completions to stay 0 therefore also expects no refresh by this way.
        popup->_done_callback = [this] {
            ++completions;
            if (tab) tab->onBindingButton();
        };
        loginOnPlatform(popup);
        return popup;
    }

    // What a fresh profile reads from the files.
    struct Stored {
        std::string account, password, guest;
    };
    // Reads into a separate UserInfo, so the account in memory stays as it was and a test can
    // compare memory and files independently.
    static Stored reloaded() {
        UserInfo fresh;
        fresh.readAccountData();
        return {fresh._account, fresh._password, fresh._quick_account};
    }
    // The error_code overload does not throw: a missing file gives uintmax_t(-1). A size of 0
    // therefore means that the file exists and is empty, which is not the same as absent.
    static uintmax_t sizeOf(const std::string& name) {
        std::error_code error;
        const std::filesystem::path dir = engine::FileUtils::getInstance()->getWritablePath();
        return std::filesystem::file_size(dir / name, error);
    }
    // A guest is stored under the same name as account and as guest account, with an empty
    // password. This is the state every code but 1 has to leave behind.
    void expectGuestStored() {
        const Stored s = reloaded();
        EXPECT_EQ(s.account, kGuest);
        EXPECT_EQ(s.password, "");
        EXPECT_EQ(s.guest, kGuest);
    }
    void expectBoundStored() {
        const Stored s = reloaded();
        EXPECT_EQ(s.account, kHostId);
        EXPECT_EQ(s.password, kHostType);
        EXPECT_EQ(s.guest, "");
        EXPECT_EQ(storedPassword(), kHostType);
        EXPECT_EQ(sizeOf(file::kQuickAccount), 0u);
        // The backup has to be emptied along with the file itself. A copy still holding the
        // guest's name fails here even when the main file is empty.
        EXPECT_EQ(sizeOf(std::string(file::kQuickAccount) + ".backup"), 0u);
        // No coded copy of the password beside the credential store.
        EXPECT_EQ(sizeOf(file::kPassword), static_cast<uintmax_t>(-1));
        EXPECT_EQ(UserInfo::getInstance()->_login_type, 2);
        EXPECT_EQ(UserInfo::getInstance()->_nickname, kHostNick);
    }

    int completions = 0;
};

TEST_F(BindingReply, CodeOneBindsTheHostAccountAndCloses) {
    MenuOptionBinding* popup = bindWith(R"({"resultCode":1,"resultMessage":"ok"})");
    ASSERT_NE(popup, nullptr);
    expectBoundStored();
    // The profile's own texts wait for its next load.
    EXPECT_EQ(UserInfo::getInstance()->_account, kInMemory);
    EXPECT_EQ(UserInfo::getInstance()->_password, "");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tab->_binding_label->getString(), text("Platform_2"));
    EXPECT_FALSE(tab->_bind_button->isVisible());
    EXPECT_EQ(tab->_nickname_label->getString(), kHostNick);
    // The popup is still on its way out here. It is gone only after the 15 frames below, and until
    // then its back button must not take another press.
    EXPECT_TRUE(popup->_back_button->isLocked());
    step(15);
    EXPECT_EQ(boxText(), text("10159"));
    EXPECT_EQ(boxTitle(), text("10000"));
    EXPECT_EQ(binding(), nullptr);
    EXPECT_FALSE(overlayBlocking());
}

TEST_F(BindingReply, TheOtherCodes) {
    // What follows the box. ReRead takes the account from the files again and sets the login type
    // to -1, Platforms and Stays keep the account in memory, and BusyThenReconnect resets the
    // login type only after OK has led to a second box.
    enum class Then { ReRead, Platforms, Stays, BusyThenReconnect };
    struct Case {
        const char* reply;
        Then then;
        const char* boxId;
    };
    // The table keeps only the c_str() pointer of this text, so the string has to outlive the
    // loop.
    const std::string deepCutShort = holdline_test::deeplyNested(R"({"resultCode":1,"data":)", false);
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would leave 1 and read as success. It has
    // to end like an unreadable reply, and so does the text "1".
    const Case cases[] = {
        {"", Then::ReRead, "10136"},
        {"{", Then::ReRead, "10136"},
        {R"({"resultCode":1)", Then::ReRead, "10136"},
        {deepCutShort.c_str(), Then::ReRead, "10136"},
        {R"({"resultCode":2147483647,"resultMessage":"m"})", Then::ReRead, "10136"},
        {R"({"resultCode":4294967297})", Then::ReRead, "10136"},
        {R"({"resultCode":-2147483648})", Then::ReRead, "10136"},
        {"[1]", Then::ReRead, "10136"},
        {R"({"resultCode":"1"})", Then::ReRead, "10136"},
        {R"({"resultCode":2})", Then::Platforms, "10129"},
        {R"({"resultCode":3})", Then::Platforms, "10128"},
        {R"({"resultCode":4})", Then::Stays, "10152"},
        {R"({"resultCode":5,"resultMessage":7})", Then::Stays, "10188"},
        {R"({"resultCode":7,"resultMessage":"Try later"})", Then::ReRead, "10136"},
        {R"({"resultCode":10})", Then::BusyThenReconnect, "10163"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        completions = 0;
        MenuOptionBinding* popup = bindWith(c.reply);
        ASSERT_NE(popup, nullptr);
        step(15);
        EXPECT_EQ(boxText(), text(c.boxId));
        EXPECT_FALSE(overlayBlocking());
        expectGuestStored();
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(binding(), popup);
        EXPECT_EQ(UserInfo::getInstance()->_nickname, "Player One");
        switch (c.then) {
        case Then::ReRead:
            // The account in memory was "in-memory" before the reply, so finding the guest's name
            // proves that the files were read again.
            EXPECT_EQ(UserInfo::getInstance()->_account, kGuest);
            EXPECT_EQ(UserInfo::getInstance()->_login_type, -1);
            dismissBox();
            break;
        case Then::Platforms:
            EXPECT_EQ(boxTitle(), text("10014"));
            EXPECT_EQ(UserInfo::getInstance()->_account, kInMemory);
            // Panel 1 again on OK.
            popup->_holder->setPositionX(0.f);
            pressBoxOk();
            step(13);
            // The holder was moved to 0 just above, so half the width can only come from what OK
            // set going.
            EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), width() / 2.f);
            break;
        case Then::Stays:
            EXPECT_EQ(boxTitle(), text("10014"));
            EXPECT_EQ(UserInfo::getInstance()->_account, kInMemory);
            EXPECT_EQ(UserInfo::getInstance()->_login_type, 1);
            pressBoxOk();
            step(15);
            EXPECT_EQ(binding(), popup);
            EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), width() / 2.f);
            break;
        case Then::BusyThenReconnect:
            EXPECT_EQ(boxTitle(), text("10014"));
            EXPECT_EQ(UserInfo::getInstance()->_login_type, 1);
            pressBoxOk();
            step(15);
            EXPECT_EQ(boxText(), text("10136"));
            EXPECT_EQ(UserInfo::getInstance()->_login_type, -1);
            dismissBox();
            break;
        }
        // The next case opens its own tab and popup, so both of these have to go first.
        popup->removeFromParent();
        tab->removeFromParent();
    }
}

// An unlisted code shows the server's message, and the reconnect prompt at
// once after it (during a tutorial step the prompt is a toast, so the
// message stays in sight).
TEST_F(BindingReply, AnUnlistedCodeShowsTheServersMessageBeforeTheReconnect) {
    // Must be set before bindWith, which has already handled the reply by the time it returns.
    GuideUI::_guide_is_running = true;
    MenuOptionBinding* popup = bindWith(R"({"resultCode":7,"resultMessage":"Try later"})");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(boxText(), "Try later");
    EXPECT_EQ(boxTitle(), text("10014"));
    EXPECT_EQ(hostAccount.tips().back(), text("10136"));
    EXPECT_EQ(UserInfo::getInstance()->_account, kGuest);
}

// The server has bound the account even when the popup has gone: the
// stored state follows the reply, the popup's own steps do not run.
TEST_F(BindingReply, AReplyAfterThePopupLeftStillStoresTheBinding) {
    // With the reply due on the next frame, the popup can be removed while the request is still
    // under way.
    MenuOptionBinding* popup = bindWith(R"({"resultCode":1})", When::NextFrame);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(transport.count(kUpdateUser), 1u);
    EXPECT_TRUE(overlayBlocking());
    popup->removeFromParent();
    step(1);
    expectBoundStored();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tab->_binding_label->getString(), text("10121"));
    step(15);
    EXPECT_FALSE(overlayBlocking());
    EXPECT_EQ(boxText(), "");
}

TEST_F(BindingReply, AnUnreadableReplyAfterThePopupLeftOnlyReReadsTheAccount) {
    MenuOptionBinding* popup = bindWith("garbage", When::NextFrame);
    ASSERT_NE(popup, nullptr);
    popup->removeFromParent();
    // One frame brings the reply, and 15 more are the time a box or the overlay gets in the other
    // tests.
    step(16);
    EXPECT_EQ(UserInfo::getInstance()->_account, kGuest);
    expectGuestStored();
    EXPECT_FALSE(overlayBlocking());
    // With the popup open, an unreadable reply such as "{" ends in box 10136. Here no box may
    // appear.
    EXPECT_EQ(boxText(), "");
}

}  // namespace
}  // namespace login_test
