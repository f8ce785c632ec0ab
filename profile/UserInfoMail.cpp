// The mailbox, the rankings, the nickname and the redeem codes: the
// requests that reach them on the game server and the handling of their
// replies, and the local mail flags.
#include <string>
#include <utility>

#include "app/MessageSender.h"
#include "data/DataController.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

using profile_text::Fields;
using profile_text::cut;
using profile_text::recordOf;

namespace {

const char* const kMailPath = "/getEmail.json";
const char* const kRankingPath = "/getRanking.json";
const char* const kChangeNamePath = "/changeNicek.json";
const char* const kRedeemPath = "/codeExchange.json";

// What the mail requests ask of the server.
enum MailRequest { kOpenMail = 1, kClaimMail = 2, kDeleteMail = 3 };

// Attachment kinds of a claimed mail.
enum Attachment {
    kGold = 0,
    kDiamonds = 1,
    kStamina = 2,
    kRole = 3,
    kWeapon = 4,
    kEndlessCoins = 5,
    kFarmCoins = 6,
};

std::string mailBody(const UserInfo& profile, int mailId, int type) {
    FormBody body = profile.sessionBody();
    body.value("emailId", mailId).value("type", type);
    return body.str();
}

// Sends an open or delete request; the caller's callback gets the reply text
// as it came and does the rest (the overlay included).
void sendMailLook(UserInfo& profile, int mailId, int type, std::function<void(std::string)> callback) {
    ProfileScreens::get().showLoading();
    MessageSender::sendMessage(
        kMailPath, mailBody(profile, mailId, type), [&profile](const char* text) { profile.onlookMailError(text); },
        [callback = std::move(callback)](const char* reply) {
            if (callback) callback(reply ? std::string(reply) : std::string());
        });
}

std::string rankingBody(const UserInfo& profile, int type) {
    FormBody body = profile.sessionBody();
    body.value("type", type);
    return body.str();
}

// The reply of any ranking; scoreKey names the score of this kind.
void takeRanking(UserInfo& profile, const char* text, const char* scoreKey) {
    ProfileScreens::get().hideLoading();
    // Emptied before the reply is looked at: a failed fetch leaves no rows of
    // an older ranking behind.
    profile._rankings.clear();
    const ServerReply reply(text);
    switch (reply.code()) {
    case 1: {
        const rapidjson::Value& data = reply.data();
        const rapidjson::Value& mine = ServerReply::memberAt(data, "myRanking");
        // The own row carries the player's place where the others carry a
        // nickname.
        profile._my_ranking = RankingData(ServerReply::intAt(mine, "userId"),
                                          DataController::int2str(ServerReply::intAt(mine, "myRank")),
                                          ServerReply::intAt(mine, scoreKey));
        const rapidjson::Value& all = ServerReply::memberAt(data, "allList");
        if (all.IsArray()) {
            for (const rapidjson::Value& row : all.GetArray())
                profile._rankings.emplace_back(ServerReply::intAt(row, "userId"), ServerReply::textAt(row, "nickname"),
                                               ServerReply::intAt(row, scoreKey));
        }
        profile.runPendingCallback();
        break;
    }
    case 10: profile.getGameServer(); break;
    default: profile.pushReconect(); break;
    }
}

}  // namespace

// ===========================================================================
// Mail

void UserInfo::recivedMail(int mailId, std::function<void()> callback) {
    sendPageRequest(
        kMailPath, mailBody(*this, mailId, kClaimMail), std::move(callback),
        [this](const char* text) { onlookMailError(text); }, [this](const char* reply) { onrecivedMailSuccess(reply); });
}

void UserInfo::onrecivedMailSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    switch (reply.code()) {
    case 0: pushReconect(); break;
    case 1: {
        const rapidjson::Value& data = reply.data();
        for (const std::string& record : cut(ServerReply::textAt(data, "other"), ';')) {
            const Fields f(record, ':');
            if (f.size() != 3) continue;
            const int id = f.integer(1);
            const int number = f.integer(2);
            switch (f.integer(0)) {
            case kGold: grantGold(number); break;
            // The server sends the new total; the record's number is not it.
            case kDiamonds: setDiamondFromServer(ServerReply::intAt(data, "rmb")); break;
            case kStamina: grantStamina(number); break;
            case kRole: grantRole(id, false); break;
            case kWeapon: grantWeapon(id); break;
            case kEndlessCoins: _endless_coin = ServerReply::intAt(data, "coinE"); break;
            case kFarmCoins: _farm_coin = ServerReply::intAt(data, "coinF"); break;
            default: break;
            }
            updataMailRed();
        }
        runPendingCallback();
        break;
    }
    case 10: getGameServer(); break;
    default: showServerMessage(reply.message()); break;
    }
}

