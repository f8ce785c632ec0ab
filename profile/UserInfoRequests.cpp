// The frame every game-server request of the profile follows: the
// login-required prompt, the connection-lost path and its way back through
// the re-login scene, the failure handlers, and the reply steps the
// requests share.
#include <climits>
#include <utility>

#include "app/EventLogManage.h"
#include "app/MessageSender.h"
#include "app/SoundFunctions.h"
#include "app/SystemTools.h"
#include "data/DataController.h"
#include "profile/ProfileScreens.h"
#include "profile/UserInfo.h"

namespace {

const char* const kErrorSound = "sfx_system_error";

// The re-login scene replaces the running one when the screens allow it
// (from the menu only: a login scene handles its own failures, and a
// battle goes on offline).
bool mayLeaveForReLogin() { return ProfileScreens::get().mayLeaveForReLogin(); }

// Requests still out are dropped: the re-login scene starts over.
void leaveForReLogin() {
    MessageSender::clearAllMessage();
    ProfileScreens::get().leaveForReLogin();
}

// The amount to spend so that n is added: -n, kept inside int for the one
// value whose negation does not fit.
int toSpend(int n) { return n == INT_MIN ? INT_MAX : -n; }

}  // namespace

void UserInfo::pushLoginMode() {
    _login_type = -1;
    ProfileScreens::get().pushConfirm(DataController::readStrFromId("10127"), [this] { pushLoginModeOK(); }, {});
    PLAY_EFFECT(kErrorSound);
}

void UserInfo::pushLoginModeOK() {
    if (!mayLeaveForReLogin()) return;
    leaveForReLogin();
}

void UserInfo::pushReconect() {
    _login_type = -1;
    EventLogManage::logEvent("try_reconnect");
    if (ProfileScreens::get().guideRunning()) {
        SystemTools::popTip(DataController::readStrFromId("10136"));
        pushReconectOK();
        return;
    }
    ProfileScreens::get().pushMessage(DataController::readStrFromId("10136"), DataController::readStrFromId("10000"),
                                      [this] { pushReconectOK(); });
    PLAY_EFFECT(kErrorSound);
}

void UserInfo::pushReconectOK() {
    if (!mayLeaveForReLogin()) return;
    EventLogManage::logSignOff();
    _time_check_pending = false;
    _login_type = -1;
    leaveForReLogin();
}

void UserInfo::getGameServer() { pushReconect(); }

void UserInfo::getGameServerSuccess() {
    _time_check_pending = false;
    ProfileScreens::get().hideLoading();
    GameLogin();
}

void UserInfo::getGameServerError() {
    _time_check_pending = false;
    ProfileScreens::get().hideLoading();
    pushReconect();
}

void UserInfo::requestFailed() {
    ProfileScreens::get().hideLoading();
    pushReconect();
}

void UserInfo::onComTaskError(const char*) { requestFailed(); }
void UserInfo::onComEventError(const char*) { requestFailed(); }
void UserInfo::onlookMailError(const char*) { requestFailed(); }
void UserInfo::onlookEndlessError(const char*) { requestFailed(); }
void UserInfo::onlookFarmError(const char*) { requestFailed(); }
void UserInfo::onlookScoreError(const char*) { requestFailed(); }
void UserInfo::doChangeNameError(const char*) { requestFailed(); }
void UserInfo::doRedeemCodeError(const char*) { requestFailed(); }
void UserInfo::onComEndlessError(const char*) { requestFailed(); }
void UserInfo::onComFarmError(const char*) { requestFailed(); }
void UserInfo::onUseDiamondError(const char*) { requestFailed(); }
void UserInfo::doShopBuyError(const char*) { requestFailed(); }
void UserInfo::doFirstRechargeError(const char*) { requestFailed(); }
void UserInfo::doRechargeReceiveError(const char*) { requestFailed(); }
void UserInfo::UpdateError(const char*) { requestFailed(); }
void UserInfo::AutoUpdataError(const char*) { pushReconect(); }
// The login request shows the overlay like any other, so it hides it too.
void UserInfo::GameLoginError(const char*) { requestFailed(); }

FormBody UserInfo::sessionBody() const {
    FormBody body;
    body.text("userId", _user_id).text("token", _token);
    return body;
}

void UserInfo::runPendingCallback() {
    std::function<void()> callback = _pending_callback;
    if (callback) callback();
}

void UserInfo::sendPageRequest(const char* path, const std::string& body, std::function<void()> callback,
                               const MessageCallback& failure, const MessageCallback& success) {
    ProfileScreens::get().showLoading();
    _pending_callback = std::move(callback);
    MessageSender::sendMessage(path, body, failure, success);
}

void UserInfo::showServerMessage(const std::string& text) {
    ProfileScreens::get().pushAttention(text);
}

void UserInfo::showTextMessage(const char* textId) { showServerMessage(DataController::readStrFromId(textId)); }

void UserInfo::setDiamondFromServer(int diamonds) {
    _diamond = diamonds;
    ProfileScreens::get().diamondsChanged(_diamond);
}

void UserInfo::spendDiamondsTo(int diamondsLeft) {
    const int64_t spent = int64_t{_diamond} - diamondsLeft;
    if (spent > 0 && spent <= INT32_MAX) {
        const int n = static_cast<int>(spent);
        updateMainTaskByType(5, n);
        updateDailyTaskByType(5, n);
        updateEventByType(2, n, -1);
    }
    setDiamondFromServer(diamondsLeft);
}

void UserInfo::grantGold(int amount) { useGold(toSpend(amount)); }

void UserInfo::grantStamina(int amount) { useAction(toSpend(amount)); }

void UserInfo::grantRole(int roleId, bool owned) {
    pushNewRole(RoleData(roleId, -1, -1, -1, -1, 0, 0, 0, 0, owned));
    writeRole();
}

void UserInfo::grantWeapon(int weaponId) {
    pushNewWeapon(weaponId);
    writeWeapon();
    writeWeaponForKill();
}
