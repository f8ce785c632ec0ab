// The single-value parts, the positional guide and red-point parts and the
// account parts.

#include <filesystem>
#include <optional>
#include <system_error>

#include "data/DataController.h"
#include "data/UserInitializationInfo.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/CredentialStore.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::cut;
using profile_text::kTag;

namespace {

// Null when the table has no rows; callers then leave their member as it was. The pointer refers
// into infoList, so it must not be kept across a reload of the table.
const UserInitializationInfo* initialRow() {
    return UserInitializationInfo::infoList.empty() ? nullptr : &UserInitializationInfo::infoList.front();
}

// The tutorial's starting values by guide key.
const std::pair<int, int> kGuideDefaults[] = {
    {0, -1000},  {1, 100},    {2, -3000},  {3, -4000},  {4, -5000},  {5, 2100},  {6, 2000},  {7, 2600},
    {8, -9000},  {9, -10000}, {10, 2500},  {11, -1000}, {12, -1100}, {13, 1200}, {14, -1200}, {15, -1200},
    {16, -1200}, {17, 2300},  {18, 2400},  {19, 2200},  {20, 2700},  {21, 1400}, {22, 1700},  {30, 3130},
};

// Overwrites the listed keys and leaves others alone. Keys 23 to 29 have no default and stay
// missing until positionalText enters them with 0.
void enterGuideDefaults(std::map<int, int>& guide) {
    for (const auto& [key, value] : kGuideDefaults) guide[key] = value;
}

// ";" then the value of every key from 0 to the largest, each followed by
// ';'. Missing keys are entered with 0. Negative keys have no position and
// are not written.
std::string positionalText(std::map<int, int>& values, const char* part) {
    // For example, {0: 5, 2: 7} gives ";5;0;7;" and leaves key 1 in the map with 0. An empty map
    // gives ";" alone.
    std::string text = ";";
    // The map is sorted, so its last key is the largest; when that one is negative, no key has a
    // position.
    if (values.empty() || values.rbegin()->first < 0) return text;
    if (values.begin()->first < 0) engine::logWarning(kTag, std::string(part) + " part: negative keys not saved");
    const int last = values.rbegin()->first;
    // The lookup by [] is what enters a missing key, which is why the map is taken by non-const
    // reference.
    for (int key = 0; key <= last; ++key) text += DataController::int2str(values[key]) + ";";
    return text;
}

// On failure value is left untouched, so the caller decides on the default, as readAction does
// with the current time.
bool readNumber(const char* name, int64_t& value) {
    std::string text;
    if (!DataController::readDataFromCodedFile(name, text)) return false;
    value = DataController::str2long(text);
    return true;
}

// Removes a file of the writable directory and its twin.
void removeWithTwin(const std::string& name) {
    const std::string& dir = engine::FileUtils::getInstance()->getWritablePath();
    // With an empty directory the names would resolve against the working directory, so nothing is
    // removed.
    if (dir.empty()) return;
    for (const std::string& each : {name, name + ".backup"}) {
        std::error_code error;
        // A file that does not exist is no error for remove, so only real failures are logged.
        // Each name has its own error code, and a failure on the first does not keep the twin from
        // being tried.
        std::filesystem::remove(std::filesystem::path(dir) / each, error);
        if (error) engine::logWarning(kTag, "cannot remove " + each + ": " + error.message());
    }
}

// Either copy is enough, since the twin alone may still hold the data. A path that cannot be
// examined counts as absent.
bool existsWithTwin(const std::string& name) {
    const std::string& dir = engine::FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(dir) / name, error) ||
           std::filesystem::exists(std::filesystem::path(dir) / (name + ".backup"), error);
}

// A password an older profile kept as a coded file moves into the
// credential store; the files go once the store holds it. An empty or
// unreadable file holds no password: it never replaces the stored one, and
// both copies are removed.
void moveLegacyPassword() {
    if (!existsWithTwin(file::kPassword)) return;
    std::string legacy;
    if (!DataController::readDataFromCodedFile(file::kPassword, legacy) || legacy.empty()) {
        removeWithTwin(file::kPassword);
        engine::log(kTag, "older password file without a password removed; the stored password stays");
        return;
    }
    // The store is written before the files are removed. If it fails, the files stay and the next
    // readAccountData tries again; the other order could lose the only copy.
    if (!host::CredentialStore::set(file::kPassword, legacy)) {
        engine::logError(kTag, "the stored password could not be moved to the credential store; it stays in place");
        return;
    }
    removeWithTwin(file::kPassword);
    engine::log(kTag, "stored password moved to the credential store");
}

}  // namespace

// ===========================================================================
// Gold, stamina, game data, farm data

bool UserInfo::writeGold(int n) { return DataController::writeCodedDataToFile(file::kGold, DataController::int2str(n)); }

// The stored value wins, then the first initialization row. With neither, _gold keeps the value it
// had.
void UserInfo::readGold() {
    std::string text;
    if (DataController::readDataFromCodedFile(file::kGold, text))
        _gold = DataController::str2int(text);
    else if (const UserInitializationInfo* initial = initialRow())
        _gold = initial->gold;
}

// Stores the argument and does not touch _action, so a caller has to set the member itself, as
// actionProtect does.
bool UserInfo::writeAction(int n) {
    return DataController::writeCodedDataToFile(file::kAction, DataController::int2str(n));
}

void UserInfo::readAction() {
    _action_max = 120;
    std::string text;
    if (DataController::readDataFromCodedFile(file::kAction, text))
        _action = DataController::str2int(text);
    else if (const UserInitializationInfo* initial = initialRow())
        _action = initial->action;
    // Without a stored check time the clock starts now, so no time before this load is counted as
    // waiting.
    if (!readNumber(file::kActionCheckTime, _action_check_time)) _action_check_time = DataController::GetCurrentS();
    readChargedClockBack();
}

