// Login data intake: the values of a login or registration reply, the
// notices of the version reply, the first-clear list, the marquee, and the
// profile's own login request.
#include "app/MessageSender.h"
#include "profile/UserInfo.h"
#include "ui/LoadingMask.h"

void UserInfo::GameLogin() {
    LoadingMask::popLoading();
    MessageSender::sendMessage(
        "/login.json", getRegisterBuffer(), [this](const char* text) { GameLoginError(text); },
        [this](const char* reply) { GameLoginSuccess(reply); });
}

void UserInfo::GameLoginSuccess(const char*) { LoadingMask::hideLoading(); }
