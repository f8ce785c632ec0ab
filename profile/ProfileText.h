#pragma once
// What the profile's parts share: the names of their files and the reading
// of records cut into fields.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ClampToInt.h"

namespace profile_text {

inline constexpr const char* kTag = "profile";

namespace file {
inline constexpr const char* kGold = "userdata_gold";
inline constexpr const char* kAction = "userdata_action";
inline constexpr const char* kActionCheckTime = "userdata_action_last_checkTime";
// The clock-back already charged to stamina: "<check time>:<periods>".
inline constexpr const char* kActionClockBack = "userdata_action_clockback";
inline constexpr const char* kRole = "userdata_role";
inline constexpr const char* kWeapon = "userdata_weapon";
inline constexpr const char* kCheckedWeapons = "userdata_checkedWeapons";
inline constexpr const char* kMainTask = "userdata_maintask";
inline constexpr const char* kDailyTask = "userdata_dailytask";
inline constexpr const char* kEventTask = "userdata_eventtask";
inline constexpr const char* kItem = "userdata_item";
inline constexpr const char* kEnemy = "userdata_enemy";
inline constexpr const char* kWeaponForKill = "userdata_weaponforkill";
inline constexpr const char* kChapterLevel = "userdata_chapterlevel";
inline constexpr const char* kFarmData = "userdata_farmdata";
inline constexpr const char* kGameData = "userdata_gamedata";
inline constexpr const char* kGuideData = "userdata_guidedata";
inline constexpr const char* kTipData = "userdata_tipdata";
inline constexpr const char* kAccount = "userdata_account";
inline constexpr const char* kQuickAccount = "userdata_qaccount";
inline constexpr const char* kMachineCode = "userdata_machinecode";
inline constexpr const char* kSelectedCharacter = "userdata_selected_character";
inline constexpr const char* kSelectedChapter = "userdata_selected_chapter";
inline constexpr const char* kSelectedMode = "userdata_selected_mode";
inline constexpr const char* kWeaponIds = "userdata_weaponids";
inline constexpr const char* kEliteNumber = "userdata_elite_number";
inline constexpr const char* kEliteDay = "userdata_elite_day";
// The credential-store name of the password, and the coded file that held
// it in older profiles.
inline constexpr const char* kPassword = "userdata_password";
}  // namespace file

// Pieces of text cut at flag, empty pieces dropped.
std::vector<std::string> cut(const std::string& text, char flag);

// The fields of one record. A field the record lacks reads as 0.
class Fields {
public:
    Fields(const std::string& record, char flag) : _pieces(cut(record, flag)) {}
    size_t size() const { return _pieces.size(); }
    const std::string& text(size_t i) const;
    int integer(size_t i) const;
    int64_t integer64(size_t i) const;
    bool flag(size_t i) const { return integer(i) != 0; }

private:
    std::vector<std::string> _pieces;
};

// The record an index names for id, or null when the index does not hold
// the id (or names a position outside the list).
template <class Record>
Record* recordOf(std::vector<Record>& list, const std::map<int, int>& index, int id) {
    const auto found = index.find(id);
    if (found == index.end() || found->second < 0 || static_cast<size_t>(found->second) >= list.size())
        return nullptr;
    return &list[static_cast<size_t>(found->second)];
}

// The row of id when its table holds one; unlike getInfoById, an id the
// table lacks yields false, never another row.
template <class Row>
bool tableRow(int id, Row& row) {
    if (Row::searchMap.find(id) == Row::searchMap.end()) return false;
    row = Row::getInfoById(id);
    return true;
}

// A single-number part: its value, or fallback when it cannot be read.
int savedNumber(const char* name, int fallback);
// Writes a single-number part; true when the file and its twin hold it.
bool saveNumber(const char* name, int value);

// The value, or the nearest int when it does not fit one.
using engine::clampToInt;

// Logged once per parse that skipped records: the part and how many.
void reportSkipped(const char* part, size_t skipped);

}  // namespace profile_text
