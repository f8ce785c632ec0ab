// Login data intake: the values of a login or registration reply, the
// notices of the version reply, the first-clear list, the marquee, and the
// profile's own login request.
//
// Server lists are read by position. A list or record with fewer fields
// than its layout is kept: a missing field reads as 0 or the empty text.
// Every part saved here is written from the parsed records, never as the
// text that came in, so a server text holding a separator or a line feed
// cannot break a saved part.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "app/MessageSender.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::clampToInt;
using profile_text::cut;
using profile_text::Fields;
using profile_text::kTag;

namespace {

constexpr int64_t kSecondsPerDay = 86400;
const engine::Color3B kTipColour(165, 167, 138);
const engine::Color3B kOfflineColour(255, 0, 0);

// The fields of the first ";" item of a one-item list.
Fields firstItem(const std::string& list) {
    const std::vector<std::string> items = cut(list, ';');
    return Fields(items.empty() ? std::string() : items.front(), ':');
}

// Whole days left until end, a started day counting as a full one; 0 once
// the time has passed.
int daysLeft(int64_t end, int64_t now) {
    const int64_t left = end - now;
    if (left <= 0) return 0;
    return clampToInt(left / kSecondsPerDay + (left % kSecondsPerDay > 0 ? 1 : 0));
}

// The server counts the elite day in days since 1 January 1970; the home
// page keeps the day of the year of its last reset (0 for 1 January, as the
// calendar's day of the year counts). The day of the year of that date.
int eliteDayOfYear(int daysSince1970) {
    const std::time_t midnight = static_cast<std::time_t>(int64_t{daysSince1970} * kSecondsPerDay);
    std::tm date{};
    if (!gmtime_r(&midnight, &date)) return 0;
    return date.tm_yday;
}

// Rebuilds the event list from the server's list: one event per item, its
// id the first field, the steps claimed one less than the count of fields
// reading 1 (the id included). Totals and steps reached come from the
// saved event records through pushNewEvent.
void rebuildEvents(UserInfo& p, const std::string& list) {
    p._events.clear();
    p._event_index.clear();
    for (int type = -1; type <= 19; ++type) p._events_by_type[type].clear();
    for (const std::string& item : cut(list, ';')) {
        const Fields f(item, ':');
        int ones = 0;
        for (size_t i = 0; i < f.size(); ++i)
            if (f.integer(i) == 1) ++ones;
        p.pushNewEvent(EventData(f.integer(0), 0, -1, ones - 1));
    }
}

}  // namespace

// ===========================================================================
// The login reply's values

