// The account login steps of the login scene: the host's platform login
// (from a button, or automatically after the version check), the server's
// account check, and the guest account's registration and login.
//
// The host works on its own time; the scene sees its answers only through
// polls every kPlatformPoll. A button login that has not finished after
// kPollsBeforeRelease polls gives the screen back (the overlay goes) but
// goes on polling, so a late answer still counts. An automatic login gives
// up at that point and shows the login panel: a host that never answers
// (one without the service, say) would otherwise leave the overlay up for
// good; an answer after that is not looked at.
//
// Switching accounts is guarded: when the device holds another account
// than the one about to log in or register, a confirm box asks first.
//
// Account ids and the guest id are coded files; the password (the host's
// account type for a platform account, empty for a guest) lives in the
// credential store only. None of them, and no request body, is logged.

#include <string>

#include "app/AccountTools.h"
#include "app/MessageSender.h"
#include "app/SystemTools.h"
#include "data/DataController.h"
#include "engine/NodeHandle.h"
#include "host/CredentialStore.h"
#include "login/LoginScene.h"
#include "login/MenuOptionPageAccount.h"
#include "profile/FormBody.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"

namespace {

const char* const kButtonPollKey = "checkLoginPlatform";
const char* const kAutoPollKey = "checkLoginPlatformAuto";
const char* const kReconfirmText = "Login_Reconfirm";

// A coded account file's text; empty when it cannot be read.
std::string storedText(const char* name) {
    std::string text;
    DataController::readDataFromCodedFile(name, text);
    return text;
}

// A stored text names an account when it has at least two characters.
bool holdsAccount(const std::string& text) { return text.size() >= 2; }

}  // namespace

void LoginScene::sendRequest(const char* path, const std::string& body, void (LoginScene::*failure)(const char*),
                             void (LoginScene::*success)(const char*)) {
    const engine::NodeHandle<LoginScene> self(this);
    MessageSender::sendMessage(
        path, body,
        [self, failure](const char* reply) {
            if (LoginScene* scene = self.get()) (scene->*failure)(reply);
        },
        [self, success](const char* reply) {
            if (LoginScene* scene = self.get()) (scene->*success)(reply);
        });
}

// --- the host's platform login ----------------------------------------------------

void LoginScene::doLoginPlatform(int platform) {
    AccountTools::tryLogin(platform);
    _platform_poll_count = 0;
    schedule([this](float dt) { checkLoginPlatform(dt); }, kPlatformPoll, kButtonPollKey);
    LoadingMask::popLoading();
}

void LoginScene::checkLoginPlatform(float) {
    if (!AccountTools::getLoginComplete()) {
        if (_platform_poll_count < kPollsBeforeRelease + 1) ++_platform_poll_count;
        if (_platform_poll_count > kPollsBeforeRelease) LoadingMask::hideLoading();
        return;
    }
    unschedule(kButtonPollKey);
    if (AccountTools::getLoginSuccess()) {
        SystemTools::popTip(AccountTools::getAccountNickName());
        doCheckAccount();
        return;
    }
    LoadingMask::hideLoading();
}

void LoginScene::doLoginPlatformAuto(bool force) {
    if (!force && !_auto_login) {
        viewLogin();
        return;
    }
    AccountTools::tryAutoLogin();
    _platform_poll_count = 0;
    schedule([this](float dt) { checkLoginPlatformAuto(dt); }, kPlatformPoll, kAutoPollKey);
    LoadingMask::popLoading();
}

void LoginScene::checkLoginPlatformAuto(float) {
    if (!AccountTools::getLoginComplete()) {
        if (++_platform_poll_count <= kPollsBeforeRelease) return;
        unschedule(kAutoPollKey);
        viewLogin();
        return;
    }
    LoadingMask::hideLoading();
    unschedule(kAutoPollKey);
    if (AccountTools::getLoginSuccess()) {
        SystemTools::popTip(AccountTools::getAccountNickName());
        doCheckAccount();
        return;
    }
    viewLogin();
}

void LoginScene::cancelLogin() {
    AccountTools::tryLogout();
    viewLogin();
}

// --- the account check -------------------------------------------------------------

void LoginScene::doCheckAccount() {
    LoadingMask::popLoading();
    MenuOptionPageAccount::_ptag = "Platform_" + AccountTools::getAccountType();
    FormBody body;
    body.text("account", AccountTools::getAccountID());
    sendRequest(kCheckAccountPath, body.str(), &LoginScene::checkAccountError, &LoginScene::checkAccountSuccess);
}

