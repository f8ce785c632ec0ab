#include "battle/TrailScene.h"

#include <new>

#include "battle/GamePlayUI.h"
#include "battle/GameTrailUI.h"
#include "profile/UserInfo.h"
#include "weapons/WeaponController.h"

engine::Scene* TrailScene::createScene() {
    return sceneWith([]() -> engine::Layer* { return create(); });
}

TrailScene* TrailScene::create() {
    auto* layer = new (std::nothrow) TrailScene;
    return engine::finishCreate(layer, layer && layer->init());
}

bool TrailScene::init() {
    if (!BattleScene::init()) return false;
    if (hud) hud->viewTrail();
    return true;
}

void TrailScene::createPauseUI() {
    pauseUI = GameTrailUI::create();
    UserInfo::setGameResumeCallBack([] {});
}

// The shared defeat hands the kills to the profile as a lost game and then
// shows the panel, whose quit runs at once.
void TrailScene::gameOver() {
    if (WeaponController* controller = WeaponController::_running_controller) controller->removeTouch();
    BattleScene::gameOver();
}
