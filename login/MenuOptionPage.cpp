/*
 * Builds a page with a title bar of three tab buttons and one content layer per tab, and slides
 * the layers when the tab changes. A press goes through its handler to switchTo, which lets RunIn
 * and RunOut compare the new tab number with _current_tab to choose the direction, then locks the
 * button of the shown tab. Tabs are numbered from 1 to 3, and 0 means that none has been chosen
 * yet. Atlases are loaded in init before the nodes are built and dropped in onExit after they are
 * removed.
 */
#include "login/MenuOptionPage.h"

#include <new>

#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "login/MenuOptionPageAccount.h"
#include "menu/MenuScene.h"
#include "tasks/MenuOptionPageRecord.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

// init and onExit walk this same table, so a new row is both loaded and dropped. kAtlasCount has
// to grow with it: a count larger than the rows would leave null names at the end.
const char* const MenuOptionPage::kAtlases[kAtlasCount][2] = {
    {MenuOptionPageAccount::kAtlas, MenuOptionPageAccount::kAtlasTexture},
    {"UI/Menu_Shop_Page.plist", "UI/Menu_Shop_Page.pvr.ccz"},
    {"UI/Menu_Endless_Page.plist", "UI/Menu_Endless_Page.pvr.ccz"},
    {"Textures/Characters/NPC_Profile_Inc.plist", "Textures/Characters/NPC_Profile_Inc.pvr.ccz"},
};

MenuOptionPage* MenuOptionPage::create() {
    auto* page = new (std::nothrow) MenuOptionPage;
    return engine::finishCreate(page, page && page->init());
}

bool MenuOptionPage::init() {
    if (!MenuPage::init()) return false;
    for (const auto& atlas : kAtlases) loadUiAtlas(atlas[0], atlas[1]);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    MenuScene* menu = MenuScene::getInstance();
    if (menu) menu->resetBackCall();
    const float w = _visible_size.width, h = _visible_size.height;

    _title_bar = ui::placed(engine::Sprite::createWithSpriteFrameName("shop_page_common_bg.png"), this,
                            Vec2(w / 2.f, h - kTitleY), 4);
    if (_title_bar) {
        _title_bar_size = _title_bar->getContentSize();
        const float bw = _title_bar_size.width, bh = _title_bar_size.height;
        // One row per tab, with slot pointing at the field that receives the button. For a bar 640
        // wide the buttons stand at x = 128, 320 and 512.
        const struct {
            const char* stem;
            float x;
            void (MenuOptionPage::*handler)();
            ClickButton** slot;
        } tabs[] = {
            {"Menu_Option_Page_common_account", bw / 5.f, &MenuOptionPage::onAccountButtonClik, &_account_tab_button},
            {"Menu_Option_Page_common_record", bw / 2.f, &MenuOptionPage::onRecordButtonClik, &_record_tab_button},
            {"Menu_Option_Page_common_about", 4.f * bw / 5.f, &MenuOptionPage::onAboutButtonClik, &_about_tab_button},
        };
        for (const auto& tab : tabs) {
            const std::string stem = tab.stem;
            // The pressed picture doubles as the locked one, so the current tab looks held down.
            ClickButton* button = ui::placed(ClickButton::create(stem + "_0.png", stem + "_1.png", stem + "_1.png"),
                                             _title_bar, Vec2(tab.x, bh / 2.f));
            if (!button) continue;
            // Copied out of the table because tabs is local to this block and is gone by the time
            // a button is pressed.
            const auto handler = tab.handler;
            button->setPressedCallBack([this, handler] { (this->*handler)(); });
            *tab.slot = button;
        }
    }
    const float bw = _title_bar_size.width;
    _account_layer = ui::placed(engine::Layer::create(), this, Vec2(0.f, 0.f), 4);
    _record_layer = ui::placed(engine::Layer::create(), this, Vec2(bw, 0.f), 4);
    _about_layer = ui::placed(engine::Layer::create(), this, Vec2(bw, 0.f), 3);
    if (_account_layer) {
        if (MenuOptionPageAccount* account = MenuOptionPageAccount::createPage()) _account_layer->addChild(account);
    }
    if (_record_layer) {
        if (MenuOptionPageRecord* record = MenuOptionPageRecord::createPage()) _record_layer->addChild(record);
    }
    if (_about_layer)
        ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_about.png"), _about_layer,
                   Vec2(w / 2.f, h - 135.f), Vec2(0.5f, 1.f));
    // _current_tab is still 0 here, so RunIn and RunOut return at once: nothing slides, and the
    // call only records tab 1 and locks its button.
    onAccountButtonClik();
    return true;
}

