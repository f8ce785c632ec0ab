/*
 * Builds one weapon row and supplies the digit counter that enemy rows use too. init sets up the
 * frame, a placeholder icon and a red kill counter; setData then looks the weapon up by id, loads
 * its icon file and writes the kills.
 */
#include "tasks/MenuOptionPageWeapon.h"

#include <new>
#include <string>
#include <vector>

#include "data/WeaponInfo.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/NodePlacement.h"
#include "ui/NumberView.h"
#include "ui/UiPicture.h"

using engine::Vec2;

namespace {

const char* const kPlaceholder = "empty_box.pvr.ccz";

}  // namespace

// Shared by both row kinds. The view becomes a child of the row, so callers keep a plain pointer
// and must drop it when the row removes its children.
NumberView* addRecordDigits(engine::Node* row, const Vec2& at, const engine::Color3B& tint, float scale) {
    std::vector<std::string> names;
    // Frames go in from 0 to 9, so each name's place in the list equals its digit.
    for (int digit = 0; digit <= 9; ++digit) names.push_back("mian_common_ui_number_" + std::to_string(digit) + ".png");
    NumberView* view = ui::placed(NumberView::create(names), row, at);
    if (!view) return nullptr;
    view->setViewType(1.f);
    view->setNumberColor(tint);
    view->setScale(scale);
    return view;
}

MenuOptionPageWeapon* MenuOptionPageWeapon::createPage() {
    auto* row = new (std::nothrow) MenuOptionPageWeapon;
    return engine::finishCreate(row, row && row->init());
}

bool MenuOptionPageWeapon::init() {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Menu_Option_Page_record_wqk.png");
    if (!frame || !initWithSpriteFrame(frame)) return false;
    _icon = ui::placed(engine::Sprite::createWithSpriteFrame(loadUiPicture(kPlaceholder)), this, Vec2(78.f, 81.f));
    if (_icon) _icon->setScale(0.75f);
    _kills_view = addRecordDigits(this, Vec2(45.f, 17.f), engine::Color3B(255, 0, 0), 1.f);
    return true;
}

void MenuOptionPageWeapon::setData(WeaponForKill data) {
    const WeaponInfo row = WeaponInfo::getInfoById(data.weaponId);
    if (_icon) {
        // When no picture can be had, the icon keeps the one it already shows.
        if (engine::SpriteFrame* picture = loadUiPicture("Textures/Weapons/Icons/" + row.image + "_0.pvr.ccz"))
            _icon->setSpriteFrame(picture);
    }
    if (_kills_view) _kills_view->setNumber(data.kills);
}

void MenuOptionPageWeapon::onExit() {
    // Children go first, so that the texture purge below can free what they alone were using.
    removeAllChildrenWithCleanup(true);
    _icon = nullptr;
    _kills_view = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Sprite::onExit();
}
