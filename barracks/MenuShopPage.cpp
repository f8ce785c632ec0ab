#include "barracks/MenuShopPage.h"

#include <new>
#include <string>

#include "barracks/MenuWeaponPage.h"
#include "data/WeaponInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

namespace {

// Per type M, S, R, B: the button's x on the type bar and its frame letter.
constexpr float kTypeXs[4] = {113.f, 251.f, 389.f, 527.f};
const char* const kTypeLetters[4] = {"m", "s", "r", "b"};
constexpr float kTypeY = 65.f;

std::string typeFrame(int type, int look) {
    return std::string("Menu_Weapon_wqbq_") + kTypeLetters[type] + "_" + std::to_string(look) + ".png";
}

const std::vector<WeaponLinker>& familiesOf(int type) {
    switch (type) {
    case 0: return WeaponInfo::weaponlinker_m;
    case 1: return WeaponInfo::weaponlinker_s;
    case 2: return WeaponInfo::weaponlinker_r;
    default: return WeaponInfo::weaponlinker_b;
    }
}

}  // namespace

MenuShopPage* MenuShopPage::createPage(int tab) {
    _requested_tab = tab;
    auto* page = new (std::nothrow) MenuShopPage;
    if (!page || !page->init()) return engine::finishCreate(page, false);
    engine::finishCreate(page, true);
    page->setType(tab);
    return page;
}

bool MenuShopPage::init() {
    if (!MenuPage::init()) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(MenuWeaponPage::kAtlas, MenuWeaponPage::kAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    initWeaponPage();
    if (!_weapon_page) return false;
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();
    return true;
}

void MenuShopPage::initWeaponPage() {
    const float w = _visible_size.width, h = _visible_size.height;
    _weapon_page = MenuWeaponPage::createPage();
    if (!_weapon_page) return;
    _weapon_page->setPosition(w / 2, h - kWeaponPageDrop);
    addChild(_weapon_page, 0);

    _type_bar = engine::Sprite::createWithSpriteFrameName("Menu_Weapon_wqbq_bg.png");
    _type_marker = engine::Sprite::createWithSpriteFrameName(typeFrame(0, 1));
    if (!_type_bar || !_type_marker) return;
    _type_bar->setPosition(0.f, 415.f);
    _weapon_page->addChild(_type_bar);
    _type_marker->setPosition(128.f, kTypeY);
    _type_bar->addChild(_type_marker);
    for (int type = 0; type < 4; ++type) {
        ClickButton* button = ClickButton::create(typeFrame(type, 3), typeFrame(type, 3), typeFrame(type, 1));
        if (!button) continue;
        button->setPosition(kTypeXs[type], kTypeY);
        button->setPressedCallBack([this, type] { chooseType(type); });
        _type_bar->addChild(button);
        _type_buttons[type] = button;
    }
    onWeaponButtonByM();
    GuideUI::pushButtonByKey("to_xiandan1", _type_buttons[1]);
    GuideUI::pushButtonByKey("to_juji1", _type_buttons[2]);
}

void MenuShopPage::setType(int) {
    // Every tab opens the weapons for now.
    _current_tab = 1;
}

void MenuShopPage::onWeaponButtonByM() { chooseType(0); }
void MenuShopPage::onWeaponButtonByS() { chooseType(1); }
void MenuShopPage::onWeaponButtonByR() { chooseType(2); }
void MenuShopPage::onWeaponButtonByB() { chooseType(3); }

void MenuShopPage::chooseType(int type) {
    for (int k = 0; k < 4; ++k) {
        if (!_type_buttons[k]) continue;
        if (k == type)
            _type_buttons[k]->lockButton();
        else
            _type_buttons[k]->unlockButton();
    }
    if (_type_marker && _type_buttons[type]) {
        _type_marker->setSpriteFrame(typeFrame(type, 1));
        _type_marker->setPosition(_type_buttons[type]->getPosition());
    }
    if (_weapon_page) _weapon_page->setListDataForShop(familiesOf(type));
}

void MenuShopPage::PageOut() {
    if (!_weapon_page) return;
    _weapon_page->stopAllActions();
    _weapon_page->runAction(engine::EaseSineIn::create(engine::MoveTo::create(
        kSlideOut, Vec2(_visible_size.width * 1.5f, _visible_size.height - kWeaponPageDrop))));
}

void MenuShopPage::onExit() {
    removeAllChildrenWithCleanup(true);
    _weapon_page = nullptr;
    _type_bar = _type_marker = nullptr;
    for (ClickButton*& button : _type_buttons) button = nullptr;
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(MenuWeaponPage::kAtlas);
    dropUiAtlas(kAtlas, kAtlasTexture);
    MenuPage::onExit();
}
