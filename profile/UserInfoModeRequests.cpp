// The endless and farm modes' requests: the result upload at the end of a
// run ("/bitAdd.json") and the exchange of mode coins for goods
// ("/bitCost.json"). The server keeps the mode coins, plays, resets and the
// exchange record; the replies bring its counts back, and the goods go
// through the profile's own rules, which save them.
#include <cstdint>
#include <string>
#include <utility>

#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/FarmExchangeInfo.h"
#include "engine/Log.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

namespace {

const char* const kResultPath = "/bitAdd.json";
const char* const kExchangePath = "/bitCost.json";

// Modes as the server numbers them.
constexpr int kEndless = 1;
constexpr int kFarm = 2;

// What a run's end gives when its result cannot be uploaded.
constexpr int kOfflineRunStamina = 18;
// The endless cooldown after an uploaded run, in seconds.
constexpr int64_t kEndlessCooldown = 300;

// A score sum that cannot wrap around.
int addedScore(int total, int score) { return profile_text::clampToInt(int64_t{total} + score); }

// The goods of an exchange row. Kinds the device does not hold (diamonds)
// arrive through the reply's "rmb" instead.
void grantGoods(UserInfo& profile, const ExchangeColumns& row) {
    switch (row.itemType) {
    case 0: profile.grantGold(row.itemNumber); break;
    case 2: profile.grantStamina(row.itemNumber); break;
    case 3: profile.addItem(row.itemId, row.itemNumber); break;
    case 4: profile.grantWeapon(row.itemId); break;
    case 5: profile.grantRole(row.itemId, false); break;
    default: break;
    }
}

void warnNoRow(const char* table, int id) {
    engine::logWarning(profile_text::kTag, std::string(table) + " has no row " + std::to_string(id));
}

void sendResult(UserInfo& profile, int mode, int typeId, int bitcoin, int score) {
    ProfileScreens::get().showLoading();
    FormBody body = profile.sessionBody();
    body.value("type", mode).value("typeId", typeId).value("bitcoin", bitcoin).value("score", score);
    MessageSender::sendMessage(
        kResultPath, body.str(), [&profile](const char* text) { profile.specialModeLinkError(text); },
        [&profile, mode, score](const char* reply) { profile.specialModeLinkSuccess(reply, mode, score); });
}

}  // namespace

void UserInfo::endlessCompleteLink(int bitcoin, int score) {
    sendResult(*this, kEndless, _selected_endless, bitcoin, score);
}

void UserInfo::farmCompleteLink(int bitcoin, int score) { sendResult(*this, kFarm, _selected_farm, bitcoin, score); }

void UserInfo::specialModeLinkSuccess(const char* text, int mode, int score) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    switch (reply.code()) {
    case 1: break;
    case 10: getGameServer(); return;
    default: pushReconect(); return;
    }
    // The server's counts replace ours; they travel with the next upload and
    // come back with the login data, so no part is saved here.
    const rapidjson::Value& data = reply.data();
    _diamond = ServerReply::intAt(data, "rmb");
    _endless_coin = ServerReply::intAt(data, "endlessCoin");
    _endless_time = ServerReply::intAt(data, "endlessTime");
    _endless_reset_time = ServerReply::intAt(data, "endlessResetTime");
    _farm_coin = ServerReply::intAt(data, "farmCoin");
    _farm_time = ServerReply::intAt(data, "farmTime");
    _farm_reset_time = ServerReply::intAt(data, "farmResetTime");
    const int64_t now = DataController::GetCurrentS();
    if (mode == kEndless) {
        _endless_cooldown_end = now + kEndlessCooldown;
        updateDailyTaskByType(8, 1);
        _endless_score = addedScore(_endless_score, score);
    } else if (mode == kFarm) {
        _farm_data_time = 0;
        _farm_last_time = now;
        updateDailyTaskByType(9, 1);
        _farm_score = addedScore(_farm_score, score);
    }
    AutoUpdata();
}

// The run is over either way: the player gets its stamina even though its
// result did not reach the server.
void UserInfo::specialModeLinkError(const char*) {
    grantStamina(kOfflineRunStamina);
    ProfileScreens::get().hideLoading();
    pushReconect();
}

void UserInfo::completeEndLess(int exchangeId, std::function<void()> callback) {
    EndlessExchangeInfo row;
    if (!profile_text::tableRow(exchangeId, row)) {
        warnNoRow("endless exchange", exchangeId);
        return;
    }
    if (_endless_score < row.needscore) {
        showTextMessage("50003");
        return;
    }
    if (_endless_coin < row.price) {
        showTextMessage("10150");
        return;
    }
    FormBody body = sessionBody();
    body.value("type", kEndless).value("typeId", exchangeId);
    sendPageRequest(
        kExchangePath, body.str(), std::move(callback), [this](const char* text) { onComEndlessError(text); },
        [this, exchangeId](const char* reply) { onComEndlessSuccess(reply, exchangeId); });
}

void UserInfo::onComEndlessSuccess(const char* text, int exchangeId) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    switch (reply.code()) {
    case 1: {
        const rapidjson::Value& data = reply.data();
        setDiamondFromServer(ServerReply::intAt(data, "rmb"));
        _endless_coin = ServerReply::intAt(data, "coin");
        EndlessExchangeInfo row;
        if (profile_text::tableRow(exchangeId, row)) {
            grantGoods(*this, row);
            _endless_exchange += "," + DataController::int2str(row.id);
        } else {
            warnNoRow("endless exchange", exchangeId);
        }
        runPendingCallback();
        break;
    }
    case 2:
    case 3:
    case 4: showServerMessage(reply.message()); break;
    case 10: getGameServer(); break;
    default: pushReconect(); break;
    }
}

void UserInfo::completeFarm(std::function<void()> callback) {
    FarmExchangeInfo row;
    if (!profile_text::tableRow(_farm_exchange_id, row)) {
        warnNoRow("farm exchange", _farm_exchange_id);
        return;
    }
    if (_farm_coin < row.price) {
        showTextMessage("10149");
        return;
    }
    FormBody body = sessionBody();
    body.value("type", kFarm).value("typeId", _farm_exchange_id);
    sendPageRequest(
        kExchangePath, body.str(), std::move(callback), [this](const char* text) { onComFarmError(text); },
        [this](const char* reply) { onComFarmSuccess(reply); });
}

void UserInfo::onComFarmSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    // The row current when the reply arrives.
    FarmExchangeInfo row;
    const bool hasRow = profile_text::tableRow(_farm_exchange_id, row);
    if (!hasRow) warnNoRow("farm exchange", _farm_exchange_id);
    // Each answered exchange moves the chain on; a row without a next one
    // ends it and stays current.
    const auto chainStep = [this, hasRow, &row] {
        if (!hasRow) return;
        if (row.nextId >= 1)
            _farm_exchange_id = row.nextId;
        else
            _farm_exchange_done = true;
    };
    const ServerReply reply(text);
    switch (reply.code()) {
    case 1: {
        const rapidjson::Value& data = reply.data();
        setDiamondFromServer(ServerReply::intAt(data, "rmb"));
        _farm_coin = ServerReply::intAt(data, "coin");
        if (hasRow) grantGoods(*this, row);
        chainStep();
        runPendingCallback();
        break;
    }
    case 2:
        // Already exchanged on the server: the page refreshes first, then
        // the server says why nothing was given.
        runPendingCallback();
        chainStep();
        showServerMessage(reply.message());
        break;
    case 10: getGameServer(); break;
    default: pushReconect(); break;
    }
}