void UserInfo::logIn(const std::string& token, const std::string& userId, const std::string& account,
                     const std::string& nickname, const int& loginType, const int& serverMaxVersion,
                     const int& /*serverEndVersion*/, const int& diamonds, const std::string& endlessList,
                     const std::string& farmList, const std::string& mainTaskList, const std::string& dailyList,
                     const std::string& eventList, const std::string& mailList, const int& dailyFlag,
                     const int64_t& vipEndMillis, const std::string& firstCheckpoints,
                     const std::string& endlessExchange, int loginDays, const std::string& rechargeExchange,
                     const std::string& rechargeLast, const int64_t& lastLoginTime) {
    const int64_t now = DataController::GetCurrentS();

    _token = token;
    _user_id = userId;
    _account = account;
    _nickname = nickname;
    _login_type = loginType;
    if (_save_version == 0) _save_version = serverMaxVersion;
    _diamond = diamonds;
    _daily_reset = dailyFlag;
    _last_login_time = lastLoginTime;

    _vip_end_time = vipEndMillis / 1000;
    _vip_days = daysLeft(_vip_end_time, now);

    // A guest or platform account is also the guest account of the device.
    if (_login_type <= 1) _quick_account = _account;
    if (_login_type >= 0) {
        // Account, password (credential store) and guest account, then the
        // version of the client data.
        saveLoginInfo();
        profile_text::saveNumber(file::kMachineCode, _save_version);
    }

    const Fields endless = firstItem(endlessList);
    _endless_coin = endless.integer(1);
    _endless_flag = endless.flag(3);
    _endless_cooldown_end = now + endless.integer64(4) / 1000;
    _endless_time = endless.integer(5);
    _endless_reset_time = endless.integer(6);
    _endless_score = endless.integer(7);
    _endless_exchange = endlessExchange;

    const Fields farm = firstItem(farmList);
    _farm_score = farm.integer(0);
    _farm_coin = farm.integer(1);
    _farm_exchange_id = farm.integer(2);
    _farm_exchange_done = farm.flag(3);
    _farm_data_time = farm.integer64(4) / 1000;
    _farm_time = farm.integer(5);
    _farm_reset_time = clampToInt(farm.integer64(6) / 1000);

    rebuildEvents(*this, eventList);

    _login_days = loginDays;
    _recharge_last = rechargeLast;
    _recharge_exchange = rechargeExchange;

    // A main task the server no longer lists was claimed there: it moves on
    // along its chain here too. The ids are taken first, as a claim changes
    // the task's id in place.
    std::vector<int> listed;
    for (const std::string& item : cut(mainTaskList, ';')) listed.push_back(Fields(item, ':').integer(0));
    std::vector<int> claimed;
    for (const TaskData& task : _main_tasks)
        if (std::find(listed.begin(), listed.end(), task.id) == listed.end()) claimed.push_back(task.id);
    for (int taskId : claimed) updateMainTask(taskId);

    if (!cut(dailyList, ';').empty()) readDailyTask();

    _mails.clear();
    _mail_index.clear();
    for (const std::string& item : cut(mailList, ';')) {
        const Fields f(item, ':');
        pushNewMail(MailData(f.integer(0), f.text(1), f.flag(2), false, f.integer64(3) / 1000));
    }

    updateEventByType(0, 1, -1);
    _farm_last_time = now;
    setFirstcheckpoint(firstCheckpoints);

    // The weapons of endless exchanges taken on the server are saved here,
    // so that an offline start still has them.
    const std::string weaponsBefore = getWeaponString();
    const std::string killsBefore = getWeaponForKillString();
    checkAndUnlockWeaponByEndless();
    if (getWeaponString() != weaponsBefore) writeWeapon();
    if (getWeaponForKillString() != killsBefore) writeWeaponForKill();
}