void UserInfo::lookMail(int mailId, std::function<void(std::string)> callback) {
    sendMailLook(*this, mailId, kOpenMail, std::move(callback));
}

void UserInfo::deletedMail(int mailId, std::function<void(std::string)> callback) {
    sendMailLook(*this, mailId, kDeleteMail, std::move(callback));
}

void UserInfo::updateMailByType(int mailId, int read, int received) {
    MailData* mail = recordOf(_mails, _mail_index, mailId);
    if (!mail) return;
    if (!mail->read) mail->read = read != 0;
    if (!mail->received) mail->received = received != 0;
}

// ===========================================================================
// Rankings

void UserInfo::lookEndlessRanking(std::function<void()> callback) {
    sendPageRequest(
        kRankingPath, rankingBody(*this, 1), std::move(callback), [this](const char* text) { onlookEndlessError(text); },
        [this](const char* reply) { onlookEndlessSuccess(reply); });
}

void UserInfo::lookFarmRanking(std::function<void()> callback) {
    sendPageRequest(
        kRankingPath, rankingBody(*this, 2), std::move(callback), [this](const char* text) { onlookFarmError(text); },
        [this](const char* reply) { onlookFarmSuccess(reply); });
}

void UserInfo::lookScoreRanking(std::function<void()> callback) {
    sendPageRequest(
        kRankingPath, rankingBody(*this, 3), std::move(callback), [this](const char* text) { onlookScoreError(text); },
        [this](const char* reply) { onlookScoreSuccess(reply); });
}

void UserInfo::onlookEndlessSuccess(const char* reply) { takeRanking(*this, reply, "endlessScore"); }
void UserInfo::onlookFarmSuccess(const char* reply) { takeRanking(*this, reply, "farmScore"); }
void UserInfo::onlookScoreSuccess(const char* reply) { takeRanking(*this, reply, "enemyScore"); }

// ===========================================================================
// Name change

void UserInfo::doChangeName(std::string nickname, std::function<void()> callback) {
    // The server expects the name first and a closing "&".
    FormBody body;
    body.text("nickname", nickname).text("userId", _user_id).text("token", _token);
    sendPageRequest(
        kChangeNamePath, body.str() + "&", std::move(callback),
        [this](const char* failure) { doChangeNameError(failure); },
        [this](const char* reply) { doChangeNameSuccess(reply); });
}

void UserInfo::doChangeNameSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    // "data" is what the diamonds come to after paying for the name; a
    // success without that number is as unreadable as no reply.
    const int code = reply.code() == 1 && !reply.data().IsInt() ? 0 : reply.code();
    switch (code) {
    case 0: pushReconect(); break;
    case 1:
        spendDiamondsTo(ServerReply::asInt(reply.data()));
        runPendingCallback();
        break;
    case 3:
        ProfileScreens::get().pushMessage(DataController::readStrFromId("10128"),
                                          DataController::readStrFromId("10010"), {});
        break;
    case 5:
        ProfileScreens::get().pushMessage(DataController::readStrFromId("10188"),
                                          DataController::readStrFromId("10010"), {});
        break;
    default:
        // The login after the reconnect starts again from the stored account.
        readAccountData();
        pushReconect();
        break;
    }
}

// ===========================================================================
// Redeem codes

void UserInfo::doRedeemCode(std::string code, std::function<void()> callback) {
    FormBody body = sessionBody();
    body.text("code", code);
    sendPageRequest(
        kRedeemPath, body.str(), std::move(callback), [this](const char* failure) { doRedeemCodeError(failure); },
        [this](const char* reply) { doRedeemCodeSuccess(reply); });
}

void UserInfo::doRedeemCodeSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    switch (reply.code()) {
    case 0: pushReconect(); break;
    case 1:
        // The reply carries the whole mailbox, the redeemed mail in it.
        _mails.clear();
        _mail_index.clear();
        for (const std::string& record : cut(ServerReply::asText(reply.data()), ';')) {
            const Fields f(record, ':');
            if (f.size() < 4) continue;
            pushNewMail(MailData(f.integer(0), f.text(1), f.flag(2), false, f.integer64(3) / 1000));
        }
        showTextMessage("50006");
        runPendingCallback();
        break;
    case 2:
        showTextMessage("50007");
        runPendingCallback();
        break;
    case 3:
        showTextMessage("50008");
        runPendingCallback();
        break;
    default: break;
    }
}
