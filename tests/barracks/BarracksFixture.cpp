/*
 * Puts a known profile behind the barracks page, drives the page frame by frame and reads back
 * what it shows. SetUp() loads the tables and then overwrites the profile's roles and levels,
 * which tests may replace again before opening the page. openBarracks() starts the menu and swaps
 * the role page in, and buildAll() steps until its list is complete. The lookups walk the live
 * node tree, so what they return depends on how far the build has come.
 */
#include "BarracksFixture.h"

#include "data/DataController.h"
#include "engine/Scene.h"
#include "profile/UserInfo.h"
#include "engine/TextureCache.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace barracks_test {

void BarracksFixture::SetUp() {
    MenuFixture::SetUp();
    // A skip or fatal failure in the base SetUp() only ends that function, so it has to be checked
    // before the tables are touched.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(DataController::tableTranslation());
    UserInfo::preloaStatic();
    UserInfo* profile = UserInfo::getInstance();
    setRoles({role(1000, true), role(1001, false), role(1002, false), role(1003, false)});
    setLevels({{1000, true}, {1001, false}});
    profile->_selected_character = 1000;
}

void BarracksFixture::setRoles(const std::vector<RoleData>& roles) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_roles = roles;
    profile->_role_index.clear();
    // emplace() does not overwrite, so for ids 1000, 1001, 1000 the index keeps 1000 at position 0
    // although a second record sits at 2.
    for (size_t i = 0; i < roles.size(); ++i) profile->_role_index.emplace(roles[i].id, static_cast<int>(i));
}

void BarracksFixture::setLevels(const std::vector<std::pair<int, bool>>& levels) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_levels.clear();
    profile->_level_index.clear();
    for (const auto& [id, unlocked] : levels) profile->pushNewLevel(LevelData(id, false, false, false, unlocked, 0, false));
}

std::string BarracksFixture::saved(const std::string& file) {
    std::string text;
    // A failed read gives an empty string whatever text holds by then, so a missing file and an
    // empty one look the same to the caller.
    return DataController::readDataFromCodedFile(file, text) ? text : std::string();
}

std::string BarracksFixture::roleRow(int id, int priceType, int price, int viewlevel) {
    // Only the id, the fifth and sixth columns and the last one vary. The name stays role_1000
    // whatever the id, so roleRow(1004, 1, 200, 5) starts with "1004,30100,role_1000,0,1,200".
    return std::to_string(id) + ",30100,role_1000,0," + std::to_string(priceType) + "," + std::to_string(price) +
           ",3,1000,100,100,101,102,103,0,200,100,500,30200,500,3,0," + std::to_string(viewlevel);
}

bool BarracksFixture::rewardShowsPicture(const std::string& path) {
    TheMessageBox* box = TheMessageBox::getInstance();
    if (!box || !box->isVisible() || !box->isListening()) return false;
    MessageItemSlot* slot = box->getSlot(0);
    engine::Texture2D* picture = engine::TextureCache::getInstance()->getTextureForKey(path);
    // Compares texture pointers, so the slot must show the very texture cached under this path.
    // The test for a null picture keeps an uncached path from matching an icon without a texture.
    return slot && slot->isVisible() && slot->getIcon() && picture && slot->getIcon()->getTexture() == picture;
}

MenuRolePage* BarracksFixture::openBarracks() {
    menu = runMenu();
    if (!menu) return nullptr;
    menu->replacePage([] { return MenuRolePage::createPage(); });
    // Gives null when the current page is not a role page, so callers should check the result.
    return dynamic_cast<MenuRolePage*>(menu->_current_page);
}

void BarracksFixture::buildAll(MenuRolePage* page) {
    // The limit of 1000 frames lets a builder that never finishes end in a failed check instead of
    // a hang.
    for (int i = 0; i < 1000 && building(page); ++i) step(1);
    step(framesFor(MenuRolePage::kSlideIn) + 1);
}

std::vector<MenuRolePageCell*> BarracksFixture::cells(const MenuRolePage* page) {
    std::vector<MenuRolePageCell*> found;
    // Without a list yet the result is empty, so listedIds() returns nothing and cellOf() returns
    // null.
    if (!page->_role_list) return found;
    for (engine::Node* child : page->_role_list->getContentNode()->getChildren())
        if (auto* cell = dynamic_cast<MenuRolePageCell*>(child)) found.push_back(cell);
    return found;
}

std::vector<int> BarracksFixture::listedIds(const MenuRolePage* page) {
    std::vector<int> ids;
    for (const MenuRolePageCell* cell : cells(page)) ids.push_back(cell->_role_id);
    return ids;
}

MenuRolePageCell* BarracksFixture::cellOf(const MenuRolePage* page, int roleId) {
    for (MenuRolePageCell* cell : cells(page))
        if (cell->_role_id == roleId) return cell;
    return nullptr;
}

void BarracksFixture::releaseAsTheMenuLeaves(const engine::Node* button) {
    // The position is taken while the button's scene is still on stage, and the same point serves
    // for the press and the lift.
    const engine::Vec2 at = onScreen(button);
    director()->queueDesignTouch(Phase::Began, 0, at);
    step(1);
    director()->queueDesignTouch(Phase::Ended, 0, at);
    // Requested before the step, so the lift and the scene change fall into the same frame.
    director()->replaceScene(engine::Scene::create());
    step(1);
}

MenuRolePageCell* BarracksFixture::looseCell() {
    // Reuses a menu that is already running, so several loose cells can share one layer, whereas
    // openBarracks() runs the menu anew on each call.
    if (!menu) menu = runMenu();
    if (!menu) return nullptr;
    loadUiAtlas(MenuRolePage::kAtlas, MenuRolePage::kAtlasTexture);
    loadUiAtlas(MenuRolePage::kShopAtlas, MenuRolePage::kShopAtlasTexture);
    MenuRolePageCell* cell = MenuRolePageCell::createPage();
    if (cell) menu->addChild(cell, 10);
    return cell;
}

}  // namespace barracks_test