// --- tabs ------------------------------------------------------------------------

engine::Layer* MenuOptionPage::layerOf(int tab) const {
    switch (tab) {
    case 1: return _account_layer;
    case 2: return _record_layer;
    case 3: return _about_layer;
    default: return nullptr;
    }
}

// Relies on _current_tab still naming the old tab. For a width of 640, going from 1 to 3 starts
// the new layer at x = 640, and going from 3 to 1 starts it at -640.
void MenuOptionPage::RunIn(int tab) {
    engine::Layer* layer = layerOf(tab);
    if (_current_tab == 0 || !layer) return;
    const float w = _visible_size.width;
    layer->stopAllActions();
    // The start is set each time, since an earlier switch may have left the layer on the other
    // side.
    layer->setPosition(_current_tab < tab ? w : -w, 0.f);
    layer->runAction(engine::MoveTo::create(kSlide, Vec2(0.f, 0.f)));
}

// The argument is the tab coming in; the layer that moves is the one of _current_tab.
void MenuOptionPage::RunOut(int tab) {
    engine::Layer* layer = layerOf(_current_tab);
    if (_current_tab == 0 || !layer) return;
    const float w = _visible_size.width;
    layer->stopAllActions();
    layer->runAction(
        engine::EaseSineIn::create(engine::MoveTo::create(kSlide, Vec2(_current_tab < tab ? -w : w, 0.f))));
}

void MenuOptionPage::switchTo(int tab) {
    RunIn(tab);
    RunOut(tab);
    // Assigned only after both slides, which compare against the old value. The new tab must
    // differ from the old one, or both slides would act on the same layer; locking the current
    // button below keeps presses to that rule.
    _current_tab = tab;
    ClickButton* buttons[] = {_account_tab_button, _record_tab_button, _about_tab_button};
    for (int each = 1; each <= 3; ++each) {
        ClickButton* button = buttons[each - 1];
        if (!button) continue;
        if (each == tab)
            button->lockButton();
        else
            button->unlockButton();
    }
}

void MenuOptionPage::onAccountButtonClik() { switchTo(1); }
void MenuOptionPage::onRecordButtonClik() { switchTo(2); }
void MenuOptionPage::onAboutButtonClik() { switchTo(3); }

// --- entering and leaving ------------------------------------------------------------

void MenuOptionPage::PageIn() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_title_bar) {
        // With a height of 960 the bar drops from y = 1150 to 823, its place from init.
        _title_bar->setPosition(320.f, h + kTitleAbove);
        _title_bar->runAction(engine::MoveTo::create(kEntry, Vec2(w / 2.f, h - kTitleY)));
    }
    // Entry moves the account layer whatever the current tab, which fits a page fresh from init,
    // where tab 1 is chosen.
    if (_account_layer) {
        _account_layer->setPosition(0.f, -h);
        _account_layer->runAction(engine::MoveTo::create(kEntry, Vec2(0.f, 0.f)));
    }
    if (MenuScene* menu = MenuScene::getInstance()) menu->showPetter(DataController::readStrFromId("10119"));
}

void MenuOptionPage::PageOut() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_title_bar) _title_bar->runAction(engine::MoveTo::create(kSlide, Vec2(w / 2.f, h + kTitleY)));
    // Only the layer on show has to leave; layerOf gives null when no tab is chosen.
    if (engine::Layer* layer = layerOf(_current_tab))
        layer->runAction(engine::MoveTo::create(kSlide, Vec2(0.f, -h)));
}

void MenuOptionPage::onExit() {
    if (MenuScene* menu = MenuScene::getInstance()) menu->_option_page_open = false;
    removeAllChildrenWithCleanup(true);
    _account_layer = _record_layer = _about_layer = nullptr;
    _title_bar = nullptr;
    _account_tab_button = _record_tab_button = _about_tab_button = nullptr;
    // Dropped only after the children are gone, because their sprites draw from these atlases.
    for (const auto& atlas : kAtlases) dropUiAtlas(atlas[0], atlas[1]);
    MenuPage::onExit();
}
