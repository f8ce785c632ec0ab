// Booking a battle's end: kill records, task progress, game counters, and
// after a campaign victory the level's stars and unlocks. Also the level
// records, the win rate and the endless and farm timers.

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

using profile_text::recordOf;
using profile_text::tableRow;

namespace {

// The first clear of this level adds kFirstGiftItems to the count of every item in _items.
constexpr int kFirstGiftLevel = 1001;
constexpr int kFirstGiftItems = 3;

// Kill groups of an enemy's type, as the tasks count them.
enum class KillGroup { X, Y, Z, None };

// Types outside -1 to 9 fall into None: such a kill still enters the enemy's own record but moves
// no task.
KillGroup groupOf(int enemyType) {
    switch (enemyType) {
        case 0: case 1: case 2: case 8: case 9: return KillGroup::X;
        case 3: case 4: case 5: case 6: case 7: return KillGroup::Y;
        case -1: return KillGroup::Z;
        default: return KillGroup::None;
    }
}

}  // namespace

// Each list entry stands for one kill, so an id repeated three times counts three. The records
// change in memory first and are written once after both loops.
void UserInfo::checkBattleKilling(const std::vector<int>& killedEnemies, const std::vector<int>& killFamilies,
                                  bool won) {
    int groupX = 0, groupY = 0, groupZ = 0;
    for (int enemyId : killedEnemies) {
        if (enemyId <= 0) continue;
        // The kill is recorded before the table lookup, so an enemy without a table row keeps its
        // kill count and is left out of the group tallies only.
        updataEnemy(enemyId, 1);
        EnemyInfo row;
        if (!tableRow(enemyId, row)) continue;
        switch (groupOf(row.type)) {
            case KillGroup::X: ++groupX; break;
            case KillGroup::Y: ++groupY; break;
            case KillGroup::Z: ++groupZ; break;
            case KillGroup::None: break;
        }
    }
    // Kills of types 0, 3, 3 and -1 give X 1, Y 2 and Z 1. The daily tasks then receive 1, 2 and
    // 1, while the main task and the event receive 3, because Z is left out of their sum.
    updateDailyTaskByType(6, groupX);
    updateDailyTaskByType(13, groupY);
    updateDailyTaskByType(14, groupZ);
    updateMainTaskByType(6, groupX + groupY);
    updateEventByType(1, groupX + groupY, -1);

    int byType[4] = {0, 0, 0, 0};  // machine gun, shotgun, sniper rifle, rocket launcher
    for (int family : killFamilies) {
        if (family <= 0) continue;
        updataWeaponForKill(family, 1);
        WeaponInfo row;
        if (!tableRow(getWeaponIdByName(family), row)) continue;
        // The range check guards the array index; a weapon of another type still has its family's
        // kill recorded.
        if (row.type >= 0 && row.type < 4) ++byType[row.type];
    }
    updateRoleKilling(_selected_character, byType[0], byType[1], byType[2], byType[3]);
    writeWeaponForKill();
    writeEnemy();
    writeRole();

    // A defeat, or any battle in a special mode even if won, adds a game but no win and skips the
    // level tasks.
    if (!won || _special_mode != 0) {
        updataGameData(profile_text::clampToInt(int64_t{_games} + 1), _wins);
        return;
    }
    LevelInfo level;
    if (tableRow(_selected_level, level)) {
        if (level.type == 1) {
            updateDailyTaskByType(2, 1);
            updateMainTaskByType(9, 1);
            insertMainTaskDataByType(1, level.id);
        } else if (level.type == 0) {
            updateDailyTaskByType(1, 1);
            updateMainTaskByType(8, 1);
            rsetMainTaskDataByType(0, level.id);
        }
    } else {
        engine::logWarning(profile_text::kTag, "won level " + std::to_string(_selected_level) +
                                                   " is not in the level table: no level task progress");
    }
    // The sums are made in 64 bits, so a counter at the int maximum cannot overflow before it is
    // clamped.
    updataGameData(profile_text::clampToInt(int64_t{_games} + 1), profile_text::clampToInt(int64_t{_wins} + 1));
}