void LoginScene::checkAccountSuccess(const char* text) {
    const ServerReply reply(text);
    switch (reply.code()) {
    case 1:
        if (ServerReply::asInt(reply.data()) == 1) {
            doLoginWithPlatformID(false);
            return;
        }
        // A new account on the server.
        if (!holdsAccount(storedText(profile_text::file::kAccount))) {
            doRegisterWithPlatformID(false);
            return;
        }
        LoadingMask::hideLoading();
        TheMessageBox::pushConfirm(
            DataController::readStrFromId(kReconfirmText), [this] { doRegisterWithPlatformID(false); },
            [this] { cancelLogin(); });
        return;
    case 5:
        LoadingMask::hideLoading();
        TheMessageBox::pushMessage(DataController::readStrFromId("10168"), DataController::readStrFromId("10009"),
                                   [this] { doLoginPlatformAuto(true); });
        return;
    default:
        LoadingMask::hideLoading();
        viewWifi();
    }
}

void LoginScene::checkAccountError(const char*) {
    LoadingMask::hideLoading();
    viewWifi();
}

// --- platform login and registration ------------------------------------------------------

void LoginScene::doLoginWithPlatformID(bool force) {
    const std::string id = AccountTools::getAccountID();
    const std::string type = AccountTools::getAccountType();
    std::string stored;
    if (!force && DataController::readDataFromCodedFile(profile_text::file::kAccount, stored) && stored != id) {
        LoadingMask::hideLoading();
        forceLogin();
        return;
    }
    LoadingMask::popLoading();
    UserInfo* profile = UserInfo::getInstance();
    profile->setRegisterData(id, type, "");
    sendRequest(kLoginPath, profile->getRegisterBuffer(), &LoginScene::onLoginSendError,
                &LoginScene::onLoginSendSuccess);
    lockAll(_login_buttons);
}

void LoginScene::forceLogin() {
    LoadingMask::hideLoading();
    TheMessageBox::pushConfirm(
        DataController::readStrFromId(kReconfirmText), [this] { doLoginWithPlatformID(true); },
        [this] { cancelLogin(); });
}

void LoginScene::doRegisterWithPlatformID(bool) {
    LoadingMask::popLoading();
    UserInfo* profile = UserInfo::getInstance();
    profile->setRegisterData(AccountTools::getAccountID(), AccountTools::getAccountType(),
                             AccountTools::getAccountNickName());
    sendRequest(kRegisterPath, profile->getRegisterBuffer(), &LoginScene::onRegisterSendError,
                &LoginScene::onRegisterSendSuccess);
}

// --- the guest account -----------------------------------------------------------------

void LoginScene::tryQuickRegister() {
    AccountTools::tryLogout();
    const std::string account = storedText(profile_text::file::kAccount);
    const std::string guest = storedText(profile_text::file::kQuickAccount);
    if (holdsAccount(guest)) {
        // A password means the last login was a platform account's.
        const std::string password =
            host::CredentialStore::get(profile_text::file::kPassword).value_or(std::string());
        if (password.empty()) {
            doQuickLogin(guest);
            return;
        }
        LoadingMask::hideLoading();
        TheMessageBox::pushConfirm(
            DataController::readStrFromId(kReconfirmText), [this, guest] { doQuickLogin(guest); },
            [this] { cancelLogin(); });
        return;
    }
    if (holdsAccount(account)) {
        LoadingMask::hideLoading();
        TheMessageBox::pushConfirm(
            DataController::readStrFromId(kReconfirmText), [this] { doQuickRegister(); }, [this] { cancelLogin(); });
        return;
    }
    doQuickRegister();
}

void LoginScene::doQuickRegister() {
    LoadingMask::popLoading();
    UserInfo* profile = UserInfo::getInstance();
    profile->setQuickRegisterData();
    sendRequest(kRegisterPath, profile->getRegisterBuffer(), &LoginScene::onQuickRegisterSendError,
                &LoginScene::onRegisterSendSuccess);
    lockAll(_login_buttons);
}

void LoginScene::doQuickLogin(const std::string& guestId) {
    LoadingMask::popLoading();
    UserInfo* profile = UserInfo::getInstance();
    profile->setRegisterData(guestId, "", "");
    sendRequest(kLoginPath, profile->getRegisterBuffer(), &LoginScene::onLoginSendError,
                &LoginScene::onLoginSendSuccess);
    lockAll(_login_buttons);
}

// --- request failures ------------------------------------------------------------------

void LoginScene::onLoginSendError(const char*) {
    LoadingMask::hideLoading();
    viewWifi();
}

void LoginScene::onRegisterSendError(const char*) {
    LoadingMask::hideLoading();
    viewWifi();
}

void LoginScene::onQuickRegisterSendError(const char*) {
    LoadingMask::hideLoading();
    viewWifi();
}
