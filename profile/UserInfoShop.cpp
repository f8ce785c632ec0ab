// The diamond requests: spending diamonds on what a page sells, shop packs,
// the treasure box of a won level, first-clear diamonds and the reward tiers
// of the event page. Diamonds are the server's: the profile never changes
// them itself, it takes the count each reply brings. The pages apply what
// was bought in their callbacks; the profile grants only the goods of a
// reward tier.
#include <string>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

namespace {

const char* const kSpendPath = "/rmb/rmbCost.json";
const char* const kShopPath = "/shopBuy.json";
const char* const kTreasurePath = "/rmb/treasureRmbAdd.json";
const char* const kFirstClearPath = "/rmb/levelRmbAdd.json";
const char* const kRewardTierPath = "/getRechargeReward.json";

// The spending kind of a weapon purchase or upgrade.
constexpr int kSpendOnWeapon = 3;
// What the reward-tier request names when the player owns none of the
// tier's weapon families.
const char* const kNoOwnedRewardWeapon = "10100";

// Reward kinds of a reward tier.
constexpr int kRewardGold = 0;
constexpr int kRewardStamina = 2;
constexpr int kRewardRole = 3;
constexpr int kRewardWeapon = 4;
constexpr int kRewardWeaponToo = 7;
constexpr int kRewardItem = 8;

bool isWeaponReward(int kind) { return kind == kRewardWeapon || kind == kRewardWeaponToo; }

// A base weapon row (level 0) bought while its family's price cut runs is
// bought at the cut price. A family the player has no entry for has no cut;
// it is looked up only when present, so asking enters nothing.
bool boughtAtCutPrice(UserInfo& profile, int weaponId) {
    WeaponInfo row;
    if (!profile_text::tableRow(weaponId, row) || row.level != 0) return false;
    if (profile._weapons.find(row.name) == profile._weapons.end()) return false;
    const WeaponInfoData family = profile.getWvisibleWeaponsDataByName(row.name);
    return family.priceCutEnd >= DataController::GetCurrentS();
}

// The families the player owns among a reward tier's weapons, each followed
// by ":" (the last one too); empty when there are none.
std::string ownedRewardFamilies(UserInfo& profile, int payRewardId) {
    PayRewardInfo tier;
    if (!profile_text::tableRow(payRewardId, tier)) {
        engine::logWarning(profile_text::kTag, "reward tier " + std::to_string(payRewardId) + " has no row");
        return "";
    }
    const std::vector<int> owned = profile.getVisibleWeapons();
    std::string list;
    for (const auto& reward : tier.reward) {
        if (!isWeaponReward(reward[0])) continue;
        WeaponInfo rewardRow;
        if (!profile_text::tableRow(reward[1], rewardRow)) continue;
        for (int weaponId : owned) {
            WeaponInfo ownedRow;
            if (profile_text::tableRow(weaponId, ownedRow) && ownedRow.name == rewardRow.name)
                list += DataController::int2str(ownedRow.name) + ":";
        }
    }
    return list;
}

// One "kind:id:amount" record of a claimed reward tier.
void grantReward(UserInfo& profile, int kind, int id, int amount) {
    switch (kind) {
    case kRewardGold: profile.grantGold(amount); break;
    case kRewardStamina: profile.grantStamina(amount); break;
    case kRewardRole: profile.grantRole(id, true); break;
    case kRewardWeapon:
    case kRewardWeaponToo: profile.grantWeapon(id); break;
    case kRewardItem: profile.addItem(id, amount); break;
    default: break;
    }
}

// The treasure box's answer. A copy runs, so a callback that opens the next
// box (and so replaces the stored one) is not destroyed while it runs.
void answerTreasure(const std::function<void(int)>& stored, int diamonds) {
    std::function<void(int)> callback = stored;
    if (callback) callback(diamonds);
}

}  // namespace

int UserInfo::useDiamond(int price, int type, int typeId, std::function<void()> callback) {
    if (_diamond < price) {
        // The menu is looked up when the player confirms: the box may
        // outlive the page that raised it.
        ProfileScreens::get().pushConfirm(
            DataController::readStrFromId("10101"), [] { ProfileScreens::get().offerDiamonds(); }, {});
        return 0;
    }
    FormBody body = sessionBody();
    body.value("type", type).value("typeId", typeId);
    if (type == kSpendOnWeapon && boughtAtCutPrice(*this, typeId)) body.value("weaponCutType", 1);
    sendPageRequest(
        kSpendPath, body.str(), std::move(callback), [this](const char* text) { onUseDiamondError(text); },
        [this](const char* reply) { onUseDiamondSuccess(reply); });
    return 1;
}