void UserInfo::logData(int gold, int action, int /*actionMax*/, int64_t actionTime, int64_t /*dateTime*/,
                       int /*totalScore*/, std::string /*farmData*/, std::string gameData, std::string roles,
                       std::string weapons, std::string levels, std::string mainTasks, std::string dailyTasks,
                       std::string eventPart, std::string items, std::string /*vipData*/, std::string enemies,
                       std::string weaponKills, std::string selectedCharacter, std::string selectedChapter,
                       std::string guide, std::string eventList, int eliteNumber, int eliteDay) {
    // The battle set-up starts afresh with the downloaded data.
    DataController::writeCodedDataToFile(file::kWeaponIds, "-1;-1;-1");
    DataController::writeCodedDataToFile(file::kSelectedMode, "0");

    _gold = gold;
    writeGold(_gold);

    _action = action;
    _action_check_time = actionTime;
    DataController::writeCodedDataToFile(file::kActionCheckTime, DataController::long2str(_action_check_time));
    writeAction(_action);

    analysisGameData(gameData);
    writeGameData();

    updataTipData(0, 0);

    _role_index.clear();
    std::vector<int> roleIds;
    CharacterInfo::getAllId(roleIds);
    for (int id : roleIds) _role_index[id] = -1;
    _roles.clear();
    analysisRole(roles);
    writeRole();

    _weapons.clear();
    analysisWeapon(weapons);
    writeWeapon();

    // Every level starts locked and without stars; the downloaded part
    // then names the ones reached.
    _levels.clear();
    _level_index.clear();
    std::vector<int> levelIds;
    LevelInfo::getAllId(levelIds);
    for (int id : levelIds) pushNewLevel(LevelData(id, false, false, false, false, 0, false));
    analysisChapterLevel(levels);
    updateStar();
    writeChapterLevel();

    clearMainTasks();
    analysisMainTask(mainTasks);
    writeMainTask();

    clearDailyTasks();
    analysisDailyTask(dailyTasks);
    writeDailyTask();

    // The downloaded event part replaces the saved event records; the event
    // list itself follows the account's list.
    _saved_events.clear();
    analysisEventTask(eventPart);
    rebuildEvents(*this, eventList);
    writeEventTask();

    _items.clear();
    _item_index.clear();
    analysisItem(items);
    writeItem();

    _enemies.clear();
    _enemy_index.clear();
    analysisEnemy(enemies);
    writeEnemy();

    _weapon_kills.clear();
    _weapon_kill_index.clear();
    analysisWeaponForKill(weaponKills);
    writeWeaponForKill();

    // Saved as the numbers they were read as.
    _selected_character = DataController::str2int(selectedCharacter);
    _selected_chapter = DataController::str2int(selectedChapter);
    profile_text::saveNumber(file::kSelectedCharacter, _selected_character);
    profile_text::saveNumber(file::kSelectedChapter, _selected_chapter);

    analysisGuideData(guide);
    writeGuideData();

    setEliteNumber(eliteNumber);
    profile_text::saveNumber(file::kEliteDay, eliteDayOfYear(eliteDay));
}

// ===========================================================================
// Notices, first clears, marquee, user id

void UserInfo::loadNotice(std::vector<SystemNotice>& notices) {
    _notices.clear();
    _tips.clear();
    for (const SystemNotice& notice : notices) {
        if (notice.type == 1)
            _notices.push_back(notice);
        else
            _tips.push_back(TipHolder{notice.content, kTipColour});
    }
}

void UserInfo::setFirstcheckpoint(std::string levelIds) {
    _first_checkpoint.clear();
    for (const std::string& id : cut(levelIds, ',')) _first_checkpoint.push_back(DataController::str2int(id));
}

bool UserInfo::isFirstClearClaimed(int levelId) const {
    return std::find(_first_checkpoint.begin(), _first_checkpoint.end(), levelId) != _first_checkpoint.end();
}

void UserInfo::setTipView(engine::Label* label) {
    if (!label) return;
    if (_login_type < 0) {
        label->setString(DataController::readStrFromId("Offline_Tag"));
        label->setColor(kOfflineColour);
        return;
    }
    if (_tips.empty()) {
        label->setString(std::string());
        return;
    }
    const TipHolder& tip = _tips[static_cast<size_t>(engine::Random::randomInt(0, static_cast<int>(_tips.size()) - 1))];
    label->setString(tip.text);
    label->setColor(tip.colour);
}

std::string UserInfo::getUserId(int width) const {
    std::string id = _user_id;
    if (width > 0 && id.size() < static_cast<size_t>(width)) id.insert(0, static_cast<size_t>(width) - id.size(), '0');
    return id;
}

// ===========================================================================
// The profile's own login

void UserInfo::GameLogin() {
    ProfileScreens::get().showLoading();
    MessageSender::sendMessage(
        "/login.json", getRegisterBuffer(), [this](const char* text) { GameLoginError(text); },
        [this](const char* reply) { GameLoginSuccess(reply); });
}

void UserInfo::GameLoginSuccess(const char* text) {
    ProfileScreens::get().hideLoading();
    const ServerReply reply(text);
    if (reply.code() == 10) {
        getGameServer();
        return;
    }
    if (!takeLoginReply(reply, LoginReplyKind::Login)) pushReconect();
}
