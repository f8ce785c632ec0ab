// The profile load: every part read from its file or given its default,
// the level reader with its presets, and the account values the login and
// binding pages set around the load.

#include <map>
#include <string>
#include <vector>

#include "battle/BattleRunningData.h"
#include "data/LevelInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::savedNumber;
using profile_text::tableRow;

namespace {
constexpr int kFirstLevel = 1000;
constexpr int kFirstCharacter = 1000;
constexpr int kActionMax = 120;

// Holds the part saves of the load while it runs. The held parts are written
// by the load's last step; when the load stops early they are dropped, and
// the stored copies stay as they were.
class HeldSaves {
public:
    HeldSaves(bool& holding, std::map<std::string, std::string>& held) : _holding(holding), _held(held) {
        _held.clear();
        _holding = true;
    }
    ~HeldSaves() {
        _holding = false;
        _held.clear();
    }

private:
    bool& _holding;
    std::map<std::string, std::string>& _held;
};

}  // namespace

void UserInfo::preloadData() {
    const HeldSaves holding(_holding_saves, _held_saves);
    BattleRunningData::data.readLevelNumber();
    readTipData();
    _vip_days = 0;
    _user_id.clear();
    _account.clear();
    _password.clear();
    _nickname.clear();
    _quick_account.clear();
    readAccountData();
    _diamond = -1;
    readGold();
    readAction();
    _action_max = kActionMax;
    _save_version = savedNumber(file::kMachineCode, 0);
    _login_type = -1;
    // The weapons first: the weapon-kill reader asks for the current weapons.
    readWeapon();
    readWeaponForKill();
    readItem();
    readMainTask();
    readDailyTask();
    readEventTask();
    // The role and level readers raise the roles' red point for every role
    // they enter without owning it.
    setTipPoint(0, 0);
    readRole();
    readChapterLevel();
    readEnemy();
    _selected_character = savedNumber(file::kSelectedCharacter, kFirstCharacter);
    _selected_chapter = savedNumber(file::kSelectedChapter, 0);
    readFarmData();
    readGameData();
    readGuideData();
    writeHeldSaves();
}

void UserInfo::readChapterLevel() {
    _levels.clear();
    _level_index.clear();
    std::vector<int> ids;
    LevelInfo::getAllId(ids);
    for (int id : ids) pushNewLevel(LevelData(id, true, true, true, true, 1, false));

    std::string text;
    if (DataController::readDataFromCodedFile(file::kChapterLevel, text))
        analysisChapterLevel(text);
    else
        updataChapterLevel(kFirstLevel, false, false, false, true, 0, false);  // no record of 1000: no change
    updateStar();

    // A copy: the role and weapon rules never touch the level list, but the
    // loop must not depend on that.
    const std::vector<LevelData> levels = _levels;
    for (const LevelData& level : levels) {
        if (!level.star1) continue;
        LevelInfo row;
        if (!tableRow(level.id, row)) continue;
        for (int weaponId : row.weaponunlock) pushNewWeapon(weaponId);
        pushNewRole(RoleData(row.characterunlock));
    }
}

void UserInfo::setQuickRegisterData() {
    _account.clear();
    _password.clear();
    _nickname.clear();
}

void UserInfo::setRegisterData(const std::string& account, const std::string& password, const std::string& nickname) {
    _account = account;
    _password = password;
    _nickname = nickname;
}
