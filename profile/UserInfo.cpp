/*
 * Holds the process-wide profile and its resume hook, and decides how records enter the profile's
 * lists. Most push rules append a record and index its position, which recordOf later turns back
 * into the record; tasks and events are also grouped by the type in their table row. The rules
 * here only append or overwrite in place, so stored positions stay valid; code that removes or
 * reorders records must rebuild the indexes and groups. Saved events must be filled before
 * pushNewEvent runs, because it takes progress from them.
 */
#include "profile/UserInfo.h"

#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"

using profile_text::recordOf;
using profile_text::tableRow;

UserInfo UserInfo::_userInfo;
std::function<void()> UserInfo::_game_on_resume_callback = userDoNothing;

void userDoNothing() {}

UserInfo* UserInfo::getInstance() { return &_userInfo; }

void UserInfo::clearGameResumeCallBack() { _game_on_resume_callback = userDoNothing; }

void UserInfo::setGameResumeCallBack(std::function<void()> callback) {
    if (!callback) {
        engine::logWarning("profile", "empty resume callback refused; the hook now does nothing");
        callback = userDoNothing;
    }
    _game_on_resume_callback = std::move(callback);
}

void UserInfo::doResumeCall() {
    // A copy runs, so a callback that replaces or clears the hook does not
    // destroy itself while it runs.
    std::function<void()> callback = _game_on_resume_callback;
    if (callback) callback();
}

// ===========================================================================
// Insertion rules

namespace {

// A repeated key adds a second record and points the index at it; the older one stays in the list
// but is no longer found by key.
template <class Record>
int appendTo(std::vector<Record>& list, std::map<int, int>& index, int key, Record record) {
    list.push_back(std::move(record));
    const int position = static_cast<int>(list.size() - 1);
    index[key] = position;
    return position;
}

}  // namespace

// Adding in 64 bits lets a counter at the largest int stay there instead of overflowing. A key not
// yet present starts at 0, because operator[] enters it.
void UserInfo::addTipPoint(int key) { setTipPoint(key, profile_text::clampToInt(int64_t{_tip_data[key]} + 1)); }

void UserInfo::setTipPoint(int key, int value) {
    if (!_holding_saves) {
        updataTipData(key, value);
        return;
    }
    _tip_data[key] = value;
    savePart(profile_text::file::kTipData, getTipString());
}

void UserInfo::pushNewRole(RoleData role) {
    // Only a character-table role without a record (-1) is taken: the first
    // record of a role wins, and ids outside the table are dropped.
    const auto found = _role_index.find(role.id);
    if (found == _role_index.end() || found->second >= 0) return;
    // Read before role is moved into the list.
    const bool owned = role.owned;
    _roles.push_back(std::move(role));
    // The position replaces the -1 mark, which is what makes the check above turn away a second
    // record of this role.
    found->second = static_cast<int>(_roles.size() - 1);
    if (!owned) addTipPoint(0);
}

void UserInfo::pushItemData(ItemData item) { appendTo(_items, _item_index, item.id, item); }

void UserInfo::pushNewLevel(LevelData level) { appendTo(_levels, _level_index, level.id, level); }

void UserInfo::pushNewEnemy(EnemyInfoData enemy) {
    // For a known enemy the new count replaces the old one and is not added: 5 kills followed by a
    // record of 8 leaves 8.
    if (EnemyInfoData* known = recordOf(_enemies, _enemy_index, enemy.id)) {
        known->kills = enemy.kills;
        return;
    }
    appendTo(_enemies, _enemy_index, enemy.id, enemy);
}

void UserInfo::pushNewWeaponForKill(WeaponForKill record) {
    // Indexed by the family of its weapon; a weapon the table does not know
    // has no family, so its record is kept (and saved) but not indexed.
    WeaponInfo row;
    if (!tableRow(record.weaponId, row)) {
        engine::logWarning(profile_text::kTag,
                           "kill record of weapon " + std::to_string(record.weaponId) + " has no weapon row");
        _weapon_kills.push_back(record);
        return;
    }
    // The key is the family in row.name, so two weapons of one family share an index entry and the
    // later record takes it.
    appendTo(_weapon_kills, _weapon_kill_index, row.name, record);
}

void UserInfo::pushMainTaskData(TaskData task) {
    // Both values are taken before std::move hands the task to the list.
    const bool waiting = task.done && !task.claimed;
    const int id = task.id;
    const int position = appendTo(_main_tasks, _main_task_index, id, std::move(task));
    TaskMissionInfo row;
    // A task without a table row stays in the list and the index but joins no type group.
    if (tableRow(id, row)) _main_tasks_by_type[row.missionType].push_back(position);
    if (waiting) addTipPoint(6);
}

void UserInfo::pushDailyTaskData(TaskData task) {
    const bool waiting = task.done && !task.claimed;
    const int id = task.id;
    const int position = appendTo(_daily_tasks, _daily_task_index, id, std::move(task));
    TaskDailyInfo row;
    const bool known = tableRow(id, row);
    if (known) _daily_tasks_by_type[row.missionType].push_back(position);
    // Finished tasks of types 15 to 17 raise no red point: type 14 counts, type 16 does not. A
    // task without a row has no type to exclude it, so it counts.
    const bool counted = !known || row.missionType < 15 || row.missionType > 17;
    if (waiting && counted) addTipPoint(5);
}

void UserInfo::pushNewEvent(EventData event) {
    // Total and reached come from the saved event, claimed from the incoming one. Reached is then
    // held between claimed and claimed + 1: with claimed 2, a saved 5 becomes 3 and a saved 1
    // becomes 2. The loop does not stop at a match, so the last saved record of an id decides.
    for (const EventData& saved : _saved_events) {
        if (saved.id != event.id) continue;
        event.total = saved.total;
        event.reached = saved.reached;
        // Counts from outside: the step after the claimed one stays an int.
        const int next = profile_text::clampToInt(int64_t{event.claimed} + 1);
        if (event.reached > next) event.reached = next;
        if (event.reached < event.claimed) event.reached = event.claimed;
    }
    const int id = event.id;
    const int position = appendTo(_events, _event_index, id, event);
    TaskEventInfo row;
    if (tableRow(id, row)) _events_by_type[row.type].push_back(position);
}

void UserInfo::pushNewMail(MailData mail) {
    const bool unread = !mail.read;
    appendTo(_mails, _mail_index, mail.id, std::move(mail));
    if (unread) addTipPoint(8);
}

// ===========================================================================
// Levels

void UserInfo::updataChapterLevel(int levelId, bool star1, bool star2, bool star3, bool unlocked, int clears,
                                  bool flag) {
    // The pointer leads into _levels itself, so the writes below change the stored record. It
    // would dangle if the list grew, so append nothing while it is in use.
    LevelData* level = recordOf(_levels, _level_index, levelId);
    if (!level) return;
    level->star1 = star1;
    level->star2 = star2;
    level->star3 = star3;
    level->unlocked = unlocked;
    level->clears = clears;
    level->flag = flag;
}
