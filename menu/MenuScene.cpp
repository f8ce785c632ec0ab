#include "menu/MenuScene.h"

#include <new>

#include "engine/Log.h"

void emptySetMoney(int) {}

MenuScene* MenuScene::_inst = nullptr;
CounterHook MenuScene::upDateGold;
CounterHook MenuScene::upDateDiamond;
CounterHook MenuScene::upDateAction;

MenuScene* MenuScene::create() {
    auto* layer = new (std::nothrow) MenuScene;
    return engine::finishCreate(layer, layer && layer->init());
}

MenuScene::~MenuScene() {
    if (_inst == this) _inst = nullptr;
}

bool MenuScene::init() {
    if (!Layer::init()) return false;
    _inst = this;
    return true;
}

void MenuScene::onExit() {
    if (_inst == this) _inst = nullptr;
    clearHooks();
    Layer::onExit();
}

void MenuScene::clearHooks() {
    upDateGold = emptySetMoney;
    upDateDiamond = emptySetMoney;
    upDateAction = emptySetMoney;
}

// The exchange box and the shop page come with the menu's own pages; until
// then these say what was asked and change nothing.
void MenuScene::popAddGold() { engine::log("menu", "gold exchange asked for; the exchange box is not built yet"); }

void MenuScene::popAddDiamond() { engine::log("menu", "shop asked for; the shop page is not built yet"); }
