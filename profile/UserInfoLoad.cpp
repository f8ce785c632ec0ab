// The parsers and readers of the list parts.
//
// A record with fewer fields than its layout is skipped (one warning per
// parse), except where a part says otherwise: a main task may lack its
// collected values, and a level record must have exactly seven fields.

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/UserInitializationInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::cut;
using profile_text::Fields;
using profile_text::reportSkipped;

namespace {

// The records of a list part, each cut into its fields.
std::vector<Fields> recordsOf(const std::string& text) {
    std::vector<Fields> records;
    for (const std::string& record : cut(text, ';')) records.emplace_back(record, ':');
    return records;
}

// The first row of the initial-profile table, when there is one.
const UserInitializationInfo* initialRow() {
    // Null when the table has no rows; each reader then leaves its part without initial records.
    // The pointer leads into infoList itself, so it must not be kept across a reload of that
    // table.
    return UserInitializationInfo::infoList.empty() ? nullptr : &UserInitializationInfo::infoList.front();
}

// Enters an empty list for each type from first to last, both included, so a type without tasks
// still has an entry: 0 to 9 gives ten lists. Whatever the map held before is dropped.
void enterTypes(std::map<int, std::vector<int>>& byType, int first, int last) {
    byType.clear();
    for (int type = first; type <= last; ++type) byType[type];
}

}  // namespace

// ===========================================================================
// Parsers

void UserInfo::analysisRole(std::string text) {
    // Adds to _roles without clearing it. The caller first empties the list and sets up
    // _role_index, as readRole and logData do.
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 10) {
            ++skipped;
            continue;
        }
        pushNewRole(RoleData(f.integer(0), f.integer(1), f.integer(2), f.integer(3), f.integer(4), f.integer(5),
                             f.integer(6), f.integer(7), f.integer(8), f.flag(9)));
    }
    reportSkipped("role", skipped);
}

// Builds the whole family map anew from the weapon table, each family starting with weapon id -1
// and no price cut, and then lays the saved records over it. An empty text therefore yields every
// family unowned. If a family occurs twice in the text, the later record wins.
void UserInfo::analysisWeapon(std::string text) {
    _weapons.clear();
    std::vector<WeaponInfo> rows;
    WeaponInfo::getAllId(rows);
    for (const WeaponInfo& row : rows) _weapons.try_emplace(row.name, row.name, -1, 0);
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 3) {
            ++skipped;
            continue;
        }
        const int family = f.integer(0);
        // A family outside 100 to 999, or one the table does not have, is passed over without
        // counting towards the warning.
        if (family < 100 || family > 999) continue;
        const auto entry = _weapons.find(family);
        if (entry == _weapons.end()) continue;
        entry->second.weaponId = f.integer(1);
        entry->second.priceCutEnd = f.integer64(2);
    }
    reportSkipped("weapon", skipped);
}

// Changes only entries that are already in _checked_weapons, so readWeapon has to enter the names
// first; a record with any other name is dropped silently.
void UserInfo::analysisCheckWeapon(std::string text) {
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 2) {
            ++skipped;
            continue;
        }
        const auto entry = _checked_weapons.find(f.integer(0));
        if (entry != _checked_weapons.end()) entry->second = f.flag(1);
    }
    reportSkipped("seen weapon", skipped);
}

void UserInfo::analysisMainTask(std::string text) {
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 4) {
            ++skipped;
            continue;
        }
        // The fifth field holds the collected values, parted by '|': "5:3:1:0:2|4" gives task 5
        // the values 2 and 4. Without values the task is built by the shorter constructor.
        std::vector<int> collected;
        if (f.size() >= 5)
            for (const std::string& value : cut(f.text(4), '|')) collected.push_back(DataController::str2int(value));
        if (collected.empty())
            pushMainTaskData(TaskData(f.integer(0), f.integer(1), f.flag(2), f.flag(3)));
        else
            pushMainTaskData(TaskData(f.integer(0), f.integer(1), f.flag(2), f.flag(3), collected));
    }
    reportSkipped("main task", skipped);
}

