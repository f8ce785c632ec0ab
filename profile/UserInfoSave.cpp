// The texts of the list parts and their writers.

#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "engine/FileUtils.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;

namespace {

// One record: the fields joined by ':', then ';'.
class Record {
public:
    // The separator goes before each field except the first, so a record has no trailing ':'.
    // Returning the record lets calls be chained: field(7).field(true) gives "7:1".
    Record& field(int64_t value) {
        if (!_first) _text += ':';
        _first = false;
        _text += DataController::long2str(value);
        return *this;
    }
    Record& field(bool value) { return field(int64_t{value ? 1 : 0}); }
    // The conversion selects the 64-bit overload; without it this function would call itself
    // without end.
    Record& field(int value) { return field(int64_t{value}); }
    std::string& text() { return _text; }

private:
    std::string _text;
    bool _first = true;
};

// Closes the record with its ';'. As most lists begin with ";", two records a and b read ";a;b;"
// and an empty list is just ";".
void end(std::string& part, Record& record) {
    part += record.text();
    part += ';';
}

}  // namespace

// Ten fields a role: id, four equipped weapons, four kill counts, owned. The position is a field's
// only label in the text, so the order is part of the save format.
std::string UserInfo::getRoleString() {
    std::string part = ";";
    for (const RoleData& r : _roles) {
        Record record;
        record.field(r.id).field(r.equip0).field(r.equip1).field(r.equip2).field(r.equip3);
        record.field(r.kills0).field(r.kills1).field(r.kills2).field(r.kills3).field(r.owned);
        end(part, record);
    }
    return part;
}

std::string UserInfo::getWeaponString() {
    std::string part = ";";
    for (const auto& [family, data] : _weapons) {
        // Only three-digit families are saved; an entry under another key stays in memory and is
        // left out of the text.
        if (family < 100 || family > 999) continue;
        Record record;
        record.field(family).field(data.weaponId).field(data.priceCutEnd);
        end(part, record);
    }
    return part;
}

// Writes unseen families too, including those that updataWeaponRed entered with false.
std::string UserInfo::getCheckWeaponString() {
    std::string part = ";";
    for (const auto& [family, seen] : _checked_weapons) {
        Record record;
        record.field(family).field(seen);
        end(part, record);
    }
    return part;
}

std::string UserInfo::getMainTaskString() {
    std::string part = ";";
    for (const TaskData& t : _main_tasks) {
        Record record;
        record.field(t.id).field(t.progress).field(t.done).field(t.claimed);
        part += record.text();
        // The collected values form a fifth field with its own '|' marks. Task 12 with progress 3,
        // neither done nor claimed, and values 5 and 6 becomes "12:3:0:0:|5|6|;"; with no values
        // it ends in ":|;".
        part += ":|";
        for (int value : t.collected) part += DataController::int2str(value) + "|";
        part += ';';
    }
    return part;
}

std::string UserInfo::getDailyTaskString() {
    // This list opens with a day number where the others have nothing before the first ';'. A time
    // of 172900 seconds gives "2;", since the division drops the started day.
    std::string part = DataController::long2str(DataController::GetCurrentS() / 86400) + ";";
    for (const TaskData& t : _daily_tasks) {
        Record record;
        record.field(t.id).field(t.progress).field(t.done).field(t.claimed);
        end(part, record);
    }
    return part;
}

std::string UserInfo::getEventTaskString() {
    std::string part = ";";
    for (const EventData& e : _events) {
        Record record;
        record.field(e.id).field(e.total).field(e.reached).field(e.claimed);
        end(part, record);
    }
    return part;
}

std::string UserInfo::getItemString() {
    std::string part = ";";
    for (const ItemData& item : _items) {
        Record record;
        record.field(item.id).field(item.count);
        end(part, record);
    }
    return part;
}

std::string UserInfo::getEnemyString() {
    std::string part = ";";
    for (const EnemyInfoData& enemy : _enemies) {
        Record record;
        record.field(enemy.id).field(enemy.kills);
        end(part, record);
        // An enemy the table does not know has no point value.
        if (EnemyInfo::searchMap.count(enemy.id))
            _total_kills = profile_text::clampToInt(int64_t{_total_kills} + int64_t{enemy.kills} * EnemyInfo::getInfoById(enemy.id).point);
    }
    return part;
}

std::string UserInfo::getWeaponForKillString() {
    std::string part = ";";
    for (const WeaponForKill& kill : _weapon_kills) {
        Record record;
        record.field(kill.weaponId).field(kill.kills);
        end(part, record);
    }
    return part;
}

std::string UserInfo::getChapterLevelString() {
    std::string part = ";";
    for (const LevelData& l : _levels) {
        Record record;
        record.field(l.id).field(l.star1).field(l.star2).field(l.star3).field(l.unlocked).field(l.clears).field(l.flag);
        end(part, record);
    }
    return part;
}

// While saves are held, the text is kept under its file name and a later one for the same name
// replaces it. The true returned then means that the text was taken, not that it is on disk;
// writeHeldSaves does the writing. Otherwise the result is that of the write itself.
bool UserInfo::savePart(const std::string& name, const std::string& text) {
    if (!_holding_saves) return DataController::writeCodedDataToFile(name, text);
    _held_saves[name] = text;
    return true;
}

void UserInfo::writeHeldSaves() {
    // Cleared first, so that a savePart call from here on writes directly instead of adding to the
    // held texts.
    _holding_saves = false;
    std::map<std::string, std::string> held;
    // The swap empties _held_saves in one step, so a text is handled once and cannot return in the
    // next round of held saves.
    held.swap(_held_saves);
    // One group: the parts share their syncs and land together.
    engine::FileUtils::WriteGroup group;
    for (const auto& [name, text] : held) {
        // Both copies must already hold the text; otherwise both are written.
        std::string stored;
        if (DataController::readDataFromCodedFileOnce(name, stored) && stored == text &&
            DataController::readDataFromCodedFileOnce(name + ".backup", stored) && stored == text)
            continue;
        DataController::writeCodedDataToFile(name, text);
    }
    group.commit();  // a part that failed keeps its old copies; the error line names it
}

// The text is built at the moment of the call. During a hold it is therefore a snapshot: a change
// made to the records afterwards needs another write call to be saved.
bool UserInfo::writeRole() { return savePart(file::kRole, getRoleString()); }
bool UserInfo::writeWeapon() { return savePart(file::kWeapon, getWeaponString()); }
bool UserInfo::writeCheckWeapon() { return savePart(file::kCheckedWeapons, getCheckWeaponString()); }
bool UserInfo::writeMainTask() { return savePart(file::kMainTask, getMainTaskString()); }
bool UserInfo::writeDailyTask() { return savePart(file::kDailyTask, getDailyTaskString()); }
bool UserInfo::writeEventTask() { return savePart(file::kEventTask, getEventTaskString()); }
bool UserInfo::writeItem() { return savePart(file::kItem, getItemString()); }
bool UserInfo::writeEnemy() { return savePart(file::kEnemy, getEnemyString()); }
bool UserInfo::writeWeaponForKill() { return savePart(file::kWeaponForKill, getWeaponForKillString()); }
bool UserInfo::writeChapterLevel() { return savePart(file::kChapterLevel, getChapterLevelString()); }