// Both the profile record and the table row are needed; if either is missing, nothing is changed.
void UserInfo::updateLevelStar(int levelId, bool star1, bool star2, bool star3) {
    LevelData* record = recordOf(_levels, _level_index, levelId);
    LevelInfo row;
    if (!record || !tableRow(levelId, row)) {
        engine::logError(profile_text::kTag,
                         "victory of level " + std::to_string(levelId) + " not booked: the level is unknown");
        return;
    }
    // Only type 0 levels keep stars. There a star once earned survives a poorer replay, since old
    // and new results are joined with "or".
    if (row.type != 0) {
        record->star1 = record->star2 = record->star3 = false;
    } else {
        record->star1 = record->star1 || star1;
        record->star2 = record->star2 || star2;
        record->star3 = record->star3 || star3;
        // This test must come before clears is raised below, or the first victory would never
        // bring the gift.
        if (levelId == kFirstGiftLevel && record->clears == 0) {
            for (ItemData& item : _items) item.count += kFirstGiftItems;
            writeItem();
        }
    }
    record->clears += 1;
    for (int next : row.nextLevel)
        if (LevelData* unlocked = recordOf(_levels, _level_index, next)) unlocked->unlocked = true;
    // The record pointer is not used past here: the weapon and role rules
    // leave the level list alone, but nothing should depend on that.
    for (int weaponId : row.weaponunlock) pushNewWeapon(weaponId);
    writeWeapon();
    writeWeaponForKill();  // a family the level brings books its kills from now on
    pushNewRole(RoleData(row.characterunlock));
    writeRole();
    if (row.type == 1) setEliteNumber(std::max(0, getEliteNumber() - 1));
    // The total is recounted only after this level's stars are settled, so it includes them.
    updateStar();
    writeChapterLevel();
    if (!updateActionCooling()) AutoUpdata();
}

// Recounts from zero, so repeated calls do not add up. Type 0 levels with 3 and 2 stars give 5;
// other types and levels without a row are skipped.
void UserInfo::updateStar() {
    int stars = 0;
    for (const LevelData& level : _levels) {
        LevelInfo row;
        if (!tableRow(level.id, row) || row.type != 0) continue;
        stars += int{level.star1} + int{level.star2} + int{level.star3};
    }
    _total_stars = stars;
    rsetMainTaskDataByType(2, stars);
}

// Returns a copy. An unknown id yields the first level's data, so the id in the result can differ
// from the one asked for; only an empty list gives a blank record with the requested id.
LevelData UserInfo::getLevelDataById(int levelId) {
    if (const LevelData* level = recordOf(_levels, _level_index, levelId)) return *level;
    if (!_levels.empty()) return _levels.front();
    return LevelData(levelId, false, false, false, false, 0, false);
}

// Changes memory only, and an id without a record is ignored; the caller saves with writeEnemy.
void UserInfo::updataEnemy(int enemyId, int n) {
    if (EnemyInfoData* enemy = recordOf(_enemies, _enemy_index, enemyId)) enemy->kills += n;
}

void UserInfo::updataWeaponForKill(int family, int n) {
    if (WeaponForKill* record = recordOf(_weapon_kills, _weapon_kill_index, family)) record->kills += n;
}

// Counts of zero or below are skipped, so a role's kills never go down here.
void UserInfo::updateRoleKilling(int roleId, int machine, int shot, int rifle, int rocket) {
    RoleData* role = recordOf(_roles, _role_index, roleId);
    if (!role) return;
    if (machine > 0) role->kills0 += machine;
    if (shot > 0) role->kills1 += shot;
    if (rifle > 0) role->kills2 += rifle;
    if (rocket > 0) role->kills3 += rocket;
}

// Takes new totals, not increments, and saves them at once.
void UserInfo::updataGameData(int games, int wins) {
    _games = games;
    _wins = wins;
    writeGameData();
}

// Whole percent, rounded down: 2 wins in 3 games give 200 / 3 = 66. No games gives 0, which also
// avoids dividing by zero.
int UserInfo::getWinrate() const {
    if (_games <= 0) return 0;
    return static_cast<int>(int64_t{_wins} * 100 / _games);
}

void UserInfo::setEndlessData(int plays, int64_t cooldownEnd) {
    _endless_time = plays;
    _endless_cooldown_end = cooldownEnd;
}

// Seconds left until the cooldown ends: an end of 1000 at time 940 gives 60, and a passed end
// gives 0. Values too large for an int are capped.
int UserInfo::upDateEndlessTime(int /*unused*/) {
    const int64_t left = _endless_cooldown_end - DataController::GetCurrentS();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(left, INT32_MAX));
}

// A time of zero or below keeps the stored time, while the value is replaced in either case.
void UserInfo::updataFarmData(int64_t time, int value) {
    if (time > 0) _farm_data_time = time;
    _farm_data_value = value;
}