void UserInfo::analysisDailyTask(std::string text) {
    // With the reset flag at 1 the text is ignored: every daily task of the table starts from zero
    // and is saved at once. The flag is not cleared here, so each further call starts the tasks
    // over until logIn sets another value.
    if (_daily_reset == 1) {
        std::vector<int> ids;
        TaskDailyInfo::getAllId(ids);
        for (int id : ids) pushDailyTaskData(TaskData(id, 0, false, false));
        writeDailyTask();
        return;
    }
    const std::vector<std::string> pieces = cut(text, ';');
    // The text starts with the day number; a text without it starts with a
    // record, which has fields.
    size_t first = 0;
    // "37;2001:3:1:0" begins with a piece without a colon, so reading starts at the second piece;
    // "2001:3:1:0" is read from the first. The empty check must come before front().
    if (!pieces.empty() && pieces.front().find(':') == std::string::npos) first = 1;
    size_t skipped = 0;
    for (size_t i = first; i < pieces.size(); ++i) {
        const Fields f(pieces[i], ':');
        if (f.size() < 4) {
            ++skipped;
            continue;
        }
        pushDailyTaskData(TaskData(f.integer(0), f.integer(1), f.flag(2), f.flag(3)));
    }
    reportSkipped("daily task", skipped);
}

void UserInfo::analysisEventTask(std::string text) {
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 4) {
            ++skipped;
            continue;
        }
        const EventData event(f.integer(0), f.integer(1), f.integer(2), f.integer(3));
        // Each record is kept twice. rebuildEvents empties _events when the server's list arrives
        // but leaves _saved_events alone, so the saved progress outlives that rebuild.
        _saved_events.push_back(event);
        pushNewEvent(event);
    }
    reportSkipped("event", skipped);
}

// The order of the records matters: getItemNumber answers an unknown id with the count of the
// first item.
void UserInfo::analysisItem(std::string text) {
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 2) {
            ++skipped;
            continue;
        }
        pushItemData(ItemData(f.integer(0), f.integer(1)));
    }
    reportSkipped("item", skipped);
}

void UserInfo::analysisEnemy(std::string text) {
    _enemies.clear();
    _enemy_index.clear();
    std::vector<int> ids;
    EnemyInfo::getAllId(ids);
    // Table enemies go in with 0 before the text is read. An enemy in both is pushed twice, its
    // saved number second, so the two loops must keep this order.
    for (int id : ids) pushNewEnemy(EnemyInfoData(id, 0));
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() < 2) {
            ++skipped;
            continue;
        }
        pushNewEnemy(EnemyInfoData(f.integer(0), f.integer(1)));
    }
    reportSkipped("enemy", skipped);
}

// Goes by the visible weapons, not by the records: a weapon without a record gets 0 kills, and a
// record of a weapon that is not visible is left out, so the next save no longer holds it.
void UserInfo::analysisWeaponForKill(std::string text) {
    std::vector<Fields> records;
    size_t skipped = 0;
    for (Fields& f : recordsOf(text)) {
        if (f.size() < 2)
            ++skipped;
        else
            records.push_back(std::move(f));
    }
    for (int weaponId : getVisibleWeapons()) {
        // The lookup in searchMap comes first, so getInfoById is asked only for ids the table
        // knows. Weapons of level 0 or below get no kill entry.
        if (!WeaponInfo::searchMap.count(weaponId) || WeaponInfo::getInfoById(weaponId).level <= 0) continue;
        int kills = 0;
        // The first matching record counts: "7:3;7:9" gives weapon 7 three kills.
        for (const Fields& f : records) {
            if (f.integer(0) != weaponId) continue;
            kills = f.integer(1);
            break;
        }
        pushNewWeaponForKill(WeaponForKill(weaponId, kills));
    }
    reportSkipped("weapon kill", skipped);
}

void UserInfo::analysisChapterLevel(std::string text) {
    size_t skipped = 0;
    for (const Fields& f : recordsOf(text)) {
        if (f.size() != 7) {
            ++skipped;
            continue;
        }
        updataChapterLevel(f.integer(0), f.flag(1), f.flag(2), f.flag(3), f.flag(4), f.integer(5), f.flag(6));
    }
    // Words its own warning, since a record is skipped here for too many fields as well as for too
    // few.
    if (skipped)
        engine::logWarning(profile_text::kTag,
                           "level part: " + std::to_string(skipped) + " record(s) without seven fields skipped");
}

// ===========================================================================
// Readers

void UserInfo::readRole() {
    _role_index.clear();
    std::vector<int> ids;
    CharacterInfo::getAllId(ids);
    // -1 marks a character without a role in _roles. All ids are entered before any role is
    // parsed, so that the roles found can then replace the mark.
    for (int id : ids) _role_index[id] = -1;
    _roles.clear();
    std::string text;
    if (DataController::readDataFromCodedFile(file::kRole, text))
        analysisRole(text);
    else if (const UserInitializationInfo* initial = initialRow())
        analysisRole(initial->roleData);
}