void UserInfo::onUseDiamondSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    // "data" is the diamonds left; a success without that number is as
    // unreadable as no reply.
    const int code = reply.code() == 1 && !reply.data().IsInt() ? 0 : reply.code();
    switch (code) {
    case 1:
        spendDiamondsTo(ServerReply::asInt(reply.data()));
        runPendingCallback();
        AutoUpdata();
        break;
    case 10: getGameServer(); break;
    default: pushReconect(); break;
    }
}

void UserInfo::doShopBuy(int itemShopId, std::function<void()> callback) {
    FormBody body = sessionBody();
    body.value("typeId", itemShopId);
    sendPageRequest(
        kShopPath, body.str(), std::move(callback), [this](const char* text) { doShopBuyError(text); },
        [this](const char* reply) { doShopBuySuccess(reply); });
}

void UserInfo::doShopBuySuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    if (reply.code() != 1) {
        pushReconect();
        return;
    }
    // The server's counts; they come back with the login data, so nothing
    // is saved here.
    const rapidjson::Value& data = reply.data();
    setDiamondFromServer(ServerReply::intAt(data, "rmb"));
    _endless_coin = ServerReply::intAt(data, "eCoin");
    runPendingCallback();
}

void UserInfo::openTreasureBox(int treasureId, std::function<void(int)> callback) {
    _treasure_callback = std::move(callback);
    if (_login_type < 0) {
        answerTreasure(_treasure_callback, 0);
        return;
    }
    // The victory panel goes on under the request: no overlay.
    FormBody body = sessionBody();
    body.value("treasureId", treasureId);
    MessageSender::sendMessage(
        kTreasurePath, body.str() + "&", [this](const char* text) { openTreasureBoxError(text); },
        [this](const char* reply) { openTreasureBoxSuccess(reply); });
}

// The box fails quietly: whatever goes wrong, the panel is told 0 diamonds
// and the player stays where they are.
void UserInfo::openTreasureBoxSuccess(const char* text) {
    const ServerReply reply(text);
    if (reply.code() != 1) {
        answerTreasure(_treasure_callback, 0);
        return;
    }
    const rapidjson::Value& data = reply.data();
    _diamond = ServerReply::intAt(data, "userRmb");
    answerTreasure(_treasure_callback, ServerReply::intAt(data, "rmb"));
}

void UserInfo::openTreasureBoxError(const char*) { answerTreasure(_treasure_callback, 0); }

void UserInfo::doFirstRecharge(int levelId, std::function<void()> callback) {
    FormBody body = sessionBody();
    body.value("levelId", levelId);
    sendPageRequest(
        kFirstClearPath, body.str(), std::move(callback), [this](const char* text) { doFirstRechargeError(text); },
        [this](const char* reply) { doFirstRechargeSuccess(reply); });
}

void UserInfo::doFirstRechargeSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    if (reply.code() != 1) {
        pushReconect();
        return;
    }
    const rapidjson::Value& data = reply.data();
    setDiamondFromServer(ServerReply::intAt(data, "userRmb"));
    // The server's whole list of claimed levels replaces ours.
    setFirstcheckpoint(ServerReply::textAt(data, "levelIds"));
    runPendingCallback();
}

void UserInfo::doRechargeReceive(int payRewardId, std::function<void()> callback) {
    FormBody body = sessionBody();
    body.value("topuprewardId", payRewardId);
    // The server needs to know which of the tier's weapon families the
    // player already has.
    const std::string owned = ownedRewardFamilies(*this, payRewardId);
    if (owned.empty())
        body.value("type", 1).value("weaponIds", kNoOwnedRewardWeapon);
    else
        body.value("type", 2).value("weaponIds", owned);
    sendPageRequest(
        kRewardTierPath, body.str(), std::move(callback), [this](const char* text) { doRechargeReceiveError(text); },
        [this](const char* reply) { doRechargeReceiveSuccess(reply); });
}

void UserInfo::doRechargeReceiveSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    if (reply.code() != 1) {
        pushReconect();
        return;
    }
    const rapidjson::Value& data = reply.data();
    setDiamondFromServer(ServerReply::intAt(data, "rmb"));
    _recharge_exchange = ServerReply::textAt(data, "rechargeExchangeIds");
    size_t skipped = 0;
    for (const std::string& record : profile_text::cut(ServerReply::textAt(data, "reward"), ';')) {
        const profile_text::Fields f(record, ':');
        if (f.size() < 3) {
            ++skipped;
            continue;
        }
        grantReward(*this, f.integer(0), f.integer(1), f.integer(2));
        // Each granted record reaches the server on its own.
        AutoUpdata();
    }
    if (skipped > 0)
        engine::logWarning(profile_text::kTag,
                           "reward tier reply: " + std::to_string(skipped) + " record(s) with too few fields skipped");
    runPendingCallback();
}
