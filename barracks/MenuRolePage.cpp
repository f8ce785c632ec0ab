/*
 * Builds the barracks page in two stages: init loads the atlases, orders the role ids and
 * schedules the builder, and each builder tick then turns one id into a cell of the scrolling
 * list. Cells call back into the page when their buttons are released: selecting moves a button
 * lock and saves the choice, while buying pays in gold or diamonds and ends in BuyRole, which
 * refills the cell from the profile. A cell finds its profile record by the index stored at build
 * time, so the profile's role vector must keep its order while the page lives.
 */
#include "barracks/MenuRolePage.h"

#include <new>
#include <set>
#include <string>

#include "barracks/MenuRolePageCell.h"
#include "data/CharacterInfo.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NodeHandle.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

namespace {

bool tableHolds(int roleId) { return CharacterInfo::searchMap.count(roleId) != 0; }

}  // namespace

MenuRolePage* MenuRolePage::createPage() {
    auto* page = new (std::nothrow) MenuRolePage;
    return engine::finishCreate(page, page && page->init());
}

bool MenuRolePage::init() {
    if (!MenuPage::init()) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(kShopAtlas, kShopAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    const float w = _visible_size.width, h = _visible_size.height;
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();

    // updataRoleList reads the table's ids out of _role_ids and then replaces them with the
    // display order, so the ids must be filled in first.
    CharacterInfo::getAllId(_role_ids);
    updataRoleList();

    _role_list = ScrollHolder::create(w * 0.5f, (h - 183.f) * 0.5f, false, kRowSpacing);
    if (!_role_list) return false;
    addChild(_role_list);
    _role_list->setOrginLocation(0, static_cast<int>(h * 0.5f - 215.f));
    _role_list->setPosition(w * 0.5f, h * 0.5f + 5.f);

    _build_index = 0;
    _build_count = static_cast<int>(_role_ids.size());
    schedule(schedule_selector(MenuRolePage::initRole), kBuildInterval);
    return true;
}

// The selected role, the owned roles, the roles not owned, then the table's
// roles the profile does not hold; each id once, at its first place, and
// only ids the table holds.
void MenuRolePage::updataRoleList() {
    // With role 3 selected, a profile of 1 (owned), 2 (not owned) and 3 (owned), and a table of 1
    // to 4, the result is 3, 1, 2, 4.
    const UserInfo* profile = UserInfo::getInstance();
    std::vector<int> order;
    std::set<int> listed;
    auto list = [&](int roleId) {
        if (tableHolds(roleId) && listed.insert(roleId).second) order.push_back(roleId);
    };
    list(profile->_selected_character);
    for (const RoleData& role : profile->_roles)
        if (role.owned) list(role.id);
    for (const RoleData& role : profile->_roles)
        if (!role.owned) list(role.id);
    std::set<int> held;
    for (const RoleData& role : profile->_roles) held.insert(role.id);
    for (int roleId : _role_ids)
        if (!held.count(roleId)) list(roleId);
    _role_ids = std::move(order);
}

void MenuRolePage::initRole(float) {
    // The tick after the last cell ends the build: with three roles, ticks one to three build
    // places 0 to 2 and the fourth unschedules.
    if (_build_index >= _build_count || _build_index >= static_cast<int>(_role_ids.size()) || !_role_list) {
        _build_index = _build_count = 0;
        unschedule(schedule_selector(MenuRolePage::initRole));
        return;
    }
    UserInfo* profile = UserInfo::getInstance();
    // The index moves on before the cell is made, so a cell that fails is skipped and the next
    // tick takes the next role instead of retrying.
    const int place = _build_index++;
    const CharacterInfo info = CharacterInfo::getInfoById(_role_ids[static_cast<size_t>(place)]);

    MenuRolePageCell* cell = MenuRolePageCell::createPage();
    if (!cell) {
        engine::logError("menu", "barracks: no cell for role " + std::to_string(info.id));
        return;
    }
    // Both handlers are bound before the data goes in, because setDataForInfo replaces the select
    // handler with the unlock-condition one; binding afterwards would undo that.
    cell->_select_button->setReleasedCallBack([this, cell] { changeRole(cell); });
    cell->_buy_button->setReleasedCallBack([this, cell] { updataRole(cell); });

    bool held = false, owned = false;
    for (size_t k = 0; k < profile->_roles.size() && !held; ++k) {
        const RoleData& role = profile->_roles[k];
        if (role.id != info.id) continue;
        held = true;
        owned = role.owned;
        cell->setDataforCharacter(role, info);
        cell->setType(owned ? 1 : 0);
        // The index into the profile's roles, not the place in the list; BuyRole looks the record
        // up with it.
        cell->_role_index = static_cast<int>(k);
        if (place > 0)
            if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(kGuideRoles);
    }
    if (!held) cell->setDataForInfo(info);

    // A cell that does not join the list goes with the release pool, so it
    // never becomes the selected cell.
    if (!held && !profile->getLevelDataById(info.viewlevel).unlocked) return;
    _role_list->addObjectWithMotion(cell, kSlideIn, Vec2(640.f, 0.f));
    // Only an owned role's select button shows; a selection the player does
    // not own keeps its buy or unlock-condition button as it is, so moving
    // the lock away later never wakes a hidden select button.
    if (profile->_selected_character == info.id && owned) {
        // setType(1) has just unlocked this button, so the lock has to come after it.
        cell->_select_button->lockButton();
        _selected_cell = cell;
    }
}

void MenuRolePage::changeRole(engine::Node* node) {
    auto* cell = static_cast<MenuRolePageCell*>(node);
    // Unlocking the old cell first means that a call with the cell already selected still ends
    // with its button locked.
    if (_selected_cell) _selected_cell->_select_button->unlockButton();
    cell->_select_button->lockButton();
    UserInfo::getInstance()->setSelectedCharacter(cell->_role_id);
    _selected_cell = cell;
}

void MenuRolePage::updataRole(engine::Node* node) {
    auto* cell = static_cast<MenuRolePageCell*>(node);
    UserInfo* profile = UserInfo::getInstance();
    switch (cell->_price_type) {
    case 0:
        // The profile has offered the gold exchange when the gold is short.
        if (profile->useGold(cell->_price)) BuyRole(cell);
        break;
    case 1: {
        // The reply may come after the page and its cells have gone.
        engine::NodeHandle<MenuRolePage> page(this);
        engine::NodeHandle<MenuRolePageCell> bought(cell);
        profile->useDiamond(cell->_price, kDiamondKindRole, cell->_role_id, [page, bought] {
            MenuRolePage* self = page.get();
            MenuRolePageCell* target = bought.get();
            if (self && target) self->BuyRole(target);
        });
        break;
    }
    // A price type other than 0 or 1 buys nothing.
    default: break;
    }
}

void MenuRolePage::BuyRole(MenuRolePageCell* cell) {
    UserInfo* profile = UserInfo::getInstance();
    const int index = cell->_role_index;
    if (index < 0 || static_cast<size_t>(index) >= profile->_roles.size()) {
        engine::logError("menu", "barracks: role index " + std::to_string(index) + " is not in the profile");
        return;
    }
    TheMessageBox::pushItem(cell->_icon_path, 1);
    profile->buyRoleById(profile->_roles[static_cast<size_t>(index)].id);
    // The record is read after the purchase, so setType sees the new owned flag; a copy taken
    // earlier would keep the buy button on the row.
    const RoleData role = profile->_roles[static_cast<size_t>(index)];
    cell->setDataforCharacter(role, CharacterInfo::getInfoById(role.id));
    cell->setType(role.owned ? 1 : 0);
}

void MenuRolePage::PageOut() {
    if (!_role_list) return;
    // Ends one and a half widths across: on a 640 wide view the list's x goes from 320 to 960.
    _role_list->runAction(engine::MoveTo::create(
        kSlideOut, Vec2(_visible_size.width * 1.5f, _visible_size.height * 0.5f + 5.f)));
    _role_list->lockControl();
}

void MenuRolePage::onExit() {
    unschedule(schedule_selector(MenuRolePage::initRole));
    _build_index = _build_count = 0;
    // The cells go before the atlases they draw from are dropped, and the two pointers are cleared
    // because their nodes left with the children.
    removeAllChildrenWithCleanup(true);
    _role_list = nullptr;
    _selected_cell = nullptr;
    engine::AnimationCache::destroyInstance();
    dropUiAtlas(kAtlas, kAtlasTexture);
    dropUiAtlas(kShopAtlas, kShopAtlasTexture);
    MenuPage::onExit();
}
