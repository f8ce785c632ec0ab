/*
 * Builds the endless battle layer on top of the base battle's set-up, and supplies its own panel
 * and lobby page through overrides.
 */
#include "battle/EndlessScene.h"

#include <new>

#include "battle/GameEndlessUI.h"
#include "battle/GamePlayUI.h"
#include "menu/MenuEndlessPage.h"

engine::Scene* EndlessScene::createScene() {
    return sceneWith([]() -> engine::Layer* { return create(); });
}

// When the allocation gives null, init is skipped and finishCreate receives null with false.
EndlessScene* EndlessScene::create() {
    auto* layer = new (std::nothrow) EndlessScene;
    return engine::finishCreate(layer, layer && layer->init());
}

bool EndlessScene::init() {
    if (!BattleScene::init()) return false;
    // A missing HUD does not fail the set-up.
    if (hud) hud->setEndlessView();
    return true;
}

void EndlessScene::createPauseUI() { pauseUI = GameEndlessUI::create(); }

void EndlessScene::afterQuit() {
    // The lambda must capture nothing, because openModeLobby takes a plain function pointer.
    openModeLobby([](int difficulty) -> MenuPage* { return MenuEndlessPage::createPage(difficulty); });
}
