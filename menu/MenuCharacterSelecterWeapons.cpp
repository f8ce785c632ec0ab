// The weapon half of the character selector: the shown character's slots,
// the grid of bought guns (one column per gun type, best first), choosing
// a slot and putting a gun into it.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/WeaponBox.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/UiScrollMatrix.h"

namespace {

constexpr int kGunTypes = 4;

// What the grid needs of a gun's row, read once.
struct GridGun {
    int id;
    int rank;
    int specialrank;
    int type;
    int level;
};

// Highest key first: every position in turn takes the first later entry
// with a higher key than the one it holds now (equal keys never swap).
template <class Key>
void exchangeSort(std::vector<GridGun>& guns, Key key) {
    for (size_t i = 0; i < guns.size(); ++i)
        for (size_t j = i + 1; j < guns.size(); ++j)
            if (key(guns[j]) > key(guns[i])) std::swap(guns[i], guns[j]);
}

bool isEquipped(int family) {
    const std::vector<int> equipped = UserInfo::getInstance()->getWeaponIds();
    return std::find(equipped.begin(), equipped.end(), family) != equipped.end();
}

}  // namespace

// A slot holds a gun only for an equipped family the player owns; any
// other entry (empty, unknown, not bought) shows the empty box and the
// stored list keeps it.
void MenuCharacterSelecter::fillSlots(int slots) {
    UserInfo* profile = UserInfo::getInstance();
    const std::vector<int> ids = profile->getWeaponIdsByUp(slots);
    std::array<int, 3> shown{};
    for (size_t k = 0; k < shown.size(); ++k) {
        const int id = static_cast<int>(k) < slots && k < ids.size() ? ids[k] : -1;
        shown[k] = id >= 1 && profile->getWeaponIdByName(id) > 0 ? id : -1;
    }

    _slot_box_2->setType(0);
    _slot_box_3->setType(0);
    if (shown[0] >= 1) {
        _slot_box_1->setData(shown[0]);
        _slot_box_1->setType(1);
        _selected_slot = _slot_box_1;
    } else {
        _slot_box_1->setEmpty();
    }
    WeaponBox* later[] = {_slot_box_2, _slot_box_3};
    for (int k = 1; k < 3; ++k) {
        WeaponBox* box = later[k - 1];
        if (shown[static_cast<size_t>(k)] >= 1) {
            box->setVisible(true);
            box->setData(shown[static_cast<size_t>(k)]);
            continue;
        }
        box->setEmpty();
        const bool beyondRole = slots < k + 1;
        box->setVisible(!beyondRole);
        if (beyondRole) box->getButton()->lockButton();
    }
    updateBoxList();
}

void MenuCharacterSelecter::updateBoxList() {
    if (!_weapon_grid) return;
    _weapon_grid->clearUnits();
    _marked_box = nullptr;

    std::vector<GridGun> guns;
    for (int id : UserInfo::getInstance()->getVisibleWeapons()) {
        const WeaponInfo row = WeaponInfo::getInfoById(id);
        guns.push_back({id, row.rank, row.specialrank, row.type, row.level});
    }
    exchangeSort(guns, [](const GridGun& g) { return g.rank; });
    exchangeSort(guns, [](const GridGun& g) { return g.specialrank; });

    std::array<std::vector<int>, kGunTypes> columns;
    for (const GridGun& gun : guns)
        if (gun.level > 0 && gun.type >= 0 && gun.type < kGunTypes)
            columns[static_cast<size_t>(gun.type)].push_back(gun.id);
    size_t rows = 0;
    for (const std::vector<int>& column : columns) rows = std::max(rows, column.size());
    // Every row has four cells, so each gun type keeps its column.
    for (size_t r = 0; r < rows; ++r)
        for (const std::vector<int>& column : columns)
            if (r >= column.size() || !addWeaponBox(column[r])) _weapon_grid->insertUnits(engine::Node::create());
}

WeaponBox* MenuCharacterSelecter::addWeaponBox(int weaponId) {
    if (!_weapon_grid || WeaponInfo::searchMap.count(weaponId) == 0) return nullptr;
    const WeaponInfo row = WeaponInfo::getInfoById(weaponId);
    if (row.level <= 0) return nullptr;
    WeaponBox* box = WeaponBox::create();
    if (!box) return nullptr;
    box->setData(row.name);
    box->getButton()->setReleasedCallBack([this, box] { changeWeapon(box); });
    _weapon_grid->insertUnits(box);
    box->setType(0);
    if (_selected_slot) {
        if (isEquipped(row.name)) box->setType(2);
        if (row.name == _selected_slot->getFamily()) {
            box->setType(3);
            _marked_box = box;
        }
    }

    switch (row.name) {
        case 100:
            GuideUI::pushButtonByKey("to_chongfeng2", box->getButton());
            break;
        case 110:
            GuideUI::pushButtonByKey("to_xiandan2", box->getButton());
            break;
        case 117:
            GuideUI::pushButtonByKey("to_xiandan3", box->getButton());
            break;
        case 122:
            GuideUI::pushSpriteByKey("to_juji2", box->getButton());
            break;
        default:
            break;
    }
    return box;
}

void MenuCharacterSelecter::changeBox(WeaponBox* slot) {
    if (!slot || !_weapon_grid) return;
    WeaponBox* previous = _selected_slot ? _selected_slot : slot;
    previous->setType(0);
    slot->setType(1);
    _selected_slot = slot;
    updateBoxList();
}

void MenuCharacterSelecter::changeWeapon(WeaponBox* cell) {
    if (!cell || !_selected_slot) return;
    if (!UserInfo::getInstance()->setWeaponIds(_selected_slot->getFamily(), cell->getFamily())) return;
    if (_marked_box) _marked_box->setType(0);
    _selected_slot->setData(cell->getFamily());
    cell->setType(3);
    _marked_box = cell;
}
