// The weapon rules: new rows, upgrades, the timed price cut, unlocks and the
// seen marks.

#include <cstddef>

#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

using profile_text::kTag;
using profile_text::tableRow;

namespace {

// Two hours, counted from the moment cutWeaponPrice is called.
constexpr int64_t kPriceCutSeconds = 7200;
// The one weapon whose running price cut always shows an hour left.
constexpr int kHourLeftWeapon = 20400;
constexpr int64_t kHourLeftSeconds = 3600;

void reportUnknownWeapon(const char* rule, int weaponId) {
    engine::logWarning(kTag, std::string(rule) + ": no weapon row " + std::to_string(weaponId) + "; nothing changes");
}

}  // namespace

// Enters a missing family with weapon -1, meaning none yet, and leaves an existing one as it is.
// Even a plain lookup through this method can therefore add an entry, so code that lists _weapons
// has to pass over ids that are not positive.
WeaponInfoData& UserInfo::weaponFamily(int family) {
    return _weapons.try_emplace(family, family, -1, 0).first->second;
}

// Takes the weapon as the family's current one unless a higher level of that family is already
// held; an equal level replaces it. Only memory changes here, apart from what addTipPoint does.
void UserInfo::pushNewWeapon(int weaponId) {
    WeaponInfo row;
    if (!tableRow(weaponId, row)) return;
    WeaponInfoData& family = weaponFamily(row.name);
    if (family.weaponId < 0) {
        family.weaponId = weaponId;
    } else {
        WeaponInfo current;
        // A current weapon that is not a row of this family is replaced.
        if (!tableRow(family.weaponId, current) || current.name != family.family || row.level >= current.level)
            family.weaponId = weaponId;
    }
    // Only a base row of type 0 to 3 marks a red point, at key 1 to 4: type 2 gives 3.
    if (row.level == 0 && row.type >= 0 && row.type <= 3) addTipPoint(1 + row.type);
    followKillRecord(row.name);
}

void UserInfo::upgradeWeaponByName(int family, int weaponId) {
    WeaponInfo row;
    // Checked before weaponFamily is called, so a wrong id does not leave an empty family behind.
    if (!tableRow(weaponId, row) || row.name != family) {
        engine::logWarning(kTag, "weapon " + std::to_string(weaponId) + " is no row of family " +
                                     std::to_string(family) + "; no upgrade");
        return;
    }
    WeaponInfoData& entry = weaponFamily(family);
    WeaponInfo current;
    // A family without a row of its own has nothing the new row must beat.
    const bool hasCurrent = entry.weaponId > 0 && tableRow(entry.weaponId, current) && current.name == family;
    // A lower level never replaces a higher one. An equal level goes through and still ends the
    // price cut below.
    if (hasCurrent && row.level < current.level) return;
    entry.weaponId = weaponId;
    entry.priceCutEnd = 0;
    // Runs after the entry has its new weapon, because followKillRecord reads the current weapon
    // from _weapons. Both parts are written after that, so the files agree on the weapon.
    followKillRecord(family);
    writeWeapon();
    writeWeaponForKill();
    updataWeaponRed();
}

// Brings the family's kill record in line with its current weapon. True means the records changed
// and need writing, which cutWeaponPrice uses to skip a needless write.
bool UserInfo::followKillRecord(int family) {
    // Only what the load gives a record: the bought weapon (a row above
    // level 0) of an owned family from 100 to 999.
    if (family < 100 || family > 999) return false;
    // Uses find and not weaponFamily, so asking about an unowned family adds no entry.
    const auto entry = _weapons.find(family);
    if (entry == _weapons.end() || entry->second.weaponId <= 0) return false;
    const int weaponId = entry->second.weaponId;
    WeaponInfo row;
    if (!tableRow(weaponId, row) || row.name != family || row.level <= 0) return false;
    if (WeaponForKill* record = profile_text::recordOf(_weapon_kills, _weapon_kill_index, family)) {
        // The load finds a family's record by its current weapon.
        if (record->weaponId == weaponId) return false;
        // Only the weapon id changes; the rest of the record carries over to the upgraded weapon.
        record->weaponId = weaponId;
        return true;
    }
    // The load lists the records in family order: the new one takes its
    // place among them, and the positions after it move up by one.
    size_t at = _weapon_kills.size();
    // Finds the lowest position held by a larger family, or the end if there is none. With
    // families 100 and 300 at positions 0 and 1, a new 200 goes to 1 and 300 moves to 2.
    for (auto later = _weapon_kill_index.upper_bound(family); later != _weapon_kill_index.end(); ++later)
        if (later->second >= 0 && static_cast<size_t>(later->second) < at) at = static_cast<size_t>(later->second);
    _weapon_kills.insert(_weapon_kills.begin() + static_cast<std::ptrdiff_t>(at), WeaponForKill(weaponId, 0));
    // The shift has to come before the new family is indexed, or its own position would move up as
    // well.
    for (auto& [key, position] : _weapon_kill_index)
        if (position >= static_cast<int>(at)) ++position;
    _weapon_kill_index[family] = static_cast<int>(at);
    return true;
}

