// The replies to the login and registration requests. A usable success is
// taken into the profile (UserInfo::takeLoginReply) and enters the menu;
// anything else shows the error box of its code, whose OK leads back to
// the login panel or to the network-error panel, or nowhere. A success
// reply without its account part counts as one of the codes outside the
// tables. A registration that fails also logs the host account out.
//
// Both handlers first take the overlay down and give the login buttons
// back, so a box without an action leaves a usable panel.

#include "app/AccountTools.h"
#include "data/DataController.h"
#include "login/LoginScene.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"

namespace {

struct ErrorRow {
    int code;
    const char* message;
    void (LoginScene::*ok)();  // null: OK does nothing
};

const ErrorRow kLoginErrors[] = {
    {4, "10151", &LoginScene::viewLogin},
    {5, "10168", &LoginScene::viewLogin},
    {6, "10111", &LoginScene::viewLogin},
    {10, "10163", &LoginScene::viewWifi},
};
const ErrorRow kLoginOtherError = {0, "10165", &LoginScene::viewWifi};

const ErrorRow kRegisterErrors[] = {
    {2, "10129", &LoginScene::viewRegister},
    {3, "10128", &LoginScene::viewRegister},
    {4, "10152", nullptr},
    {5, "10188", nullptr},
    {10, "10163", &LoginScene::viewWifi},
};
const ErrorRow kRegisterOtherError = {0, "10164", &LoginScene::viewWifi};

// The row of code; the other row (the account texts read back first) for
// a code outside the table.
template <size_t N>
const ErrorRow& rowOf(const ErrorRow (&rows)[N], const ErrorRow& other, int code) {
    for (const ErrorRow& row : rows)
        if (row.code == code) return row;
    UserInfo::getInstance()->readAccountData();
    return other;
}

void showRow(LoginScene* scene, const ErrorRow& row, const char* title) {
    TheMessageBox::Callback ok = MessageEmptyCall;
    if (row.ok) ok = [scene, action = row.ok] { (scene->*action)(); };
    TheMessageBox::pushMessage(DataController::readStrFromId(row.message), DataController::readStrFromId(title), ok);
}

}  // namespace

void LoginScene::showLoginError(int code) { showRow(this, rowOf(kLoginErrors, kLoginOtherError, code), "10009"); }

void LoginScene::showRegisterError(int code) {
    showRow(this, rowOf(kRegisterErrors, kRegisterOtherError, code), "10014");
}

void LoginScene::onLoginSendSuccess(const char* text) {
    LoadingMask::hideLoading();
    unlockAll(_login_buttons);
    const ServerReply reply(text);
    if (UserInfo::getInstance()->takeLoginReply(reply, UserInfo::LoginReplyKind::Login)) {
        LoginAction();
        return;
    }
    // A success without its account part is answered as an unknown code.
    showLoginError(reply.code() == 1 ? 0 : reply.code());
}

void LoginScene::onRegisterSendSuccess(const char* text) {
    LoadingMask::hideLoading();
    unlockAll(_login_buttons);
    const ServerReply reply(text);
    if (UserInfo::getInstance()->takeLoginReply(reply, UserInfo::LoginReplyKind::Register)) {
        LoginAction();
        return;
    }
    AccountTools::tryLogout();
    showRegisterError(reply.code() == 1 ? 0 : reply.code());
}
