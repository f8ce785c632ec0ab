#pragma once
// The host's account service: platform login and logout, the account's
// data, and sharing. Outcomes of login and share attempts are read later
// through getLoginComplete and getLoginSuccess. On a host without the
// service, calls do nothing, flags are false and texts "00000000".

#include <string>

class AccountTools {
public:
    // platform: 0 QQ, 1 WeChat.
    static void tryLogin(int platform);
    static void tryAutoLogin();
    static void tryLogout();
    // Shares "SharePlatform/N.jpg", N drawn from 1..10 by the shared
    // random engine.
    static void tryShareTheGame();

    static bool getLoginComplete();
    static bool getLoginSuccess();
    static bool checkLoginState();

    // Each call asks the host anew.
    static std::string getAccountID();
    static std::string getAccountType();
    static std::string getAccountNickName();
};
