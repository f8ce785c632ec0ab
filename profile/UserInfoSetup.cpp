// The battle set-ups: a campaign level, the next level after a victory, an
// endless run and a farm run; and the equipped weapon families, the
// selected character, the elite attempts and the level title they use.

#include <string>
#include <vector>

#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "data/LevelInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::tableRow;

namespace {

// Prepares _battle_setup and the running battle data for each kind of battle, and returns true
// only when the battle may start. A set-up finds its table row first and takes the row's costPower
// through useAction after that, so an id without a row costs nothing. Character frames and weapon
// slots are then filled from _selected_character and the saved list of equipped families; the
// next-level path keeps the character and refreshes the slots before paying. Some selections are
// saved before the checks, so a refused battle still leaves them stored.
constexpr int kEliteAttempts = 3;
// The length of the saved family list; getWeaponIds pads or cuts to it.
constexpr size_t kWeaponSlots = 3;
// Title numbers run from 1 to 9 for both level and chapter; setNextBattle wraps them.
constexpr int kLastLevelOfChapter = 9;
constexpr int kLastChapter = 9;

// The row of id, or false with an error naming what could not be set up.
template <class Row>
bool setupRow(int id, const char* what, Row& row) {
    if (tableRow(id, row)) return true;
    engine::logError(profile_text::kTag,
                     std::string("no battle set-up: ") + what + " " + std::to_string(id) + " is not in its table");
    return false;
}

// Every entry followed by ";".
bool writeWeaponIds(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += DataController::int2str(id) + ";";
    return DataController::writeCodedDataToFile(file::kWeaponIds, text);
}

// The weapon type picks both the character's skill and the role's matching kill counter, so the
// two must stay paired. The order is that of equip0 to equip3: machine, shotgun, rifle, rocket.
// Any other type gives 1, which leaves the attack unscaled.
float skillFactor(const CharacterInfo& character, const RoleData& role, int weaponType) {
    switch (weaponType) {
        case 0: return character.skillMachine.getProportionalByData(role.kills0);
        case 1: return character.skillShotgun.getProportionalByData(role.kills1);
        case 2: return character.skillRifle.getProportionalByData(role.kills2);
        case 3: return character.skillBazooka.getProportionalByData(role.kills3);
        default: return 1.0f;
    }
}

// Copies a weapon row into a battle slot and turns the slot on. The factor touches the attack
// alone: an attack of 20 with factor 1.5 becomes 30, while rate, angle and heat values go over
// unscaled.
void fillSlot(WeaponData& slot, const WeaponInfo& w, float factor) {
    slot.type = w.type;
    slot.nameId = w.name;
    slot.enabled = true;
    slot.wAtk = static_cast<float>(w.wAtk) * factor;
    slot.wNumber = w.wNumber;
    slot.wRate = static_cast<float>(w.wRate);
    slot.wAngle = w.wAngle;
    slot.wAoe = static_cast<float>(w.wAoe);
    slot.hotAdd = w.hotAdd;
    slot.hotCd = w.hotCd;
    slot.hotTime = w.hotTime;
    // File names are built from the row's image: "gun" gives "gun_1.png" for the frame and
    // "gun_0.pvr.ccz" in the icon folder.
    slot.gunFrame = w.image + "_1.png";
    slot.iconPath = "Textures/Weapons/Icons/" + w.image + "_0.pvr.ccz";
    slot.fireName = w.fire;
    slot.sfxName = w.sfx;
    slot.bulletName = w.bullet;
}

}  // namespace