// Lifts stamina to a floor of 12: 5 becomes 12, while 12 or more returns early with no write and
// no screen update.
void UserInfo::actionProtect() {
    if (_action > 11) return;
    _action = 12;
    writeAction(_action);
    ProfileScreens::get().staminaChanged(_action);
}

// The text is time, games and wins split by ':', for example "1000:8:5" for 8 games and 5 wins.
// analysisGameData reads the same positions, and getUpDate sends the same layout, so the three
// must change together.
bool UserInfo::writeGameData() {
    const std::string text = DataController::long2str(_game_data_time) + ":" + DataController::int2str(_games) + ":" +
                             DataController::int2str(_wins);
    return DataController::writeCodedDataToFile(file::kGameData, text);
}

void UserInfo::analysisGameData(std::string text) {
    const profile_text::Fields f(text, ':');
    _game_data_time = f.integer64(0);
    _games = f.integer(1);
    _wins = f.integer(2);
}

void UserInfo::readGameData() {
    std::string text;
    if (DataController::readDataFromCodedFile(file::kGameData, text)) {
        analysisGameData(text);
        return;
    }
    // The fresh start is written at once, so the next load finds this same start time and not a
    // later one.
    _game_data_time = DataController::GetCurrentS();
    _games = 0;
    _wins = 0;
    writeGameData();
}

// Time and value are split by ';' here, not by ':' as in the game data; analysisFarmData depends
// on that order and separator.
std::string UserInfo::getFarmDataString() {
    return DataController::long2str(_farm_data_time) + ";" + DataController::int2str(_farm_data_value);
}

bool UserInfo::writeFarmData() { return DataController::writeCodedDataToFile(file::kFarmData, getFarmDataString()); }

void UserInfo::analysisFarmData(std::string text) {
    const profile_text::Fields f(text, ';');
    _farm_data_time = f.integer64(0);
    _farm_data_value = f.integer(1);
}

void UserInfo::readFarmData() {
    std::string text;
    if (DataController::readDataFromCodedFile(file::kFarmData, text)) {
        analysisFarmData(text);
        return;
    }
    // Unlike readGameData, this start is not written. Until writeFarmData runs, each load without
    // a readable file takes the current time again.
    _farm_data_time = DataController::GetCurrentS();
    _farm_data_value = 0;
}

// ===========================================================================
// Guide and red points

std::string UserInfo::getGuideString() { return positionalText(_guide_data, "guide"); }

bool UserInfo::writeGuideData() { return DataController::writeCodedDataToFile(file::kGuideData, getGuideString()); }

// The defaults go in first and the pieces then replace them by position, so a shorter text keeps
// the later defaults. A text cut into three pieces sets keys 0 to 2 and leaves key 3 at -4000.
void UserInfo::analysisGuideData(std::string text) {
    _guide_data.clear();
    enterGuideDefaults(_guide_data);
    const std::vector<std::string> pieces = cut(text, ';');
    for (size_t i = 0; i < pieces.size(); ++i) _guide_data[static_cast<int>(i)] = DataController::str2int(pieces[i]);
}

void UserInfo::readGuideData() {
    // These defaults stand when the file cannot be read; otherwise analysisGuideData clears the
    // map and builds it anew.
    _guide_data.clear();
    enterGuideDefaults(_guide_data);
    std::string text;
    if (DataController::readDataFromCodedFile(file::kGuideData, text)) analysisGuideData(text);
}

std::string UserInfo::getTipString() { return positionalText(_tip_data, "red-point"); }

bool UserInfo::writeTipData() { return DataController::writeCodedDataToFile(file::kTipData, getTipString()); }

void UserInfo::readTipData() {
    for (int key = 0; key <= 10; ++key) _tip_data[key] = 0;
}

// Writes the whole red-point part on each call, even when the value is unchanged.
void UserInfo::updataTipData(int key, int value) {
    _tip_data[key] = value;
    writeTipData();
}

// ===========================================================================
// Account

bool UserInfo::storeAccount(const std::string& account, const std::string& password) {
    // The two stores are independent: a failed account write does not stop the password step, and
    // the result is true only if both worked. An empty password erases the stored entry instead of
    // saving an empty one.
    const bool accountStored = DataController::writeCodedDataToFile(file::kAccount, account);
    const bool passwordStored = password.empty() ? host::CredentialStore::erase(file::kPassword)
                                                 : host::CredentialStore::set(file::kPassword, password);
    // An older coded copy must not come back over the new password.
    if (passwordStored) removeWithTwin(file::kPassword);
    return accountStored && passwordStored;
}

bool UserInfo::saveLoginInfo() {
    bool stored = storeAccount(_account, _password);
    // The write stands left of && so that it runs even when storeAccount failed. With the operands
    // swapped, a failure there would skip the quick account.
    stored = DataController::writeCodedDataToFile(file::kQuickAccount, _quick_account) && stored;
    if (!stored) engine::logError(kTag, "account data not fully stored");
    return stored;
}

void UserInfo::readAccountData() {
    DataController::readDataFromCodedFile(file::kAccount, _account);
    // The move must come before the store is read, or a password still kept in the older file
    // would be missing from this load. With no stored password, _password becomes empty.
    moveLegacyPassword();
    _password = host::CredentialStore::get(file::kPassword).value_or(std::string());
    DataController::readDataFromCodedFile(file::kQuickAccount, _quick_account);
}