void UserInfo::readWeapon() {
    _checked_weapons.clear();
    _weapons.clear();
    // Every weapon named in the four linker lists starts as unseen. This must precede
    // analysisCheckWeapon, which adds no names of its own, and it stands as it is when no seen
    // part can be read.
    for (const auto* linkers : {&WeaponInfo::weaponlinker_m, &WeaponInfo::weaponlinker_r, &WeaponInfo::weaponlinker_s,
                                &WeaponInfo::weaponlinker_b})
        for (const WeaponLinker& linker : *linkers) _checked_weapons[linker.name] = false;
    std::string text;
    if (DataController::readDataFromCodedFile(file::kCheckedWeapons, text)) analysisCheckWeapon(text);
    if (DataController::readDataFromCodedFile(file::kWeapon, text)) {
        analysisWeapon(text);
        return;
    }
    analysisWeapon(std::string());  // every family, none owned
    if (const UserInitializationInfo* initial = initialRow())
        for (const std::string& id : cut(initial->weaponIds, ';')) pushNewWeapon(DataController::str2int(id));
}

void UserInfo::readItem() {
    _items.clear();
    _item_index.clear();
    std::string text;
    if (DataController::readDataFromCodedFile(file::kItem, text)) {
        analysisItem(text);
        return;
    }
    // Without a saved part the four items 1000 to 1003 start at 0. A part that can be read but
    // holds no valid record does not lead here and leaves the list empty.
    for (int id = 1000; id <= 1003; ++id) pushItemData(ItemData(id, 0));
}

// The list, its index and the lists by type describe the same tasks, so they are emptied together.
// analysisMainTask only adds, hence readMainTask and logData call this first.
void UserInfo::clearMainTasks() {
    _main_tasks.clear();
    _main_task_index.clear();
    enterTypes(_main_tasks_by_type, 0, 9);
}

void UserInfo::clearDailyTasks() {
    _daily_tasks.clear();
    _daily_task_index.clear();
    enterTypes(_daily_tasks_by_type, 0, 14);
}

void UserInfo::readMainTask() {
    clearMainTasks();
    std::string text;
    if (DataController::readDataFromCodedFile(file::kMainTask, text)) {
        analysisMainTask(text);
        return;
    }
    if (const UserInitializationInfo* initial = initialRow())
        for (const std::string& item : cut(initial->mainTask, ';')) {
            // Initial tasks carry only two fields and are not checked for length; a missing one
            // reads as 0. Both flags start out false.
            const Fields f(item, ':');
            pushMainTaskData(TaskData(f.integer(0), f.integer(1), false, false));
        }
}

void UserInfo::readDailyTask() {
    // logIn calls this again once it has set the reset flag, so the tasks in memory are replaced,
    // not added to.
    clearDailyTasks();
    std::string text;
    if (DataController::readDataFromCodedFile(file::kDailyTask, text)) {
        analysisDailyTask(text);
        return;
    }
    std::vector<int> ids;
    TaskDailyInfo::getAllId(ids);
    // Fresh tasks for a profile without a saved part. Unlike the reset in analysisDailyTask, this
    // path does not call writeDailyTask.
    for (int id : ids) pushDailyTaskData(TaskData(id, 0, false, false));
}

void UserInfo::readEventTask() {
    _events.clear();
    _event_index.clear();
    // Event types begin at -1, which makes 21 lists; rebuildEvents clears the same range, so the
    // two bounds must change together.
    enterTypes(_events_by_type, -1, 19);
    // The saved records are those of this part alone, so a reload does not
    // pile up copies of them.
    _saved_events.clear();
    std::string text;
    if (DataController::readDataFromCodedFile(file::kEventTask, text)) analysisEventTask(text);
}

void UserInfo::readEnemy() {
    std::string text;
    DataController::readDataFromCodedFile(file::kEnemy, text);  // unread: no kills, every enemy of the table
    // Called even when nothing was read, as it is what fills in the enemies of the table. It also
    // empties the list and the index, so this reader need not.
    analysisEnemy(text);
}

void UserInfo::readWeaponForKill() {
    // analysisWeaponForKill adds without clearing, so the list and its index are emptied here, as
    // logData does before its own call.
    _weapon_kills.clear();
    _weapon_kill_index.clear();
    std::string text;
    if (DataController::readDataFromCodedFile(file::kWeaponForKill, text)) {
        analysisWeaponForKill(text);
        return;
    }
    for (int weaponId : getVisibleWeapons()) pushNewWeaponForKill(WeaponForKill(weaponId, 0));
}
