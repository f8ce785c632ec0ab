/*
 * Forwards each account call to the bridge function for the matching host method and hands the
 * answer back unchanged. No state is kept here, so the outcome of a login has to be asked for
 * again after the attempt.
 */
#include "app/AccountTools.h"

#include "app/JniBridge.h"
#include "engine/Random.h"

void AccountTools::tryLogin(int platform) { doLoginPlatformJNI(platform); }
void AccountTools::tryAutoLogin() { doLoginAutomaticJNI(); }
void AccountTools::tryLogout() { doLogoutPlatformJNI(); }

void AccountTools::tryShareTheGame() {
    // The number goes into the file name without padding: a draw of 7 gives SharePlatform/7.jpg.
    const int picture = engine::Random::randomInt(1, 10);
    doShareGameJNI("SharePlatform/" + std::to_string(picture) + ".jpg");
}

bool AccountTools::getLoginComplete() { return getLoginCompleteJNI(); }
bool AccountTools::getLoginSuccess() { return getLoginSuccessJNI(); }
bool AccountTools::checkLoginState() { return checkLoginStateJNI(); }

std::string AccountTools::getAccountID() { return getLoginAccountJNI(); }
std::string AccountTools::getAccountType() { return getLoginTypeJNI(); }
std::string AccountTools::getAccountNickName() { return getNickNameJNI(); }