void UserInfo::fillWeaponSlots() {
    // Every slot is turned off first, because the steps below only turn slots on; otherwise a
    // weapon of the previous battle would stay active in a slot that is now empty.
    for (WeaponData& slot : _battle_setup.slots) slot.enabled = false;
    CharacterInfo character;
    if (!tableRow(_selected_character, character)) {
        engine::logWarning(profile_text::kTag, "character " + std::to_string(_selected_character) +
                                                   " is not in the character table: no weapon slots");
        return;
    }
    const RoleData role = getRoleDataById(_selected_character);
    const std::vector<int> families = getWeaponIds();
    // Bounded by both the list and the slot array, as their lengths come from different constants.
    for (size_t i = 0; i < families.size() && i < BattleData::kSlots; ++i) {
        // Zero or less marks an empty place, and character.slot limits how many places count: with
        // 2, only indexes 0 and 1 are used. Places do not move up, so an empty first one leaves
        // slot 0 off and the second weapon in slot 1.
        if (families[i] <= 0 || static_cast<int>(i) >= character.slot) continue;
        // A family without a weapon of its own (not owned, or unknown to the
        // table) leaves its slot empty.
        WeaponInfo row;
        const int weaponId = getWeaponIdByName(families[i]);
        if (weaponId <= 0 || !tableRow(weaponId, row)) {
            engine::logWarning(profile_text::kTag, "equipped family " + std::to_string(families[i]) +
                                                       " has no weapon: its slot stays empty");
            continue;
        }
        fillSlot(_battle_setup.slots[i], row, skillFactor(character, role, row.type));
    }
}

// The id is stored even when the table lacks it. The frame names are then cleared, so the previous
// character's pictures do not remain.
void UserInfo::fillCharacter() {
    _battle_setup.character = _selected_character;
    CharacterInfo character;
    if (!tableRow(_selected_character, character)) {
        _battle_setup.bodyFrame.clear();
        _battle_setup.portraitFrame.clear();
        return;  // fillWeaponSlots says so
    }
    _battle_setup.bodyFrame = character.image + "_2.png";
    _battle_setup.portraitFrame = character.image + "_3.png";
}

bool UserInfo::setBattleData() {
    updateActionCooling();
    profile_text::saveNumber(file::kSelectedCharacter, _selected_character);
    profile_text::saveNumber(file::kSelectedChapter, _selected_chapter);
    LevelInfo level;
    if (!setupRow(_selected_level, "level", level)) return false;
    _battle_setup.level = level;
    _battle_setup.treasureBox = level.treasurebox;
    DataController::writeCodedDataToFile(file::kSelectedMode, level.type != 0 ? "1" : "0");
    // Type 0 scores once and type 1 scores double.
    BattleRunningData::data.scoreMultiplier = level.type + 1;
    BattleRunningData::data.setLevel(level.id);
    // Tested before useAction, so a player without elite attempts is turned away before paying for
    // the level.
    if (level.type == 1 && getEliteNumber() < 1) {
        UserInfo::showTextMessage("10185");
        return false;
    }
    // The level row, treasure box and running data are already those of the new level here, so a
    // caller must start the battle only on true.
    if (!useAction(level.costPower)) return false;
    _battle_setup.levelFile = level.levelFile;
    fillCharacter();
    fillWeaponSlots();
    // 0 marks a campaign battle; the endless and farm set-ups store 1.
    _special_mode = 0;
    return true;
}

bool UserInfo::setNextBattle() {
    updateActionCooling();
    // A reference, not a copy: once _battle_setup.level is replaced below, it reads as the new
    // level. Whatever is needed from the old row must be taken before that.
    const LevelInfo& current = _battle_setup.level;
    // An empty list means that no level follows; the message depends on the type of the level just
    // played. Where there are several entries, the first is used.
    if (current.nextLevel.empty()) {
        UserInfo::showTextMessage(current.type == 1 ? "10161" : "10160");
        return false;
    }
    fillWeaponSlots();
    LevelInfo next;
    if (!setupRow(current.nextLevel.front(), "next level", next)) return false;
    // Paid before _battle_setup.level is replaced, so a refusal keeps the current level and its
    // title numbers.
    if (!useAction(next.costPower)) return false;
    _battle_setup.level = next;
    _battle_setup.treasureBox = next.treasurebox;
    _battle_setup.levelFile = next.levelFile;
    BattleRunningData::data.setLevel(next.id);

    // Moves the title on by one. Level 9 of chapter 3 becomes 9 - 8 = 1 of chapter 4, and level 9
    // of chapter 9 goes round to level 1 of chapter 1.
    if (_battle_setup.levelIndex >= kLastLevelOfChapter) {
        _battle_setup.levelIndex -= kLastLevelOfChapter - 1;
        _battle_setup.chapterIndex = _battle_setup.chapterIndex >= kLastChapter ? 1 : _battle_setup.chapterIndex + 1;
    } else {
        _battle_setup.levelIndex += 1;
    }
    _selected_level = next.id;
    _selected_chapter = BattleRunningData::data.getPlayableChapterIdx(next.id);
    profile_text::saveNumber(file::kSelectedChapter, _selected_chapter);
    return true;
}

