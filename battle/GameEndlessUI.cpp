/*
 * Hands the endless picture, the quit action and the run's endless gold and coins to the campaign
 * panel's shared mode builders, which build, show and report.
 */
#include "battle/GameEndlessUI.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "profile/UserInfo.h"

GameEndlessUI* GameEndlessUI::create() {
    auto* panel = new (std::nothrow) GameEndlessUI;
    return engine::finishCreate(panel, panel && panel->init());
}

bool GameEndlessUI::init() { return initModePanel(kModePicture, _coinView, [this] { onEndlessQuit(); }); }

void GameEndlessUI::showOver() {
    const BattleRunningData& run = BattleRunningData::data;
    showModeResult(run.getGoldEndless(), run.getCoinEndless(), _coinView, &UserInfo::endlessCompleteLink);
}
