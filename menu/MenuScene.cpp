#include "menu/MenuScene.h"

#include <new>

#include "engine/Log.h"
#include "engine/Scene.h"

void emptySetMoney(int) {}

MenuScene* MenuScene::_inst = nullptr;
CounterHook MenuScene::upDateGold;
CounterHook MenuScene::upDateDiamond;
CounterHook MenuScene::upDateAction;

// The opening from the login scene comes with the page host; the flag is
// taken now so that the callers need not change then.
engine::Scene* MenuScene::createScene(bool) {
    MenuScene* layer = create();
    engine::Scene* scene = layer ? engine::Scene::create() : nullptr;
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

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

void MenuScene::backToMainPage() {}

void MenuScene::popFirst() {}

// The exchange box and the shop page come with the menu's own pages; until
// then these say what was asked and change nothing.
void MenuScene::popAddGold() { engine::log("menu", "gold exchange asked for; the exchange box is not built yet"); }

void MenuScene::popAddDiamond() { engine::log("menu", "shop asked for; the shop page is not built yet"); }
