/*
 * Runs the campaign battle's own set-up, then has the running data turn the enemy total into the
 * farm's. Once that data reports the target reached, the wave stepping gives way to a one-second
 * victory check.
 */
#include "battle/FarmScene.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "battle/GameFarmUI.h"
#include "menu/MenuFarmPage.h"

engine::Scene* FarmScene::createScene() {
    return sceneWith([]() -> engine::Layer* { return create(); });
}

FarmScene* FarmScene::create() {
    auto* layer = new (std::nothrow) FarmScene;
    return engine::finishCreate(layer, layer && layer->init());
}

bool FarmScene::init() {
    if (!BattleScene::init()) return false;
    BattleRunningData::data.farmTheWaves();
    return true;
}

void FarmScene::createPauseUI() { pauseUI = GameFarmUI::create(); }

void FarmScene::afterQuit() {
    openModeLobby([](int difficulty) -> MenuPage* { return MenuFarmPage::createPage(difficulty); });
}

void FarmScene::modeStep() {
    if (!BattleRunningData::data.checkFarm()) return;
    if (nextWaveIndex == kClearingIndex) return;
    activeWaves.clear();
    // This index also marks the switch as done. Without it each later step would reschedule the
    // timer, and its second would never run out.
    nextWaveIndex = kClearingIndex;
    unschedule(kVictoryCheckKey);
    schedule([this](float t) { checkVictory(t); }, 1.f, kVictoryCheckKey);
}
