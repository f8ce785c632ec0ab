#pragma once
// The screens' side of what the profile asks of them, on the classes that
// do the work: the loading mask, the message box, the menu scene, the login
// and re-login scenes and the tutorial. The app installs it at launch.

#include "profile/ProfileScreens.h"

class AppProfileScreens : public ProfileScreens {
public:
    // Installs the one instance (again, if something replaced it).
    static void install();

    void showLoading() override;
    void hideLoading() override;
    void pushMessage(const std::string& text, const std::string& title, const Callback& ok) override;
    void pushAttention(const std::string& text) override;
    void pushConfirm(const std::string& text, const Callback& confirm, const Callback& cancel) override;
    void goldChanged(int gold) override;
    void diamondsChanged(int diamonds) override;
    void staminaChanged(int stamina) override;
    void offerGold() override;
    void offerDiamonds() override;
    bool mayLeaveForReLogin() override;
    void leaveForReLogin() override;
    bool guideRunning() override;
};
