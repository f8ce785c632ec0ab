// The intake of a login or registration reply: the shape check, what is
// stored before the reply's values, the account object "usersL" into
// logIn, and for a login the client data "userc" into logData.
//
// Kinds are read strictly: a member of another JSON kind than its table
// says takes the default (0, the empty text; "loginDays" 1; "nickname" the
// profile's own). Only the four members that say who logged in are
// required; without one of them nothing is applied, so no stored account is
// ever replaced by an empty text.

#include <cstdint>
#include <string>

#include "app/EventLogManage.h"
#include "app/SystemTools.h"
#include "data/DataController.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::Fields;
using profile_text::kTag;

namespace {

bool usableSuccess(const ServerReply& reply) {
    if (reply.code() != 1) return false;
    const rapidjson::Value& data = reply.data();
    if (!data.IsObject()) return false;
    const rapidjson::Value& users = ServerReply::memberAt(data, "usersL");
    return users.IsObject() && ServerReply::memberAt(data, "token").IsString() &&
           ServerReply::memberAt(users, "account").IsString();
}

}  // namespace

bool UserInfo::takeLoginReply(const ServerReply& reply, LoginReplyKind kind) {
    if (!usableSuccess(reply)) {
        if (reply.code() == 1) engine::logWarning(kTag, "a login reply without its account part; nothing applied");
        return false;
    }
    const rapidjson::Value& data = reply.data();
    const rapidjson::Value& users = ServerReply::memberAt(data, "usersL");

    if (kind == LoginReplyKind::Register) {
        // A new account on a device that held one starts from an empty
        // profile. The reload reads the stored account back, so what the
        // request sent is kept across it and stored below.
        std::string stored;
        if (DataController::readDataFromCodedFile(file::kAccount, stored) && stored.size() > 1) {
            const std::string account = _account, password = _password, nickname = _nickname;
            DataController::destorySaveDatas();
            SystemTools::popTip(DataController::readStrFromId("Redata_Tag"));
            preloadData();
            _account = account;
            _password = password;
            _nickname = nickname;
        }
    }
    saveLoginInfo();

    const std::string token = ServerReply::textAt(data, "token");
    const std::string userId = DataController::int2str(ServerReply::intAt(users, "userId"));
    const std::string account = ServerReply::textAt(users, "account");
    const rapidjson::Value& nicknameValue = ServerReply::memberAt(users, "nickname");
    const std::string nickname = nicknameValue.IsString() ? ServerReply::asText(nicknameValue) : _nickname;
    if (kind == LoginReplyKind::Login) EventLogManage::logSignIn(userId);

    const int loginType = ServerReply::intAt(users, "accounttype");
    const int diamonds = ServerReply::intAt(users, "rmb");
    const int serverMax = ServerReply::intAt(users, "vermax");
    const int serverEnd = ServerReply::intAt(users, "verend");
    const std::string endless = ServerReply::textAt(users, "endlessdata");
    const std::string farm = ServerReply::textAt(users, "farmdata");
    const std::string mainTasks = ServerReply::textAt(users, "taskmain");
    const std::string dailyTasks = ServerReply::textAt(users, "taskdaily");
    const std::string events = ServerReply::textAt(users, "taskactivity");
    const std::string mails = ServerReply::textAt(users, "emaildata");
    const int64_t vip = DataController::str2longlong(ServerReply::textAt(users, "vip"));
    const std::string firstClears = ServerReply::textAt(users, "firstcheckpoint");
    const std::string endlessExchange = ServerReply::textAt(users, "endlessexchange");
    const rapidjson::Value& days = ServerReply::memberAt(users, "loginDays");
    const int loginDays = days.IsInt() ? days.GetInt() : 1;
    const std::string rechargeExchange = ServerReply::textAt(users, "rechargeExchange");
    const std::string rechargeLast = ServerReply::textAt(users, "rechargeLast");
    const int64_t lastLoad = DataController::str2longlong(ServerReply::textAt(users, "lastLoadingTime")) / 1000;
    const int dailyFlag = ServerReply::intAt(data, "dailyFlag");

    logIn(token, userId, account, nickname, loginType, serverMax, serverEnd, diamonds, endless, farm, mainTasks,
          dailyTasks, events, mails, dailyFlag, vip, firstClears, endlessExchange, loginDays, rechargeExchange,
          rechargeLast, lastLoad);
    if (kind == LoginReplyKind::Register) return true;

    // The server's client data replace the local ones when they are of
    // another version, or when the device knows none.
    if (_save_version != 0 && _save_version == serverEnd) return true;
    const rapidjson::Value& client = ServerReply::memberAt(data, "userc");
    if (!client.IsObject()) {
        engine::logWarning(kTag, "login reply without client data to download; the local data stay");
        return true;
    }
    SystemTools::popTip(DataController::readStrFromId("Download_Tag"));
    const Fields elite(ServerReply::textAt(client, "elitenumber"), ':');
    logData(ServerReply::intAt(client, "gold"), ServerReply::intAt(client, "physical"),
            ServerReply::intAt(client, "physicalmax"), ServerReply::int64At(client, "physicaltime"),
            ServerReply::int64At(client, "datetime"), ServerReply::intAt(client, "totalscore"),
            ServerReply::textAt(client, "farmdatac"), ServerReply::textAt(client, "gamedata"),
            ServerReply::textAt(client, "roledata"), ServerReply::textAt(client, "equipdata"),
            ServerReply::textAt(client, "checkpointdata"), ServerReply::textAt(client, "taskmain"),
            ServerReply::textAt(client, "taskdaily"), ServerReply::textAt(client, "taskactivity"),
            ServerReply::textAt(client, "itemdata"), ServerReply::textAt(client, "vipdata"),
            ServerReply::textAt(client, "enemy"), ServerReply::textAt(client, "weaponforkill"),
            ServerReply::textAt(client, "selectedcharacter"), ServerReply::textAt(client, "chapter"),
            ServerReply::textAt(client, "guideid"), events, elite.integer(0), elite.integer(1));
    return true;
}
