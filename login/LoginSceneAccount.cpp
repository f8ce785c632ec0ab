// The account login steps of the login scene. For now the least forms: a
// version check that lets the game go on shows the login panel, and the
// panel's buttons do nothing yet.

#include "login/LoginScene.h"

void LoginScene::doLoginPlatformAuto(bool) { viewLogin(); }

void LoginScene::doLoginPlatform(int) {}

void LoginScene::tryQuickRegister() {}