bool UserInfo::setBattleDataEndless() {
    // Cleared at the start, since the setup is shared and may still hold the box of a campaign
    // level.
    _battle_setup.treasureBox = 0;
    updateActionCooling();
    profile_text::saveNumber(file::kSelectedCharacter, _selected_character);
    EndlessInfo row;
    if (!setupRow(_selected_endless, "endless row", row)) return false;
    BattleWave::setPointsMultiple(row.atkParameter, row.hpParameter);
    if (!useAction(row.costPower)) return false;
    // Set after the payment, so a refused run leaves the earlier coin limit in place.
    BattleRunningData::data.setCoinTop(row.maxGet);
    _battle_setup.levelFile = row.levelFile;
    fillCharacter();
    fillWeaponSlots();
    _special_mode = 1;
    return true;
}

// Follows the endless set-up, but takes the coin limit from reward0 and also passes the farm's
// monster limit to the running data.
bool UserInfo::setBattleDataFarm() {
    _battle_setup.treasureBox = 0;
    updateActionCooling();
    profile_text::saveNumber(file::kSelectedCharacter, _selected_character);
    FarmInfo row;
    if (!setupRow(_selected_farm, "farm row", row)) return false;
    if (!useAction(row.costPower)) return false;
    BattleRunningData::data.setCoinTop(row.reward0);
    BattleRunningData::data.setFarm(row.maxMonster);
    _battle_setup.levelFile = row.levelFile;
    fillCharacter();
    fillWeaponSlots();
    _special_mode = 1;
    return true;
}

std::vector<int> UserInfo::getWeaponIds() {
    std::string text;
    if (!DataController::readDataFromCodedFile(file::kWeaponIds, text)) {
        // With no readable list, three empty places are stored and returned, so callers get the
        // same length in this case too.
        DataController::writeCodedDataToFile(file::kWeaponIds, "-1;-1;-1");
        return {-1, -1, -1};
    }
    // Always one entry a slot: a short or damaged list reads as empty slots
    // where it has no entry, a longer one is cut to the slots.
    std::vector<int> ids;
    for (const std::string& piece : profile_text::cut(text, ';')) {
        if (ids.size() == kWeaponSlots) break;
        ids.push_back(DataController::str2int(piece));
    }
    // A list holding just 101 becomes 101, -1, -1.
    ids.resize(kWeaponSlots, -1);
    return ids;
}

// Puts newFamily in the first place that holds oldFamily. Passing -1 as oldFamily fills the first
// empty place: 101, -1, -1 with 205 becomes 101, 205, -1. False means that newFamily is already
// equipped and nothing was written, which keeps one family from taking two places.
bool UserInfo::setWeaponIds(int oldFamily, int newFamily) {
    std::vector<int> ids = getWeaponIds();
    for (int id : ids)
        if (id == newFamily) return false;
    for (int& id : ids) {
        if (id != oldFamily) continue;
        id = newFamily;
        break;
    }
    writeWeaponIds(ids);
    return true;
}

// Empties the places from index count on and returns the result. With count 2 the third entry
// becomes -1 and the list is saved; from 3 up nothing can change in a list of three, so the write
// is skipped.
std::vector<int> UserInfo::getWeaponIdsByUp(int count) {
    std::vector<int> ids = getWeaponIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (static_cast<int>(i) >= count) ids[i] = -1;
    if (count <= 2) writeWeaponIds(ids);
    return ids;
}

// The id is not checked here; fillCharacter and fillWeaponSlots deal with one that the character
// table lacks.
void UserInfo::setSelectedCharacter(int roleId) {
    _selected_character = roleId;
    profile_text::saveNumber(file::kSelectedCharacter, roleId);
}

int UserInfo::getEliteNumber() { return profile_text::savedNumber(file::kEliteNumber, kEliteAttempts); }

void UserInfo::setEliteNumber(int n) { profile_text::saveNumber(file::kEliteNumber, n); }

// Gives setNextBattle the numbers it counts on from. setBattleData does not set them, so they must
// be given for the level that starts.
void UserInfo::setLevelTitle(int chapter, int level) {
    _battle_setup.chapterIndex = chapter;
    _battle_setup.levelIndex = level;
}