int UserInfo::getWeaponIdByName(int family) { return weaponFamily(family).weaponId; }

WeaponInfoData UserInfo::getWvisibleWeaponsDataByName(int family) {
    WeaponInfoData& entry = weaponFamily(family);
    // The new end is stored in the entry, so each call starts the hour afresh. An end of 10 or
    // less does not count as a price cut and stays as it is.
    if (entry.weaponId == kHourLeftWeapon && entry.priceCutEnd > 10)
        entry.priceCutEnd = DataController::GetCurrentS() + kHourLeftSeconds;
    return entry;
}

std::vector<int> UserInfo::getVisibleWeapons() {
    std::vector<int> ids;
    // The weapon test leaves out families that weaponFamily entered without a weapon.
    for (const auto& [family, data] : _weapons)
        if (family >= 100 && family <= 999 && data.weaponId > 0) ids.push_back(data.weaponId);
    return ids;
}

bool UserInfo::isWeaponUpable() {
    for (const auto& [family, data] : _weapons) {
        WeaponInfo row;
        // A row without a next id is the last of its chain and cannot be upgraded.
        if (data.weaponId <= 0 || !tableRow(data.weaponId, row) || row.nextId <= 0) continue;
        if (row.priceLevelType == 0) {
            // Price type 0 is compared with gold and every other type with diamonds; a negative
            // _diamond affords nothing.
            if (row.priceLevel < _gold) return true;
        } else if (_diamond >= 0 && row.priceLevel < _diamond) {
            return true;
        }
    }
    return false;
}

// True when no price cut is running and the family has no bought weapon: none at all, an id the
// table lacks, or a row of level 0. A cut ending exactly now counts as over.
bool UserInfo::checkWeaponPriceCut(int family) {
    const WeaponInfoData& entry = weaponFamily(family);
    if (entry.priceCutEnd > DataController::GetCurrentS()) return false;
    WeaponInfo current;
    if (entry.weaponId <= 0 || !tableRow(entry.weaponId, current)) return true;
    return current.level <= 0;
}

void UserInfo::cutWeaponPrice(int weaponId) {
    WeaponInfo row;
    if (!tableRow(weaponId, row)) {
        reportUnknownWeapon("price cut", weaponId);
        return;
    }
    WeaponInfoData& entry = weaponFamily(row.name);
    // A family without a weapon gets this one, while a weapon already held stays. The cut belongs
    // to the family, and a repeated call restarts the two hours instead of adding to them.
    if (entry.weaponId < 0) entry.weaponId = weaponId;
    entry.priceCutEnd = DataController::GetCurrentS() + kPriceCutSeconds;
    writeWeapon();
    if (followKillRecord(row.name)) writeWeaponForKill();
}

void UserInfo::checkAndUnlockWeaponById(int weaponId) {
    WeaponInfo row;
    if (!tableRow(weaponId, row)) {
        reportUnknownWeapon("unlock", weaponId);
        return;
    }
    WeaponInfoData& entry = weaponFamily(row.name);
    // Fills only a family that has no weapon, so unlocking again cannot undo an upgrade. Nothing
    // is written here; saving is left to the caller.
    if (entry.weaponId <= 0) entry.weaponId = weaponId;
    followKillRecord(row.name);
}

void UserInfo::checkAndUnlockWeaponByEndless() {
    // The text is a comma-separated list of exchange row ids. Ids the table lacks are skipped, and
    // only rows of item type 4 carry a weapon id in itemId. Repeated runs are harmless, as an
    // owned family keeps its weapon.
    for (const std::string& piece : profile_text::cut(_endless_exchange, ',')) {
        EndlessExchangeInfo row;
        if (!tableRow(DataController::str2int(piece), row)) continue;
        if (row.itemType == 4) checkAndUnlockWeaponById(row.itemId);
    }
}

void UserInfo::checkWeapon(int family) {
    // The mark is set before the red point is worked out again, so that the update can take it
    // into account.
    _checked_weapons[family] = true;
    updataWeaponRed();
}
