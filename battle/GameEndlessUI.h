#pragma once
// The panel of an endless battle: a pause board with quit (confirmed) and
// continue only, and one result board for defeat and victory alike, showing
// the score, the gold and the endless coins of the run. Showing the result
// adds the gold to the profile and then reports the coins and the score to
// the game server; its OK runs the battle's quit without a question. No
// restart, no next level, no shortcuts.
//
// The battle scene drives it as the campaign panel (GamePauseUI.h). The
// frames come from the battle's UI atlas and the message box's atlas. Main
// thread only.

#include <string>

#include "battle/GamePauseUI.h"

class GameEndlessUI : public GamePauseUI {
public:
    static constexpr const char* kModePicture = "gamepause_ui_pic_endless.png";

    static GameEndlessUI* create();

    bool init() override;
    void setStarText(const std::string&, const std::string&, const std::string&) override {}
    void showOver() override;
    void showVictory() override { showOver(); }

    void onEndlessQuit() { runCopy(_quit); }
    // The upload's replies are the profile's; these stay unused.
    void onEndLessLinkSuccess(const std::string&) {}
    void onEndLessLinkError(const std::string&) {}

    NumberView* getCoinView() const { return _coinView; }

protected:
    GameEndlessUI() = default;
    ~GameEndlessUI() override = default;

    NumberView* _coinView = nullptr;
};
