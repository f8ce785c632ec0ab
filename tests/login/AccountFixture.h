#pragma once
// The account tab and its popups over a running menu scene, on the built
// sample package: the options atlas loaded as the options page loads it,
// the fake host account service, a scripted transport, and a profile with
// a session (user id, token), a nickname and a stored guest account.
//
// Buttons are pressed at their places on screen; boxes once they have
// slid in.

#include <string>

#include "engine/Director.h"
#include "login/MenuOptionBinding.h"
#include "login/MenuOptionPageAccount.h"
#include "login/RedeemCodeCell.h"
#include "support/FakeHostAccount.h"
#include "support/MenuFixture.h"
#include "support/ScriptedTransport.h"

class ClickButton;

namespace login_test {

inline const char* const kCheckAccount = "/checkAccount.json";
inline const char* const kUpdateUser = "/updateUser.json";
inline const char* const kGuest = "G-guest-7";

class AccountFixture : public menu_test::MenuFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A tab built for the login type and account tag, in the menu's page
    // container; a frame or two stepped.
    MenuOptionPageAccount* buildTab(int loginType, const std::string& tag = "0");
    // A tab for `loginType` (kept in `tab`) and its binding popup opened
    // from the bind (or rename) button and slid in.
    MenuOptionBinding* openBinding(int loginType = 1, bool rename = false);
    // Platform 0 pressed, the host finishing its login at the first poll
    // with `succeeds`; stepped up to the frame of that poll.
    void loginOnPlatform(MenuOptionBinding* popup, bool succeeds = true);
    // The popups on the menu layer, null when none is there.
    static MenuOptionBinding* binding();
    static RedeemCodeCell* redeem();

    // A touch down and up at the node's place on screen, both in one frame
    // (for a button that is moving).
    static void tapNow(const engine::Node* node);
    // The message box's buttons, pressed once the box has slid in.
    void pressBoxOk();
    void pressBoxConfirm();
    void pressBoxCancel();
    // Closes the box without what its OK would do.
    void dismissBox();
    static std::string boxText();
    static std::string boxTitle();
    static bool overlayBlocking();
    static std::string text(const std::string& id);

    // The stored account texts: the coded files and the credential store.
    static std::string storedFile(const std::string& name);
    static std::string storedPassword();

    MenuScene* menu = nullptr;
    MenuOptionPageAccount* tab = nullptr;
    holdline_test::ScriptedTransport transport;
    holdline_test::FakeHostAccount hostAccount;
};

}  // namespace login_test
