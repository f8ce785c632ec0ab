/*
 * Passes the farm picture, the quit action and the run's farm gold, coins and report method to the
 * shared mode builders, which do the work.
 */
#include "battle/GameFarmUI.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "profile/UserInfo.h"

GameFarmUI* GameFarmUI::create() {
    auto* panel = new (std::nothrow) GameFarmUI;
    return engine::finishCreate(panel, panel && panel->init());
}

bool GameFarmUI::init() { return initModePanel(kModePicture, _coinView, [this] { onEndlessQuit(); }); }

void GameFarmUI::showOver() {
    const BattleRunningData& run = BattleRunningData::data;
    showModeResult(run.getGoldFarm(), run.getCoinFarm(), _coinView, &UserInfo::farmCompleteLink);
}
