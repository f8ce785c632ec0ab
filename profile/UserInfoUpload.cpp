// The profile upload (manual and automatic), the registration body that
// carries the same data, and the replies of the server time check.
#include "app/MessageSender.h"
#include "app/SystemTools.h"
#include "data/DataController.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;

namespace {

// A part as stored now, or fallback when it cannot be read.
std::string storedPart(const char* name, const char* fallback) {
    // The fallback covers a part that was never stored, so the upload still carries a value for
    // it.
    std::string text;
    return DataController::readDataFromCodedFile(name, text) ? text : std::string(fallback);
}

}  // namespace

// Builds the form body from live members and stored parts. A nonzero withSession starts it with
// the session fields; getRegisterBuffer passes 0, because its own fields come first there.
std::string UserInfo::getUpDate(int withSession) {
    FormBody body = withSession != 0 ? sessionBody() : FormBody();
    body.value("physical", _action)
        .value("physicalmax", 120)
        .value("physicaltime", _action_check_time)
        .value("datetime", DataController::GetCurrentS())
        .value("checkpointdata", getChapterLevelString())
        .value("taskdaily", getDailyTaskString());
    // Building the kill part adds the kill points up.
    _total_kills = 0;
    // The enemy part has to stay ahead of totalscore: _total_kills is read only after
    // getEnemyString has run. Without the reset above, each upload would add to the sum of the one
    // before.
    body.value("enemy", getEnemyString())
        .value("vipdata", "1,1000")
        .value("totalscore", _total_kills)
        .value("taskactivity", getEventTaskString())
        .value("farmData", DataController::long2str(_farm_data_time) + ";" + DataController::int2str(_farm_data_value))
        .value("gameData", DataController::long2str(_game_data_time) + ":" + DataController::int2str(_games) + ":" +
                               DataController::int2str(_wins))
        .value("gold", _gold)
        .value("itemdata", getItemString())
        .value("taskmain", getMainTaskString())
        .value("roledata", getRoleString())
        .value("equipdata", getWeaponString())
        .value("weaponforkill", getWeaponForKillString())
        .value("selectedcharacter", _selected_character)
        .value("chapter", _selected_chapter)
        .value("guideid", storedPart(file::kGuideData, ""))
        .value("elitenumber", storedPart(file::kEliteNumber, "3") + ":" + storedPart(file::kEliteDay, "0"));
    // The guide and elite parts above come from their files, not from members, so a guide value
    // changed by updataGuideData goes up only after writeGuideData. With neither elite file
    // readable, elitenumber is "3:0".
    return body.str();
}

// Joins the account fields and the session-free upload data with '&' into one form body.
std::string UserInfo::getRegisterBuffer() {
    // The client data the server holds belong to the account stored here;
    // for another account they are of no version.
    std::string stored;
    // An unreadable account file counts as another account. The reset changes the member itself,
    // so it outlasts this call, and it must come before phoneVer is added below.
    if (!DataController::readDataFromCodedFile(file::kAccount, stored) || stored != _account) _save_version = 0;
    FormBody body;
    body.text("account", _account).text("password", _password).text("nickname", _nickname).value("phoneVer",
                                                                                                  _save_version);
    return body.str() + "&" + getUpDate(0);
}

// The loading screen shown here is taken down by UpdateSuccess when a reply comes. Both callbacks
// hold this, so the object must outlive the request.
void UserInfo::UpdateStart() {
    ProfileScreens::get().showLoading();
    MessageSender::sendMessage(
        "/updateCData.json", getUpDate(1), [this](const char* text) { UpdateError(text); },
        [this](const char* reply) { UpdateSuccess(reply); });
}

void UserInfo::UpdateSuccess(const char* reply) {
    ProfileScreens::get().hideLoading();
    // Codes other than 0, 1 and 10 need no further step here, unlike in AutoUpdataSuccess, where
    // they reconnect.
    switch (ServerReply(reply).code()) {
    case 0: pushReconect(); break;
    case 1:
        showTextMessage("10143");
        break;
    case 10: getGameServer(); break;
    default: break;
    }
}

void UserInfo::AutoUpdata() {
    // A negative login type sends nothing, so neither callback runs.
    if (_login_type < 0) return;
    MessageSender::sendMessage(
        "/updateCData.json", getUpDate(1), [this](const char* text) { AutoUpdataError(text); },
        [this](const char* reply) { AutoUpdataSuccess(reply); });
}

void UserInfo::AutoUpdataSuccess(const char* reply) {
    switch (ServerReply(reply).code()) {
    case 1: SystemTools::popTip(DataController::readStrFromId("10143")); break;
    // Code 10 is the same one reconnect as every other failure.
    case 10: getGameServer(); break;
    // Code 0 lands here too, along with every code not listed above.
    default: pushReconect(); break;
    }
}

void UserInfo::checkCTimeSuccess(const char* reply) {
    // The pending flag lets one answer per check through. It is cleared before the code is looked
    // at, so a late reply or error for the same check finds it false and cannot start a second
    // reconnect.
    if (!_time_check_pending) return;
    _time_check_pending = false;
    switch (ServerReply(reply).code()) {
    case 0: pushReconect(); break;
    case 10: getGameServer(); break;
    default: break;
    }
}

void UserInfo::checkCTimeError(const char*) {
    if (!_time_check_pending) return;
    _time_check_pending = false;
    pushReconect();
}
