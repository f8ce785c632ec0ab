// The ways back from the endless and farm battles: to their own lobby at the
// difficulty just played, or, for a player who is not logged in, through
// the re-login scene.

#include "app/MessageSender.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "login/LoginScene.h"
#include "login/ReLoginScene.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/LoadingMask.h"

namespace {
constexpr const char* kTag = "battle";
constexpr int kReLoginMaskZ = 11;

bool loggedIn() { return UserInfo::getInstance()->_login_type >= 0; }
}  // namespace

void BattleScene::exitModeScene() {
    if (loggedIn()) {
        BattleScene::exitScene();
        return;
    }
    MessageSender::clearAllMessage();
    engine::Scene* next = ReLoginScene::createScene(true);
    if (!next) {
        engine::logError(kTag, "the re-login scene cannot be made; the battle stays");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
    if (LoadingMask* mask = LoadingMask::create())
        next->addChild(mask, kReLoginMaskZ);
    else
        engine::logWarning(kTag, "the re-login scene goes without its curtain");
    LoadingMask::openMask();
}

void BattleScene::openModeLobby(MenuPage* (*lobby)(int difficulty)) {
    if (!loggedIn()) {
        MessageSender::clearAllMessage();
        LoginScene::fadeInto(ReLoginScene::createScene(true), "re-login");
        return;
    }
    const int difficulty = BattleRunningData::data.scoreMultiplier;
    if (MenuScene* menu = MenuScene::getInstance()) menu->replacePage([lobby, difficulty] { return lobby(difficulty); });
}
