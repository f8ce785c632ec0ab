/*
 * Turns the profile's requests into calls on the loading mask, the message boxes, the menu and the
 * login scenes. The object has no state of its own: each call uses the statics or the menu
 * instance present at that moment, so the same request can act in the menu and do nothing
 * elsewhere.
 */
#include "app/AppProfileScreens.h"

#include "login/LoginScene.h"
#include "login/ReLoginScene.h"
#include "menu/MenuScene.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"

namespace {

// The boxes run their callbacks unasked, so an empty one becomes the one
// that does nothing.
TheMessageBox::Callback orEmpty(const ProfileScreens::Callback& callback) {
    return callback ? callback : TheMessageBox::Callback(MessageEmptyCall);
}

}  // namespace

void AppProfileScreens::install() {
    // The profile's side is given a plain pointer, which stays valid because this static lives
    // until process exit. A repeated call passes the same object.
    static AppProfileScreens screens;
    ProfileScreens::install(&screens);
}

void AppProfileScreens::showLoading() { LoadingMask::popLoading(); }

void AppProfileScreens::hideLoading() { LoadingMask::hideLoading(); }

void AppProfileScreens::pushMessage(const std::string& text, const std::string& title, const Callback& ok) {
    TheMessageBox::pushMessage(text, title, orEmpty(ok));
}

void AppProfileScreens::pushAttention(const std::string& text) {
    // The title is the message box's own attention text, and closing the box has no further
    // effect.
    TheMessageBox::pushMessage(text, TheMessageBox::_origin_attention, MessageEmptyCall);
}

void AppProfileScreens::pushConfirm(const std::string& text, const Callback& confirm, const Callback& cancel) {
    TheMessageBox::pushConfirm(text, orEmpty(confirm), orEmpty(cancel));
}

void AppProfileScreens::goldChanged(int gold) { MenuScene::upDateGold(gold); }

void AppProfileScreens::diamondsChanged(int diamonds) { MenuScene::upDateDiamond(diamonds); }

void AppProfileScreens::staminaChanged(int stamina) { MenuScene::upDateAction(stamina); }

void AppProfileScreens::offerGold() {
    // Without a menu instance the offer is dropped, with no message or log line.
    if (MenuScene* menu = MenuScene::getInstance()) menu->popAddGold();
}

void AppProfileScreens::offerDiamonds() {
    if (MenuScene* menu = MenuScene::getInstance()) menu->popAddDiamond();
}

// Only from the menu: a login scene handles its own failures, and a battle
// goes on offline.
bool AppProfileScreens::mayLeaveForReLogin() { return !LoginScene::last_login_scene && MenuScene::getInstance(); }

// mayLeaveForReLogin is not checked here, so the caller has to ask it first.
void AppProfileScreens::leaveForReLogin() { LoginScene::fadeInto(ReLoginScene::createScene(true), "re-login"); }

bool AppProfileScreens::guideRunning() { return GuideUI::_guide_is_running; }
